#pragma once

#include "platform/core/math.h"
#include "platform/render/texture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sl {

// The shader a material is drawn with. Each reads its own named properties:
//   CarPaint: "_Color", "_RefIntensity" (reflection strength; near 0 is matte), "_Cube" (environment
//             cube map), "_EnvSide", "_EnvTop" (moving environment strips) scrolled by "_EnvTimer".
//   Rim:      "_Color", "_Reflection" (reflection strength), "_FrezPow" (fresnel sharpness).
//   Lit:      "_Color", "_MainTex" (optional), "_Glossiness", "_Emission" (colour added unlit).
//   Unlit:    "_Color" times "_MainTex" (sprites, signs, lamps, sky).
enum class ShaderKind { CarPaint, Rim, Lit, Unlit };

enum class BlendMode { Opaque, Transparent, Additive };

// A texture property: the texture with its offset and scale (uv' = uv * scale + offset).
struct TextureSlot {
    std::shared_ptr<Texture> texture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
};

// A shared set of named shader properties. Several renderers may draw with one material; changing it
// changes them all (that is how a paint colour reaches every panel of a car body).
class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color::White());
    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, Color color = Color::White());
    // A copy with its own properties, for one object that must differ from the others.
    std::shared_ptr<Material> Clone() const;

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    int renderQueue = 0;  // within one blend mode, lower draws first

    void SetColor(const std::string& property, Color value);
    // White when the property was never set.
    Color GetColor(const std::string& property) const;
    bool HasColor(const std::string& property) const;

    void SetFloat(const std::string& property, float value);
    // The shader's default when never set (0 for unknown names).
    float GetFloat(const std::string& property) const;
    bool HasFloat(const std::string& property) const;

    // Null clears the texture; its offset and scale are kept.
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    void SetTextureOffset(const std::string& property, Vector2 offset);
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetTextureScale(const std::string& property, Vector2 scale);
    Vector2 GetTextureScale(const std::string& property) const;
    const TextureSlot* FindTexture(const std::string& property) const;

    // "_Color", the common case.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }

    const std::map<std::string, Color, std::less<>>& Colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }
    const std::map<std::string, TextureSlot, std::less<>>& Textures() const { return textures_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

// The value a shader uses for a float property nobody set.
float DefaultShaderFloat(ShaderKind shader, const std::string& property);

}  // namespace sl
