/*
 * Tests Transform and the rotation maths under it: Euler angles, child values composed with a
 * parent, reparenting, moves and turns in either space, sibling order and reflected fields. Make
 * builds an object with given local values while the fixture's engine is alive, and the tests read
 * world values back from it. Positions are compared within a small tolerance, and rotations by
 * what they do to two axes. The expected numbers follow from a left-handed frame with x right, y
 * up and z forward.
 */
#include "platform/core/transform.h"

#include "platform/core/engine.h"
#include "platform/core/reflection.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Two quaternions are the same rotation when they turn every axis alike.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    // Two axes are enough, since the third follows from them. Comparing components instead would
    // fail for q and -q, which are the same rotation.
    ExpectNear(a * Vector3::Forward(), b * Vector3::Forward());
    ExpectNear(a * Vector3::Up(), b * Vector3::Up());
}

class Transforms : public ::testing::Test {
protected:
    // The parent is given at creation and the three values are set afterwards, so they are local
    // to that parent and not world values.
    Transform* Make(const char* name, Vector3 pos, Vector3 euler, Vector3 scale, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent ? parent->gameObject() : nullptr);
        o->transform()->SetLocalPosition(pos);
        o->transform()->SetLocalEulerAngles(euler);
        o->transform()->SetLocalScale(scale);
        return o->transform();
    }
    Engine engine;
};

TEST_F(Transforms, EulerAnglesApplyRollThenPitchThenYaw) {
    // Yaw turns forward toward +x, pitch turns it down, roll turns up toward -x.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Up(), {-1, 0, 0});
    // z first, then x, then y.
    Quaternion composed = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
    // The right-most factor acts on a vector first, so composed rolls by 10, then pitches by 20,
    // then yaws by 30.
    ExpectSameRotation(Quaternion::Euler(20, 30, 10), composed);
}

TEST_F(Transforms, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30}, {0, 270, 0}, {45, 0, 0},   {300, 200, 100},
                             {80, 10, 350}, {0, 0, 180},  {359, 1, 2}, {30, 180, 90}};
    for (Vector3 e : cases) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        Quaternion q = Quaternion::Euler(e);
        // The angles may differ from the ones put in, as one rotation has several Euler forms. So
        // the test asks only for the range from 0 up to but not including 360, and for the same
        // rotation.
        Vector3 back = q.EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        ExpectSameRotation(Quaternion::Euler(back), q);
    }
}

TEST_F(Transforms, ChildWorldValuesComposeWithTheParent) {
    Transform* parent = Make("parent", {10, 0, 0}, {0, 90, 0}, {2, 2, 2});
    Transform* child = Make("child", {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, parent);
    // The local {0, 0, 1} is scaled to {0, 0, 2}, turned by the parent's yaw to {2, 0, 0} and
    // moved by {10, 0, 0}.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    child->SetPosition({10, 0, -4});
    // The same path backwards: the world offset from the parent is {0, 0, -4}, turned back it is
    // {4, 0, 0}, and divided by the scale of 2 it is {2, 0, 0}.
    ExpectNear(child->localPosition(), {2, 0, 0});
    ExpectNear(child->position(), {10, 0, -4});
}

TEST_F(Transforms, ParentingKeepsWorldOrLocalValues) {
    struct Case {
        const char* how;
        bool keepWorld;
    };
    for (const Case& c : {Case{"keep world", true}, Case{"keep local", false}}) {
        SCOPED_TRACE(c.how);
        Transform* parent = Make("parent", {5, 1, 0}, {0, 90, 0}, {2, 1, 1});
        Transform* t = Make("t", {1, 2, 3}, {0, 45, 0}, {1, 1, 1});
        const Vector3 worldPos = t->position();
        const Quaternion worldRot = t->rotation();
        t->SetParent(parent, c.keepWorld);
        EXPECT_EQ(t->parent(), parent);
        if (c.keepWorld) {
            ExpectNear(t->position(), worldPos);
            ExpectSameRotation(t->rotation(), worldRot);
        } else {
            ExpectNear(t->localPosition(), {1, 2, 3});
            ExpectNear(t->position(), parent->TransformPoint({1, 2, 3}));
        }
        // And back to the root.
        const Vector3 before = t->position();
        // Without the second argument the world position must be kept, so this also pins down the
        // default.
        t->SetParent(nullptr);
        ExpectNear(t->position(), before);
    }
}

TEST_F(Transforms, ParentingThatWouldMakeACycleIsRefused) {
    Transform* a = Make("a", {}, {}, {1, 1, 1});
    Transform* b = Make("b", {}, {}, {1, 1, 1}, a);
    // a is already above b, so this call must leave both links as they were.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST_F(Transforms, TransformPointAndItsInverse) {
    // An uneven scale over a child rolled by 30 degrees gives a shear, which one position,
    // rotation and scale cannot hold. The points below show whether both levels are applied in
    // turn, forwards and backwards.
    Transform* root = Make("root", {3, -1, 2}, {10, 40, 0}, {2, 3, 0.5f});
    Transform* t = Make("t", {1, 1, 1}, {0, 0, 30}, {1, 2, 1}, root);
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2, 5, 7}, {0.5f, -0.25f, 3}};
    Matrix4x4 m = t->LocalToWorldMatrix();
    for (Vector3 p : points) {
        Vector3 world = t->TransformPoint(p);
        ExpectNear(world, m.MultiplyPoint(p));
        ExpectNear(t->InverseTransformPoint(world), p);
    }
    ExpectNear(t->TransformPoint({0, 0, 0}), t->position());
    // A direction takes neither position nor scale, so the local {0, 0, 1} gives forward itself in
    // spite of the scales above.
    Vector3 d = t->TransformDirection({0, 0, 1});
    ExpectNear(d, t->forward());
    ExpectNear(t->InverseTransformDirection(d), {0, 0, 1});
}

