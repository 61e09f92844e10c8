/*
 * Checks how a garage car gets its look. A model is built under a switched-off holder, profile
 * keys are written, and switching the holder on makes the look read them and set paint, materials
 * and visible parts. The tests then compare the model with the store: a player's car writes its
 * factory look back, while opponents and the signature car must leave those keys alone. The last
 * group feeds one faulty JSON entry at a time to the parser of the looks and expects one exact
 * error message.
 */
#include "core/car_roster.h"
#include "core/profile_keys.h"
#include "garage/car_customization_data.h"
#include "garage/car_looks.h"
#include "garage/car_parts.h"
#include "garage/garage_car_model.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/profile_store.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <set>

namespace sl {
namespace {

using garage::CarRole;

class CarLookTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so each one starts with an in-memory store, a
    // cleared log and the same random sequence. The engine member is constructed before this body
    // runs.
    CarLookTest() {
        ProfileStore::UseInMemory();
        Log::ClearSink();
        Random::Seed(11);
    }
    // The model of the roster's car `index`, switched off until the test switches it on.
    CarCustomizationData* Model(int index, CarRole role = CarRole::Garage) {
        const RosterCar* carInfo = CarRoster::Game().Find(index);
        EXPECT_NE(carInfo, nullptr);
        GameObject* holder = GameObject::Create("Holder");
        // The look is read when the holder goes on, so keeping it off gives a test time to write
        // profile keys or change the Have flags.
        holder->SetActive(false);
        return garage::BuildCustomCarModel(*carInfo, holder, role).look;
    }
    // Switches on the parent of the car's object. Call it after the profile keys are written,
    // because keys set later are not part of the read it triggers.
    static void Enable(CarCustomizationData* c) {
        c->gameObject()->transform()->parent()->gameObject()->SetActive(true);
    }
    // Gives the index of the single active part, -1 if none is active or the list is empty, and -2
    // if several are. Off, on, off gives 1, while on, on, off gives -2. It asks for each part's
    // own switch, so a hidden parent does not change the answer.
    static int Shown(const CarCustomizationData::PartList& parts) {
        int shown = -1, count = 0;
        for (size_t i = 0; i < parts.size(); ++i)
            if (parts[i]->ActiveSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : (count == 0 ? -1 : -2);
    }
    static std::string Key(const CarCustomizationData* c, std::string_view suffix) {
        return keys::CarKey(c->CarName, suffix);
    }

    Engine engine;
};

TEST_F(CarLookTest, FirstReadStoresTheFactoryLook) {
    CarCustomizationData* c = Model(0);
    // The loop over the kinds below expects keys for each of them, so the test stops here if the
    // car lacks an optional one.
    ASSERT_TRUE(c->HaveHood && c->HaveHeadlight && c->HaveRoofScoop && c->HaveSpoiler && c->HasRSpoiler);
    Enable(c);
    // Index 20 is the 21st palette entry, which is why a palette must hold at least 21 colours.
    EXPECT_EQ(ProfileStore::GetInt(Key(c, "BodyPaintIndex")), 20);
    EXPECT_EQ(ProfileStore::GetInt(Key(c, "BodyMatte")), 0);
    // A stored 0 and a missing key could read alike, so the key's presence is checked as well.
    EXPECT_TRUE(ProfileStore::HasKey(Key(c, "BodyMatte")));
    EXPECT_EQ(ProfileStore::GetInt(Key(c, "RimPaintIndex")), CarLooks::Game().Find("ZR3")->RimColorIndex);
    EXPECT_TRUE(ProfileStore::HasKey(Key(c, "RimMatte")));
    for (const char* kind : {"Rim", "Hood", "Headlight", "Scoop", "Spoiler", "RSpoiler", "BodyKit"}) {
        EXPECT_TRUE(ProfileStore::HasKey(Key(c, std::string(kind) + "Index"))) << kind;
        EXPECT_EQ(ProfileStore::GetInt(Key(c, std::string(kind) + "Index")), 0) << kind;
        // The read marks design 0 of a kind as unlocked and writes no entry at all for design 1.
        EXPECT_EQ(ProfileStore::GetString(keys::PartKey(c->CarName, kind, 0)), "Unlocked") << kind;
        EXPECT_FALSE(ProfileStore::HasKey(keys::PartKey(c->CarName, kind, 1))) << kind;
    }
    EXPECT_EQ(ProfileStore::GetString(Key(c, "HasBodyKit")), "No");
    // With nothing stored beforehand the first read leaves 1.03. The repeated read at the end
    // finds the matte flag already stored as 0 and takes the other path.
    EXPECT_FLOAT_EQ(c->BodyMaterial->GetFloat("_RefIntensity"), 1.03f);
    EXPECT_EQ(c->BodyMaterial->color(), c->Colors[20]);
    EXPECT_FLOAT_EQ(c->RimMaterials[0]->GetFloat("_Reflection"), 0.3f);
    EXPECT_FLOAT_EQ(c->RimMaterials[0]->GetFloat("_FrezPow"), 0.75f);
    EXPECT_EQ(c->RimMaterials[0]->color(), c->Colors[static_cast<size_t>(c->RimColorIndex)]);
    for (const auto* wheel : {&c->FL_Rims, &c->FR_Rims, &c->BL_Rims, &c->BR_Rims}) EXPECT_EQ(Shown(*wheel), 0);
    EXPECT_EQ(Shown(c->Hoods), 0);
    EXPECT_EQ(Shown(c->FrontBumpers), 0);
    // Read again: a glossy body that was stored reads 1.02.
    c->ReadCustomizationData();
    EXPECT_FLOAT_EQ(c->BodyMaterial->GetFloat("_RefIntensity"), 1.02f);
}

TEST_F(CarLookTest, StoredLookIsAppliedToTheModel) {
    CarCustomizationData* c = Model(0);
    // Taken before the car goes on, since the stored kit moves the body and wheels. The return to
    // the stock kit is measured against these values.
    const Vector3 stockBody = c->Body->localPosition();
    const Vector3 stockWheel = c->WheelTransforms[0]->localPosition();
    // Every value written here differs from the factory one, such as paint 3 instead of 20 and rim
    // 2 instead of 0, so a key that was ignored shows up as a failed check.
    ProfileStore::SetInt(Key(c, "BodyPaintIndex"), 3);
    ProfileStore::SetInt(Key(c, "BodyMatte"), 1);
    ProfileStore::SetInt(Key(c, "RimPaintIndex"), 5);
    ProfileStore::SetInt(Key(c, "RimMatte"), 1);
    ProfileStore::SetInt(Key(c, "RimIndex"), 2);
    ProfileStore::SetInt(Key(c, "HoodIndex"), 1);
    ProfileStore::SetInt(Key(c, "HeadlightIndex"), 3);
    ProfileStore::SetInt(Key(c, "ScoopIndex"), 2);
    ProfileStore::SetInt(Key(c, "SpoilerIndex"), 2);
    ProfileStore::SetInt(Key(c, "RSpoilerIndex"), 1);
    ProfileStore::SetInt(Key(c, "BodyKitIndex"), 2);
    ProfileStore::SetString(Key(c, "HasBodyKit"), "Yes");
    Enable(c);
    EXPECT_EQ(c->BodyColorIndex, 3);
    EXPECT_TRUE(c->isBodyMatte);
    EXPECT_EQ(c->BodyMaterial->color(), c->Colors[3]);
    // Matte paint drops the intensity to 0.02, against 1.02 for a stored glossy body.
    EXPECT_FLOAT_EQ(c->BodyMaterial->GetFloat("_RefIntensity"), 0.02f);
    EXPECT_TRUE(c->isRimMatte);
    EXPECT_EQ(c->SelectedRim, 2);
    // Rim materials run parallel to the rim designs, so design 2 is painted through material 2.
    EXPECT_FLOAT_EQ(c->RimMaterials[2]->GetFloat("_Reflection"), 0.0f);
    EXPECT_FLOAT_EQ(c->RimMaterials[2]->GetFloat("_FrezPow"), 0.0f);
    EXPECT_EQ(c->RimMaterials[2]->color(), c->Colors[5]);
    for (const auto* wheel : {&c->FL_Rims, &c->FR_Rims, &c->BL_Rims, &c->BR_Rims}) EXPECT_EQ(Shown(*wheel), 2);
    EXPECT_EQ(Shown(c->Hoods), 1);
    EXPECT_EQ(Shown(c->Headlights), 3);
    EXPECT_EQ(Shown(c->Scoops), 2);
    EXPECT_EQ(Shown(c->Spoilers), 2);
    EXPECT_EQ(Shown(c->RSpoilers), 1);
    EXPECT_TRUE(c->isKitSelected);
    EXPECT_EQ(c->SelectedBodyKit, 2);
    // A body kit is one index applied to five part lists, so all five must show the same design.
    for (const auto* kit : {&c->FrontBumpers, &c->RearBumpers, &c->Exhausts, &c->SideSkirts, &c->WheelArchs})
        EXPECT_EQ(Shown(*kit), 2);
    // The wide kit sits the body lower and the wheels further out.
    EXPECT_LT(c->Body->localPosition().y, stockBody.y);
    // For this wheel, further out means a smaller x.
    EXPECT_LT(c->WheelTransforms[0]->localPosition().x, stockWheel.x);
    // Back to the stock kit: body and wheels return.
    c->ApplyBodyKitData(0);
    EXPECT_EQ(c->Body->localPosition(), stockBody);
    EXPECT_EQ(c->WheelTransforms[0]->localPosition(), stockWheel);
    EXPECT_EQ(Shown(c->Hoods), -1) << "a kit hides the hoods until the caller shows one";
}

TEST_F(CarLookTest, AKindTheCarLacksStaysHiddenAndUnstored) {
    const RosterCar* pickup = nullptr;
    // The loop has no break, so the last pickup in the roster is the one tested.
    for (const RosterCar& s : CarRoster::Game().Cars())
        if (s.look.Body == "pickup") pickup = &s;
    ASSERT_NE(pickup, nullptr);
    CarCustomizationData* c = Model(pickup->index);
    ASSERT_FALSE(c->HaveSpoiler);
    // The pickup already lacks a spoiler. Clearing this flag before the car goes on adds a second
    // missing kind, this time one with nothing stored.
    c->HaveHood = false;
    // A leftover choice for a missing kind must not bring up the part.
    ProfileStore::SetInt(Key(c, "SpoilerIndex"), 2);
    Enable(c);
    EXPECT_EQ(Shown(c->Spoilers), -1);
    EXPECT_EQ(Shown(c->Hoods), -1);
    EXPECT_FALSE(ProfileStore::HasKey(Key(c, "HoodIndex")));
    EXPECT_FALSE(ProfileStore::HasKey(keys::PartKey(c->CarName, "Hood", 0)));
}

TEST_F(CarLookTest, OpponentGetsARandomLookAndStoresNothing) {
    // Seeded again before the model is built, so draws made while building or switching on are
    // both repeatable.
    Random::Seed(5);
    CarCustomizationData* c = Model(0, CarRole::Opponent);
    Enable(c);
    for (const char* suffix : {"BodyPaintIndex", "BodyMatte", "RimPaintIndex", "RimIndex", "HasBodyKit", "HoodIndex"})
        EXPECT_FALSE(ProfileStore::HasKey(Key(c, suffix))) << suffix;
    int rim = Shown(c->FL_Rims);
    // The helper can return -1 or -2, and the value is used as an array index below, so the test
    // has to stop here on a negative one.
    ASSERT_GE(rim, 0);
    for (const auto* wheel : {&c->FR_Rims, &c->BL_Rims, &c->BR_Rims}) EXPECT_EQ(Shown(*wheel), rim);
    // The rims are painted with palette entry 1 whatever the body.
    EXPECT_EQ(c->RimMaterials[static_cast<size_t>(rim)]->color(), c->Colors[1]);
    // With this seed: body colour 18, rim design 1, the stock kit, and these parts.
    EXPECT_EQ(c->BodyMaterial->color(), c->Colors[18]);
    EXPECT_EQ(rim, 1);
    EXPECT_EQ(Shown(c->FrontBumpers), 0);
    EXPECT_EQ(Shown(c->Headlights), 3);
    EXPECT_EQ(Shown(c->Hoods), 3);
}

TEST_F(CarLookTest, PrizeCarKeepsItsFactoryLook) {
    const RosterCar* prize = nullptr;
    for (const RosterCar& s : CarRoster::Game().Cars())
        if (s.SignatureCar) prize = &s;
    ASSERT_NE(prize, nullptr);
    CarCustomizationData* c = Model(prize->index);
    // Choices that the signature car has to ignore: hood 2 is stored, yet hood 0 must show, and
    // the paint comes from its stock colour index.
    ProfileStore::SetInt(Key(c, "BodyPaintIndex"), 2);
    ProfileStore::SetInt(Key(c, "HoodIndex"), 2);
    Enable(c);
    EXPECT_EQ(c->BodyMaterial->color(), c->Colors[static_cast<size_t>(c->StockColorIndex)]);
    EXPECT_EQ(Shown(c->Hoods), 0);
    EXPECT_FALSE(ProfileStore::HasKey(Key(c, "BodyMatte")));
}

// Every car of the roster has its look: a full palette and three or more designs of every kind, each
// design of a kind built differently from the others.
TEST_F(CarLookTest, EveryCarHasItsPartListsWithDistinctDesigns) {
    EXPECT_EQ(Log::Count("car_looks.json"), 0);
    for (const RosterCar& carInfo : CarRoster::Game().Cars()) {
        const CarLookEntry* look = CarLooks::Game().Find(carInfo.CarName);
        ASSERT_NE(look, nullptr) << carInfo.CarName;
        EXPECT_GE(look->Colors.size(), 21u) << carInfo.CarName;
        CarCustomizationData* c = Model(carInfo.index);
        // Tells designs apart by their total vertex count, so 24, 24 and 36 vertices count as two
        // designs. Two different shapes with equal totals would count as one. Inactive renderers
        // are included because the car is never switched on here.
        auto shapes = [](const CarCustomizationData::PartList& parts) {
            std::set<size_t> distinct;
            for (const Ref<GameObject>& p : parts) {
                size_t vertices = 0;
                for (MeshRenderer* r : p->GetComponentsInChildren<MeshRenderer>(true))
                    vertices += r->mesh->data().positions.size();
                distinct.insert(vertices);
            }
            return distinct.size();
        };
        for (const auto* list :
             {&c->FL_Rims, &c->Hoods, &c->Headlights, &c->Scoops, &c->Spoilers, &c->RSpoilers, &c->FrontBumpers})
            EXPECT_GE(shapes(*list), 3u) << carInfo.CarName;
        // Kit setups and rim materials are picked with the design's index, so each list must be as
        // long as its parts.
        EXPECT_EQ(c->KitSetup.size(), c->FrontBumpers.size());
        EXPECT_EQ(c->RimMaterials.size(), c->FL_Rims.size());
    }
}

// One faulty entry and the full message it must produce. GOOD and COLORS in the JSON are
// placeholders that the test body fills in.
struct BadLook {
    std::string json;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup and names a case by its error text, so it
// must stay in the same namespace as the struct.
void PrintTo(const BadLook& b, std::ostream* os) { *os << b.error; }

class CarLooksParseTest : public ::testing::TestWithParam<BadLook> {};

TEST_P(CarLooksParseTest, NamesTheFileTheEntryAndTheField) {
    // Valid fields except the colours, ending in a comma so that a case must add something after
    // it. A case may repeat a field, and the expected messages quote the later value.
    std::string good =
        R"("CarName": "ZR3", "RimColorIndex": 0, "Rims": ["Star5", "Mesh", "Dish"], "Hoods": ["Stock", "Vented", "Bulge"],
        "Headlights": ["Stock", "Slim", "Twin"], "Scoops": ["None", "Low", "Tall"], "Spoilers": ["None", "Lip", "Wing"],
        "RSpoilers": ["None", "Visor", "Fin"], "BodyKits": ["Stock", "Street", "Wide"], )";
    std::string colors = R"("Colors": [)";
    for (int i = 0; i < 21; ++i) colors += std::string(i ? ", " : "") + "\"FF0000\"";
    colors += "]";
    std::string entry = GetParam().json;
    // The search is case-sensitive, so a case that writes its own "Colors" field keeps it, and a
    // case without a placeholder is left as it is.
    size_t at = entry.find("GOOD");
    if (at != std::string::npos) entry.replace(at, 4, good);
    at = entry.find("COLORS");
    if (at != std::string::npos) entry.replace(at, 6, colors);
    CarLooks looks;
    std::vector<std::string> errors;
    EXPECT_FALSE(CarLooks::Parse(Json::parse(R"({"cars": [)" + entry + "]}"), "content/car_looks.json", looks, errors));
    // One fault must give one error, and the size is asserted before the first element is read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], GetParam().error);
    EXPECT_TRUE(looks.Cars().empty());
}

// Each case breaks one rule. The filled-in palette has 21 colours, so valid rim indexes run from 0
// to 20 and 21 is the first value out of range.
INSTANTIATE_TEST_SUITE_P(
    Errors, CarLooksParseTest,
    ::testing::Values(
        BadLook{R"({GOOD "Colors": ["FF0000", "00FF00"]})",
                "content/car_looks.json: cars[0].Colors: expected at least 21 colours, got 2"},
        BadLook{R"({GOOD COLORS, "Hoods": ["Stock", "Scooped", "Bulge"]})",
                "content/car_looks.json: cars[0].Hoods[1]: unknown design \"Scooped\" (one of Stock, Vented, Bulge, "
                "Carbon)"},
        BadLook{R"({GOOD COLORS, "Spoilers": ["None", "Lip"]})",
                "content/car_looks.json: cars[0].Spoilers: expected at least 3 designs"},
        BadLook{R"({GOOD COLORS, "RimColorIndex": 21})",
                "content/car_looks.json: cars[0].RimColorIndex: expected 0 to 20, got 21"}));

}  // namespace
}  // namespace sl
