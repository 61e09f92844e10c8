/*
 * Stores a material's properties in three maps keyed by name, one each for colours, floats and
 * texture slots. Setters create the entry they need, while getters look it up without inserting
 * and fall back to a default. The Has methods can therefore tell a value that was set from a
 * default.
 */
#include "platform/render/material.h"

namespace sl {

// "_Color" is stored from the start, so HasColor("_Color") is true even for a default material.
Material::Material(ShaderKind s, Color c) : shader(s) { colors_["_Color"] = c; }

std::shared_ptr<Material> Material::Create(ShaderKind shader, Color color) {
    return std::make_shared<Material>(shader, color);
}

// The maps are copied, but the slots hold shared pointers, so both materials still refer to the
// same textures.
std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

void Material::SetColor(const std::string& property, Color value) { colors_[property] = value; }

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::White() : it->second;
}

bool Material::HasColor(const std::string& property) const { return colors_.count(property) != 0; }

void Material::SetFloat(const std::string& property, float value) { floats_[property] = value; }

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    // The fallback follows the current `shader`: an unset "_Glossiness" reads 0.2 on Lit and 0
    // after a switch to Unlit.
    return it == floats_.end() ? DefaultShaderFloat(shader, property) : it->second;
}

bool Material::HasFloat(const std::string& property) const { return floats_.count(property) != 0; }

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    textures_[property].texture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    const TextureSlot* slot = FindTexture(property);
    return slot ? slot->texture : nullptr;
}

void Material::SetTextureOffset(const std::string& property, Vector2 offset) { textures_[property].offset = offset; }

Vector2 Material::GetTextureOffset(const std::string& property) const {
    const TextureSlot* slot = FindTexture(property);
    return slot ? slot->offset : Vector2{0, 0};
}

void Material::SetTextureScale(const std::string& property, Vector2 scale) { textures_[property].scale = scale; }

Vector2 Material::GetTextureScale(const std::string& property) const {
    const TextureSlot* slot = FindTexture(property);
    return slot ? slot->scale : Vector2{1, 1};
}

// The result points into the map, so it must not outlive this material. A non-null slot may still
// hold a null texture, as when only an offset or scale was set.
const TextureSlot* Material::FindTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : &it->second;
}

float DefaultShaderFloat(ShaderKind shader, const std::string& property) {
    switch (shader) {
        case ShaderKind::CarPaint:
            if (property == "_RefIntensity") return 1.0f;
            break;
        case ShaderKind::Rim:
            if (property == "_Reflection") return 0.3f;
            if (property == "_FrezPow") return 0.75f;
            break;
        case ShaderKind::Lit:
            if (property == "_Glossiness") return 0.2f;
            break;
        case ShaderKind::Unlit:
            break;
    }
    // Reached by names the chosen shader has no case for, such as "_FrezPow" on CarPaint.
    return 0.0f;
}

}  // namespace sl
