/*
 * Checks the generated car bodies in two ways: as geometry, and as pictures drawn in a hidden
 * window. The geometry test builds each roster car's meshes and checks that they are closed, face
 * outwards and keep to the style's sizes. The picture tests share one window for the suite but get
 * a new engine and renderer each; they place a camera, build a car, capture a frame and compare
 * pixels. Silhouette turns a capture into a mask of car pixels, which relies on the black
 * background, and Apart compares two such masks.
 */
#include "platform/render/car_body.h"

#include "core/car_roster.h"
#include "garage/garage_car_model.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/png_file.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace sl {
namespace {

// Every edge of a closed skin is met once each way: welded by position, each directed edge appears
// exactly once and its reverse exactly once.
::testing::AssertionResult ClosedAndWound(const MeshData& m) {
    using Key = std::tuple<long, long, long>;
    std::map<Key, uint32_t> weld;
    auto id = [&](uint32_t i) {
        const Vector3& p = m.positions[i];
        // Positions are rounded to 1/10000 of a unit, so vertices that were split but sit at the
        // same place become one: 0.12344 and 0.12336 both give 1234. Without this, each split
        // would look like a hole.
        Key k{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
        // emplace keeps an existing entry, so a known position returns its old number and a new
        // one gets the next: 0, 1, 2 and so on.
        return weld.emplace(k, static_cast<uint32_t>(weld.size())).first->second;
    };
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t v[3] = {id(m.indices[t]), id(m.indices[t + 1]), id(m.indices[t + 2])};
        // A triangle 0, 1, 2 adds the edges 0-1, 1-2 and 2-0. Its neighbour across the first edge
        // must run it as 1-0, which happens only if both are wound the same way round.
        for (int e = 0; e < 3; ++e) ++edges[{v[e], v[(e + 1) % 3]}];
    }
    for (const auto& [edge, count] : edges) {
        // A missing reverse edge means a hole or a neighbour wound the wrong way; a count above 1
        // means that several faces share the edge in the same direction.
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            return ::testing::AssertionFailure()
                   << "edge " << edge.first << "-" << edge.second << " is met " << count << " times one way and "
                   << (back == edges.end() ? 0 : back->second) << " the other";
    }
    return ::testing::AssertionSuccess();
}

// The volume a closed skin encloses: positive when its faces look outwards (front faces wind
// clockwise in the game's left-handed frame).
float Volume(const MeshData& m) {
    double v = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vector3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                      &c = m.positions[m.indices[t + 2]];
        // Each term is six times the signed volume of the tetrahedron between the origin and one
        // triangle: corners one unit along x, y and z give 1, hence 1/6 after the division. On a
        // closed skin the parts outside the body cancel, so the origin may lie anywhere.
        v += Vector3::Dot(a, Vector3::Cross(b, c));
    }
    return static_cast<float>(v / 6.0);
}

TEST(CarBody, EveryRosterCarIsAClosedOutwardSkinWithinItsSizes) {
    for (const RosterCar& car : CarRoster::Game().Cars()) {
        SCOPED_TRACE(car.CarName);
        const CarModelStyle style = garage::StyleFor(car);
        const CarBodyMeshes body = BuildCarBody(style);
        for (const MeshData* mesh : {&body.paint, &body.glass, &body.trim, &body.taillights}) {
            SCOPED_TRACE(mesh == &body.paint   ? "paint"
                         : mesh == &body.glass ? "glass"
                         : mesh == &body.trim  ? "trim"
                                               : "lights");
            // An empty mesh has no edges and would pass as closed, so it is ruled out first.
            ASSERT_FALSE(mesh->indices.empty());
            EXPECT_TRUE(ClosedAndWound(*mesh));
            EXPECT_GT(Volume(*mesh), 0) << "faces look outwards";
        }
        // The box starts inside out, with lo above hi, so the first vertex sets both corners.
        Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const Vector3& p : body.paint.positions) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        // The room allowed on one side for parts beyond the body and its flare. With a width of 2
        // and a flare of 0.05, hi.x may lie between 1.0 and 1.21.
        const float mirrors = 0.16f;
        EXPECT_NEAR(hi.z - lo.z, style.length, 0.01f);
        EXPECT_LE(hi.x, style.width * 0.5f + style.flare + mirrors);
        EXPECT_GE(hi.x, style.width * 0.5f);
        EXPECT_NEAR(hi.y, style.height, 0.03f) << "the roof";
        EXPECT_GT(lo.y, 0.05f) << "clear of the ground";
    }
}

