/*
 * Turns a roster entry into a complete car model whose parts can be swapped later by index.
 * StyleFor settles the proportions, the bare body is built from them, and the part designs named
 * by the car's look, or by a fallback look, are built onto its mounts. The results go into
 * parallel lists on the CarCustomizationData component, where one index means one design. The
 * lists are filled before ShowFactoryLook picks what is visible, and BuildGarageCar wraps the
 * whole for the garage.
 */
#include "garage/garage_car_model.h"

#include "core/car_roster.h"
#include "fx/material_effects.h"
#include "garage/car_customization_data.h"
#include "garage/car_looks.h"
#include "garage/car_parts.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_cache.h"
#include "platform/render/procedural_texture.h"
#include "platform/render/texture.h"

namespace sl::garage {
namespace {

using carparts::Kind;

// A car without an entry in the looks table still gets a palette and three designs of each kind.
CarLookEntry FallbackLook(const RosterCar& car, const CarModelStyle& style) {
    CarLookEntry l;
    l.CarName = car.CarName;
    // The generated colors fill all slots but the last, which is kept for the stock paint. At t =
    // 0 the color is (0.15, 0.9, 0.85); as t rises, red goes up while green and blue go down. The
    // divisor counts the reserved slot too, so t stays below 1.
    for (int i = 0; i < kMinPaletteColors - 1; ++i) {
        float t = static_cast<float>(i) / (kMinPaletteColors - 1);
        l.Colors.push_back(Color(0.15f + 0.8f * t, 0.9f - 0.7f * t, 0.35f + 0.5f * (1 - t)));
    }
    l.Colors.push_back(style.paint);
    auto first3 = [](Kind k) {
        const auto& s = carparts::Styles(k);
        // Each kind must know at least kMinPartDesigns names, or this range runs past the end of
        // the list.
        return std::vector<std::string>(s.begin(), s.begin() + kMinPartDesigns);
    };
    l.Rims = first3(Kind::Rim);
    l.Hoods = first3(Kind::Hood);
    l.Headlights = first3(Kind::Headlight);
    l.Scoops = first3(Kind::Scoop);
    l.Spoilers = first3(Kind::Spoiler);
    l.RSpoilers = first3(Kind::RSpoiler);
    l.BodyKits = first3(Kind::BodyKit);
    return l;
}

CarCustomizationData::PartList Fit(Kind kind, const std::vector<std::string>& designs, GameObject* body,
                                   const CarMounts& m, const carparts::Materials& mat) {
    // Keeps the order of the design names, so a design's position in the look is also its part's
    // position in the list.
    CarCustomizationData::PartList parts;
    for (const std::string& d : designs) parts.push_back(carparts::Build(kind, d, body, m, mat));
    return parts;
}

void FitRims(CarCustomizationData& c, const CarLookEntry& look, const CarModel& model) {
    // The order front left, front right, back left, back right must match the order of
    // model.wheelSpins, since both are walked with the same index.
    CarCustomizationData::PartList* wheels[] = {&c.FL_Rims, &c.FR_Rims, &c.BL_Rims, &c.BR_Rims};
    for (const std::string& design : look.Rims) {
        // One material per design, shared by that design's rims on all the wheels, so a color
        // change to it reaches the whole set at once.
        auto material = Material::Create(ShaderKind::Rim, c.PaletteColor(look.RimColorIndex));
        material->name = look.CarName + " " + design + " rims";
        c.RimMaterials.push_back(material);
        // Bounded by the four lists above as well as by the model's wheels.
        for (size_t w = 0; w < model.wheelSpins.size() && w < 4; ++w)
            wheels[w]->push_back(carparts::BuildRim(design, model.wheelSpins[w], model.mounts, material));
    }
}

void FitKits(CarCustomizationData& c, const CarLookEntry& look, const CarModel& model, const carparts::Materials& mat) {
    for (const std::string& design : look.BodyKits) {
        carparts::Kit kit = carparts::BuildKit(design, model.body, model.mounts, mat);
        // Every list gets one push per kit, even when the piece is null, so index k refers to the
        // same kit in all of them and in KitSetup.
        c.FrontBumpers.push_back(kit.frontBumper);
        c.RearBumpers.push_back(kit.rearBumper);
        c.Exhausts.push_back(kit.exhaust);
        c.SideSkirts.push_back(kit.sideSkirts);
        c.WheelArchs.push_back(kit.wheelArchs);
        BodyKits entry;
        entry.Kits = {kit.frontBumper, kit.rearBumper, kit.exhaust, kit.sideSkirts, kit.wheelArchs};
        // Positions are stored as absolute local values worked out from the untouched model, not
        // as offsets. This has to run before a kit is applied, or that kit's drop and widening
        // would be counted into the others.
        entry.BodyPos = model.body->transform()->localPosition() - Vector3{0, kit.bodyDrop, 0};
        for (GameObject* wheel : model.wheels) {
            Vector3 at = wheel->transform()->localPosition();
            // Moves each wheel away from the center line: with trackWiden 0.03, a wheel at x =
            // -0.8 goes to -0.83 and one at 0.8 goes to 0.83.
            at.x += at.x < 0 ? -kit.trackWiden : kit.trackWiden;
            entry.RimPos.push_back(at);
        }
        c.KitSetup.push_back(std::move(entry));
    }
}

// The factory look: the first design of every kind, the stock paint.
void ShowFactoryLook(CarCustomizationData& c) {
    c.ApplyBodyKitData(0);
    // Rims follow the look's SelectedRim instead of slot 0, and the same index goes to all four
    // wheels so that they match.
    for (const auto* list : {&c.FL_Rims, &c.FR_Rims, &c.BL_Rims, &c.BR_Rims}) ShowOnly(*list, c.SelectedRim);
    // For the optional kinds, -1 stands for no design and is passed when the look says the car
    // lacks that part. The parts are still built and stay in the list for later selection.
    ShowOnly(c.Headlights, c.HaveHeadlight ? 0 : -1);
    ShowOnly(c.Scoops, c.HaveRoofScoop ? 0 : -1);
    ShowOnly(c.RSpoilers, c.HasRSpoiler ? 0 : -1);
    ShowOnly(c.Spoilers, c.HaveSpoiler ? 0 : -1);
    ShowOnly(c.Hoods, c.HaveHood ? 0 : -1);
}

// The paint's environment: the workshop's lights as a sharp cube map, and light strips that drift
// over the body so the reflection moves (shared by every car).
void AddMovingReflection(GameObject* root, const std::shared_ptr<Material>& paint) {
    // The four textures are function statics: they are generated on the first call and then
    // reused, so building more cars costs no further texture work.
    static const std::shared_ptr<Texture> sharp =
        texgen::SkyCube(32, {0.95f, 0.93f, 0.9f, 1}, {0.32f, 0.3f, 0.3f, 1}, {0.06f, 0.06f, 0.07f, 1});
    static const std::shared_ptr<Texture> blur =
        texgen::SkyCube(8, {0.7f, 0.68f, 0.66f, 1}, {0.3f, 0.28f, 0.28f, 1}, {0.08f, 0.08f, 0.09f, 1});
    static const std::shared_ptr<Texture> side =
        Texture::FromImage(texgen::LightStrip(64, 8, {0, 0, 0, 1}, {1, 0.96f, 0.9f, 1}, 3, 7));
    static const std::shared_ptr<Texture> top =
        Texture::FromImage(texgen::LightStrip(64, 8, {0, 0, 0, 1}, {0.9f, 0.95f, 1, 1}, 2, 11));
    auto* env = root->AddComponent<ScrollCarEnv>();
    env->CarBody = paint;
    env->Miami_Cube = sharp;
    env->Miami_Blur = blur;
    env->SideTex = side;
    env->TopTex = top;
    env->speed = 0.12f;
    env->isMove = true;
}

// The body proportion a roster "Shape" entry names.
float* ShapeField(CarBodyShape& s, const std::string& key) {
    // The table holds pointers into the caller's shape, so the returned pointer is good only while
    // that shape lives. Names must match exactly, including case.
    const std::pair<const char*, float*> fields[] = {{"Length", &s.length},
                                                     {"Width", &s.width},
                                                     {"Height", &s.height},
                                                     {"WheelRadius", &s.wheelRadius},
                                                     {"WheelBase", &s.wheelBase},
                                                     {"AxleShift", &s.axleShift},
                                                     {"NoseHeight", &s.noseHeight},
                                                     {"Hood", &s.hood},
                                                     {"Rake", &s.rake},
                                                     {"Roof", &s.roof},
                                                     {"RearRake", &s.rearRake},
                                                     {"DeckHeight", &s.deckHeight},
                                                     {"Belt", &s.belt},
                                                     {"Tumblehome", &s.tumblehome},
                                                     {"Flare", &s.flare},
                                                     {"NoseRound", &s.noseRound}};
    for (const auto& [name, field] : fields)
        if (key == name) return field;
    // StyleFor takes null as a key to ignore.
    return nullptr;
}

}  // namespace

CarModelStyle StyleFor(const RosterCar& car) {
    CarModelStyle st;
    Color paint;
    // A paint string that does not parse leaves the style's default paint in place.
    if (Color::FromHex(car.look.Paint, paint)) st.paint = paint;
    const std::string& b = car.look.Body;
    // Sets the nine proportions that every known kind defines. The branches below add the extras
    // that only some kinds need.
    auto shape = [&st](float length, float width, float height, float wheel, float nose, float hood, float rake,
                       float roof, float rearRake) {
        st.length = length, st.width = width, st.height = height, st.wheelRadius = wheel;
        st.noseHeight = nose, st.hood = hood, st.rake = rake, st.roof = roof, st.rearRake = rearRake;
    };
    // A body name that matches no branch keeps the default proportions.
    if (b == "hatch") {
        shape(3.95f, 1.76f, 1.45f, 0.31f, 0.7f, 0.22f, 1.5f, 0.36f, 0.45f);
        st.wheelBase = 0.65f;
    } else if (b == "coupe") {
        shape(4.4f, 1.86f, 1.27f, 0.34f, 0.62f, 0.3f, 1.8f, 0.2f, 1.6f);
        st.belt = 0.55f;
    } else if (b == "muscle") {
        shape(4.75f, 1.92f, 1.32f, 0.36f, 0.78f, 0.36f, 1.5f, 0.2f, 1.0f);
        st.flare = 0.03f, st.noseRound = 0.15f, st.tumblehome = 0.82f, st.rimSpokes = 6;
    } else if (b == "super") {
        shape(4.5f, 1.98f, 1.12f, 0.35f, 0.5f, 0.24f, 2.4f, 0.14f, 2.2f);
        st.belt = 0.52f, st.flare = 0.05f, st.noseRound = 0.4f, st.tumblehome = 0.7f, st.wheelBase = 0.6f;
        st.axleShift = -0.1f, st.spoiler = true, st.rimSpokes = 10;
    } else if (b == "wagon") {
        shape(4.75f, 1.86f, 1.48f, 0.34f, 0.7f, 0.26f, 1.5f, 0.45f, 0.2f);
    } else if (b == "pickup") {
        shape(5.1f, 1.96f, 1.7f, 0.39f, 0.98f, 0.28f, 1.1f, 0.16f, 0.15f);
        st.bed = true, st.noseRound = 0.12f, st.tumblehome = 0.86f;
    }
    // Runs after the kind's preset so that a single car can override it. A "coupe" with a "Roof"
    // of 0.25 ends with 0.25 in place of 0.2 and keeps its length of 4.4.
    for (const auto& [key, value] : car.look.Shape)
        if (float* field = ShapeField(st, key)) *field = value;
    return st;
}

CustomCar BuildCustomCarModel(const RosterCar& car, GameObject* parent, CarRole role, const std::string& name) {
    MeshCache shared;  // every wheel's rims and both sides' pieces share their meshes
    CarModelStyle style = StyleFor(car);
    style.bareBody = true;
    CustomCar out;
    out.model = BuildCarModel(name, parent, style);
    const CarModel& model = out.model;
    const CarLookEntry* found = CarLooks::Game().Find(car.CarName);
    // A copy, so the looks table is not touched. The fallback takes the finished style because it
    // needs the resolved stock paint.
    const CarLookEntry look = found ? *found : FallbackLook(car, style);

    auto* c = model.root->AddComponent<CarCustomizationData>();
    // The record is a component on the model's root; the pointer handed out must not be used once
    // that object is gone.
    out.look = c;
    c->CarName = car.CarName;
    c->DisplayName = car.DisplayName;
    c->CarIndex = car.index;
    // The palette goes in before the PaletteColor calls below and in FitRims, which turn color
    // indices into colors.
    c->Colors = look.Colors;
    c->StockColorIndex = look.StockColorIndex;
    c->BodyColorIndex = look.StockColorIndex;
    c->RimColorIndex = look.RimColorIndex;
    c->SelectedRim = look.SelectedRim;
    c->BodyMaterial = model.bodyMaterial;
    c->BodyMaterial->SetColor("_Color", c->PaletteColor(look.StockColorIndex));
    c->HaveHood = look.HaveHood;
    c->HaveHeadlight = look.HaveHeadlight;
    c->HaveRoofScoop = look.HaveRoofScoop;
    c->HaveSpoiler = look.HaveSpoiler;
    c->HasRSpoiler = look.HasRSpoiler;
    c->Body = model.body->transform();
    for (GameObject* wheel : model.wheels) c->WheelTransforms.push_back(wheel->transform());
    // Both race roles count as gameplay; only the opponent is also marked as an enemy.
    c->isGameplay = role != CarRole::Garage;
    c->isEnemy = role == CarRole::Opponent;
    c->isSignatureCar = car.SignatureCar;

    // The body's own material is passed as the paint for the parts, not a separate copy of its
    // color.
    carparts::Materials mat = carparts::MakeMaterials(model.bodyMaterial);
    FitRims(*c, look, model);
    c->Hoods = Fit(Kind::Hood, look.Hoods, model.body, model.mounts, mat);
    c->Headlights = Fit(Kind::Headlight, look.Headlights, model.body, model.mounts, mat);
    c->Scoops = Fit(Kind::Scoop, look.Scoops, model.body, model.mounts, mat);
    c->Spoilers = Fit(Kind::Spoiler, look.Spoilers, model.body, model.mounts, mat);
    c->RSpoilers = Fit(Kind::RSpoiler, look.RSpoilers, model.body, model.mounts, mat);
    FitKits(*c, look, model, mat);
    AddMovingReflection(model.root, model.bodyMaterial);
    // Comes last because it selects from the part lists and kit setup filled above.
    ShowFactoryLook(*c);
    return out;
}

GameObject* BuildGarageCar(const RosterCar& car, GameObject* parent) {
    CustomCar built = BuildCustomCarModel(car, parent, CarRole::Garage, "Car_" + car.CarName);
    // Hidden only once it is completely built, with the factory look already chosen.
    built.model.root->SetActive(false);
    return built.model.root;
}

}  // namespace sl::garage