TEST_F(Transforms, TranslateAndRotateAlongTheirOwnAxes) {
    Transform* t = Make("t", {0, 0, 0}, {0, 90, 0}, {1, 1, 1});
    t->Translate({0, 0, 2});
    // After the yaw of 90 the object's own forward is +x, so the default space moves it along x;
    // the world-space move below goes along z.
    ExpectNear(t->position(), {2, 0, 0});
    t->Translate({0, 0, 2}, Transform::Space::World);
    ExpectNear(t->position(), {2, 0, 2});
    // A child moves along its own axes in world units even under a scaled parent.
    Transform* parent = Make("p", {0, 0, 0}, {0, 0, 0}, {4, 4, 4});
    Transform* child = Make("c", {0, 0, 0}, {0, -90, 0}, {1, 1, 1}, parent);
    child->Translate({0, 0, 1});
    // With a yaw of -90 the child's forward is -x. The step stays 1 where the parent's scale would
    // have made it 4.
    ExpectNear(child->position(), {-1, 0, 0});

    Transform* r = Make("r", {}, {0, 90, 0}, {1, 1, 1});
    r->Rotate({90, 0, 0});  // pitch about its own right axis, which now points to -z
    ExpectNear(r->forward(), {0, -1, 0});
    Transform* w = Make("w", {}, {0, 90, 0}, {1, 1, 1});
    w->Rotate({90, 0, 0}, Transform::Space::World);  // about the world's x axis
    ExpectNear(w->forward(), {1, 0, 0});
    // A pitch about the world's x axis leaves forward alone, as it lies on that axis, and tips up
    // over to +z.
    ExpectNear(w->up(), {0, 0, 1});
}

TEST_F(Transforms, ChildrenAndDescendantsInHierarchyOrder) {
    Transform* root = Make("root", {}, {}, {1, 1, 1});
    Transform* a = Make("a", {}, {}, {1, 1, 1}, root);
    Transform* b = Make("b", {}, {}, {1, 1, 1}, root);
    Transform* a1 = Make("a1", {}, {}, {1, 1, 1}, a);
    Transform* c = Make("c", {}, {}, {1, 1, 1}, root);
    Transform* a2 = Make("a2", {}, {}, {1, 1, 1}, a);
    Transform* b1 = Make("b1", {}, {}, {1, 1, 1}, b);
    EXPECT_EQ(root->Children(), (std::vector<Transform*>{a, b, c}));
    // Depth first: each child is followed by its whole subtree before the next sibling, so a2
    // comes ahead of b although it was created later.
    EXPECT_EQ(root->AllDescendants(), (std::vector<Transform*>{a, a1, a2, b, b1, c}));
    EXPECT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->GetChild(1), b);
    // Index 3 is one past the last child and gives null.
    EXPECT_EQ(root->GetChild(3), nullptr);
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->Children(), (std::vector<Transform*>{c, a, b}));
    EXPECT_EQ(b->GetSiblingIndex(), 2);
    a->SetParent(b);
    EXPECT_EQ(root->Children(), (std::vector<Transform*>{c, b}));
    // A child that arrives by SetParent goes to the end of the list, behind b1.
    EXPECT_EQ(b->Children(), (std::vector<Transform*>{b1, a}));
    EXPECT_EQ(a1->root(), root);
    // The path starts below root, so root's own name is not part of it.
    EXPECT_EQ(root->Find("b/a/a2"), a2);
}

TEST_F(Transforms, WorldValuesAreReflectedByTheirApiNames) {
    Transform* parent = Make("parent", {1, 0, 0}, {}, {1, 1, 1});
    Transform* t = Make("t", {0, 2, 0}, {}, {1, 1, 1}, parent);
    const TypeInfo& type = t->Type();
    ASSERT_NE(type.FindField("position"), nullptr);
    EXPECT_TRUE(type.FindField("position")->get(*t).Equals(Value(Vector3{1, 2, 0})));
    EXPECT_TRUE(type.FindField("localPosition")->get(*t).Equals(Value(Vector3{0, 2, 0})));
    EXPECT_TRUE(type.FindField("position")->set(*t, Value(Vector3{5, 5, 5})));
    // Writing the world position goes through the parent, which stands at x = 1, so the local x
    // becomes 5 - 1 = 4.
    ExpectNear(t->localPosition(), {4, 5, 5});
    EXPECT_FALSE(type.FindField("childCount")->set(*t, Value(3))) << "read-only";
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    // The parent's yaw turns the child's axes, forward to +x and right to -z, but its scale of 2
    // must not lengthen them; that shows only in lossyScale.
    EXPECT_TRUE(type.FindField("forward")->get(*t).Equals(Value(Vector3{1, 0, 0})));
    EXPECT_TRUE(type.FindField("right")->get(*t).Equals(Value(Vector3{0, 0, -1})));
    EXPECT_TRUE(type.FindField("up")->get(*t).Equals(Value(Vector3{0, 1, 0})));
    EXPECT_TRUE(type.FindField("lossyScale")->get(*t).Equals(Value(Vector3{2, 2, 2})));
}

}  // namespace
}  // namespace sl