// One hidden window for the tests that look at the cars.
class CarPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        // release() hands the window to a raw static pointer, so TearDownTestSuite has to delete
        // it. If opening fails the pointer is null and error_ supplies the reason for the skip.
        window_ = SdlWindow::Open(o, error_).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs; resetting the empty
        // engine and renderer pointers then does nothing.
        if (!window_) GTEST_SKIP() << "no GL window on this machine: " << error_;
        window_->SetSize(640, 360);
        engine_ = std::make_unique<Engine>();
        renderer_ = std::make_unique<Renderer>(&window_->Backend());
        engine_->AddSystem(renderer_.get());
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({40, 30, 0});
        sun->AddComponent<Light>();
    }
    void TearDown() override {
        // The engine was given a plain pointer to the renderer, so it goes first, while the
        // renderer still exists.
        engine_.reset();
        renderer_.reset();
        // These settings are static and one test changes the ambient light, which would otherwise
        // carry over into the next.
        RenderSettings::Reset();
    }
    void Camera(Vector3 at, Vector3 target) {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform()->SetPosition(at);
        go->transform()->LookAt(target);
        // This helper's own name hides the component class inside the fixture, hence the sl::
        // prefix. The black background is what lets Silhouette tell the car from its surroundings.
        go->AddComponent<sl::Camera>()->backgroundColor = Color::Black();
    }
    Image Frame(const std::string& keepAs = "") {
        window_->PumpEvents();
        engine_->Frame(1 / 60.f);
        Image img;
        // The picture is read before Present, because the back buffer's content can't be relied on
        // after a swap. EXPECT is used since an ASSERT can't return from a function that yields an
        // Image.
        EXPECT_TRUE(window_->CaptureFrame(img));
        window_->Present();
        // SHIFTLIGHT_CAR_SHOTS=DIR keeps each picture, to look at the cars side by side.
        if (const char* dir = std::getenv("SHIFTLIGHT_CAR_SHOTS"); dir && !keepAs.empty()) {
            std::string error;
            WritePng(std::string(dir) + "/" + keepAs + ".png", img, error);
        }
        return img;
    }
    static SdlWindow* window_;
    static std::string error_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Renderer> renderer_;
};
SdlWindow* CarPictureTest::window_ = nullptr;
std::string CarPictureTest::error_;

// A pixel belongs to the car when its three channels add up to more than 12: (4, 4, 4) is still
// background, (5, 4, 4) is car. Parts of the car that are darker than this drop out of the
// outline.
std::vector<bool> Silhouette(const Image& img) {
    std::vector<bool> mask(static_cast<size_t>(img.width * img.height));
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = img.pixels[i * 4] + img.pixels[i * 4 + 1] + img.pixels[i * 4 + 2] > 12;
    return mask;
}

// Share of the two outlines' union that only one of them covers.
float Apart(const std::vector<bool>& a, const std::vector<bool>& b) {
    size_t either = 0, one = 0;
    // Both masks must come from pictures of the same size, as one index runs over both. If one
    // outline covers 100 pixels and the other 80 of those, either is 100 and one is 20, which
    // gives 0.2.
    for (size_t i = 0; i < a.size(); ++i) {
        either += a[i] || b[i];
        one += a[i] != b[i];
    }
    // Two empty outlines have no union to divide by and count as identical.
    return either ? static_cast<float>(one) / static_cast<float>(either) : 0;
}

TEST_F(CarPictureTest, EveryTwoRosterCarsShowDifferentOutlinesFromTheSide) {
    Camera({9, 0.8f, 0}, {0, 0.8f, 0});
    // Even light from all sides lifts dark parts such as tyres above Silhouette's threshold, so
    // that shading doesn't change the outline.
    RenderSettings::ambientLight = {0.6f, 0.6f, 0.6f, 1};
    std::vector<std::vector<bool>> outlines;
    const auto& cars = CarRoster::Game().Cars();
    for (const RosterCar& car : cars) {
        garage::CustomCar built = garage::BuildCustomCarModel(car, nullptr, garage::CarRole::Opponent);
        outlines.push_back(Silhouette(Frame("side_" + car.CarName)));
        // The car is removed and one more frame is run before the next is built, so that two cars
        // don't end up in the same picture.
        engine_->Destroy(built.model.root);
        engine_->Frame(1 / 60.f);
    }
    // j starts after i, so each pair is compared once and no car is compared with itself.
    for (size_t i = 0; i < cars.size(); ++i)
        for (size_t j = i + 1; j < cars.size(); ++j)
            EXPECT_GT(Apart(outlines[i], outlines[j]), 0.06f) << cars[i].CarName << " and " << cars[j].CarName;
}

TEST_F(CarPictureTest, AMetallicBodyAndAMatteOneLookDifferent) {
    Camera({4.5f, 2.2f, 4.5f}, {0, 0.6f, 0});
    const RosterCar& car = CarRoster::Game().Cars().front();
    garage::CustomCar built = garage::BuildCustomCarModel(car, nullptr, garage::CarRole::Garage);
    // Car, camera and light stay the same for both pictures; this one material value is the whole
    // difference between them.
    built.model.bodyMaterial->SetFloat("_RefIntensity", 1.02f);
    const Image metallic = Frame("metallic");
    built.model.bodyMaterial->SetFloat("_RefIntensity", 0.02f);
    const Image matte = Frame("matte");
    // The mean change of the car's pixels (the sum of the three channels).
    const std::vector<bool> body = Silhouette(metallic);
    double change = 0;
    size_t pixels = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        if (!body[i]) continue;
        ++pixels;
        for (size_t ch = 0; ch < 3; ++ch)
            change += std::abs(int{metallic.pixels[i * 4 + ch]} - int{matte.pixels[i * 4 + ch]});
    }
    // This also guards the division below against a count of zero. The picture has 640 × 360 =
    // 230400 pixels, so 5000 is about 2 per cent of it.
    ASSERT_GT(pixels, 5000u) << "the car fills part of the picture";
    // Since the three channels are summed, 12 means an average change of 4 levels out of 255 in
    // each.
    EXPECT_GT(change / static_cast<double>(pixels), 12.0);
}

}  // namespace
}  // namespace sl
