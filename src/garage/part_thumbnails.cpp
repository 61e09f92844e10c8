/*
 * Draws the small pictures on the shop's part tiles. An icon asks for its picture when it is first
 * enabled, and the answer comes from a static cache or from a new drawing: the design's meshes are
 * collected, moved into the car's frame, coloured and rendered from an angle that depends on the
 * kind. A design without meshes gives null, which is cached too and makes the icon show its label
 * instead.
 */
#include "garage/part_thumbnails.h"

#include "garage/car_customization_data.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_thumbnail.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace sl {
namespace {

constexpr int kThumbnailSize = 96;
constexpr Color kPrimer{0.66f, 0.68f, 0.72f, 1};
constexpr Color kBareMetal{0.8f, 0.81f, 0.84f, 1};
constexpr Color kKitAccent{1.0f, 0.55f, 0.15f, 1};
constexpr Color kSilhouette{0.2f, 0.21f, 0.24f, 1};

// The objects that make design `index` of a kind.
std::vector<GameObject*> DesignObjects(const CarCustomizationData& car, PartKind kind, int index) {
    // A missing list, an empty slot or an index out of range gives an empty result, which Draw
    // turns into a null picture. Only a body kit's design can be several objects.
    std::vector<GameObject*> out;
    if (kind == PartKind::BodyKit) {
        if (index < 0 || index >= static_cast<int>(car.KitSetup.size())) return out;
        for (const Ref<GameObject>& piece : car.KitSetup[static_cast<size_t>(index)].Kits)
            if (piece) out.push_back(piece.Get());
        return out;
    }
    const CarCustomizationData::PartList* list = car.PartsOf(kind);
    if (list && index >= 0 && index < static_cast<int>(list->size()) && (*list)[static_cast<size_t>(index)])
        out.push_back((*list)[static_cast<size_t>(index)].Get());
    return out;
}

// Where each kind is seen from, in the car's frame (+z ahead, +x to the right).
Vector3 ViewDirection(PartKind kind) {
    // These are directions of sight, from the viewer towards the part. A negative y looks down, a
    // negative z looks back at the car's front, and the spoilers' positive z looks at it from
    // behind.
    switch (kind) {
        case PartKind::Rim:  // the front left wheel's, from outside
            return {1, -0.12f, -0.18f};
        case PartKind::Hood:
            return {-0.5f, -0.7f, -0.5f};
        case PartKind::Headlight:
            return {-0.4f, -0.3f, -0.86f};
        case PartKind::Scoop:
            return {-0.45f, -0.55f, -0.7f};
        case PartKind::Spoiler:
        case PartKind::RSpoiler:
            return {-0.55f, -0.4f, 0.73f};
        case PartKind::BodyKit:
            return {-0.62f, -0.32f, -0.72f};
    }
    return {0, 0, 1};
}

// Materials are compared by address, so only the car's own body and rim materials are replaced.
// The pictures are cached, so the current paint must not get into them.
Color PieceColor(const CarCustomizationData& car, const Material* m) {
    if (!m) return kPrimer;
    if (m == car.BodyMaterial.get()) return kPrimer;
    for (const auto& rim : car.RimMaterials)
        if (m == rim.get()) return kBareMetal;
    return m->color();
}

// Whether `t` is `part` or lies under it.
bool Under(const Transform* t, const Transform* part) {
    // The walk starts at `t` itself, so a renderer on the part's own object counts as under it.
    for (; t; t = t->parent())
        if (t == part) return true;
    return false;
}

// The car without any of its fitted parts (body, glass, tyres), in a dark tone.
void AddSilhouette(const CarCustomizationData& car, const Matrix4x4& toCar, std::vector<ThumbnailPiece>& pieces) {
    // Every listed design is collected, not just the fitted one, so the silhouette does not depend
    // on what the car wears.
    std::vector<const Transform*> parts;
    auto add = [&parts](const CarCustomizationData::PartList& list) {
        for (const Ref<GameObject>& p : list)
            if (p) parts.push_back(p->transform());
    };
    for (const auto* list : {&car.FL_Rims, &car.FR_Rims, &car.BL_Rims, &car.BR_Rims, &car.Hoods, &car.Headlights,
                             &car.Scoops, &car.Spoilers, &car.RSpoilers})
        add(*list);
    for (const BodyKits& kit : car.KitSetup) add(kit.Kits);
    for (MeshRenderer* r : car.gameObject()->GetComponentsInChildren<MeshRenderer>(false)) {
        if (!r->mesh) continue;
        const Transform* t = r->transform();
        if (std::any_of(parts.begin(), parts.end(), [t](const Transform* p) { return Under(t, p); })) continue;
        pieces.push_back({&r->mesh->data(), toCar * t->LocalToWorldMatrix(), kSilhouette});
    }
}

std::shared_ptr<Image> Draw(const CarCustomizationData& car, PartKind kind, int index) {
    // Going through the car's frame removes its place and turn in the garage. For an unrotated,
    // unscaled car at x = 10, a point at world x = 12 comes out at x = 2.
    const Matrix4x4 toCar = car.transform()->WorldToLocalMatrix();
    std::vector<ThumbnailPiece> pieces;
    for (GameObject* part : DesignObjects(car, kind, index))
        for (MeshRenderer* r : part->GetComponentsInChildren<MeshRenderer>(true)) {
            if (!r->mesh) continue;
            const Matrix4x4 model = toCar * r->transform()->LocalToWorldMatrix();
            // A pair of lamps is far apart for one small picture: the right-hand one shows the design.
            const Vector3 centre = model.MultiplyPoint(r->mesh->bounds().Center());
            // The small margin keeps a mesh centred on the car: a centre at x = -0.6 is skipped,
            // while 0.6 and -0.02 are kept.
            if (kind == PartKind::Headlight && centre.x < -0.05f) continue;
            // A kit's pieces are thin: they show in the accent colour on the car's own silhouette.
            const Color color = kind == PartKind::BodyKit ? kKitAccent : PieceColor(car, r->material.get());
            // A piece only points at the mesh's data, so the meshes must outlive the
            // RenderThumbnail call.
            pieces.push_back({&r->mesh->data(), model, color});
        }
    // This test must come before the silhouette is added, or a kit without pieces would be drawn
    // as a plain dark car instead of giving null.
    if (pieces.empty()) return nullptr;
    if (kind == PartKind::BodyKit) AddSilhouette(car, toCar, pieces);
    ThumbnailView view;
    view.direction = ViewDirection(kind);
    view.size = kThumbnailSize;
    return RenderThumbnail(pieces, view);
}

}  // namespace

std::shared_ptr<Image> PartThumbnail(const CarCustomizationData& car, PartKind kind, int index) {
    // Every model of a car is built alike, so one picture serves every garage visit of the run.
    static std::map<std::tuple<std::string, int, int>, std::shared_ptr<Image>> drawn;
    const auto key = std::make_tuple(car.CarName, static_cast<int>(kind), index);
    auto found = drawn.find(key);
    if (found != drawn.end()) return found->second;
    std::shared_ptr<Image> image = Draw(car, kind, index);
    // A null result is stored as well, so a design with nothing to draw is not searched again.
    drawn.emplace(key, image);
    return image;
}

// `drawn_` is set only once there is a car, so an icon enabled too early tries again the next time
// it is enabled.
void PartThumbnailIcon::OnEnable() {
    if (drawn_ || !car) return;
    drawn_ = true;
    std::shared_ptr<Image> image = PartThumbnail(*car, kind, index);
    if (picture) {
        picture->image = image;
        if (image) picture->color = Color::White();
        picture->gameObject()->SetActive(image != nullptr);
    }
    if (standIn) standIn->gameObject()->SetActive(image == nullptr);
}

// `kind` is not registered, so code has to set it; left alone it stays Rim.
SL_REGISTER(PartThumbnailIcon)
void PartThumbnailIcon::Reflect(ClassInfo<PartThumbnailIcon>& c) {
    c.Name("PartThumbnailIcon")
        .Field("car", &PartThumbnailIcon::car)
        .Field("index", &PartThumbnailIcon::index)
        .Field("picture", &PartThumbnailIcon::picture)
        .Field("standIn", &PartThumbnailIcon::standIn);
}

}  // namespace sl
