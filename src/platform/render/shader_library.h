#pragma once

#include <string>
#include <vector>

namespace sl {

// The renderer's shaders, written once and compiled either as desktop GLSL 3.30 core or as
// GLSL ES 3.00 (Android): the bodies keep to what both accept, and only the header differs.
enum class ShaderDialect { Desktop330, Es300 };
enum class ShaderStage { Vertex, Fragment };

struct ShaderSource {
    std::string program;  // "scene.carpaint.shadows", "overlay", ...
    ShaderStage stage;
    std::string text;  // complete, with its #version line
};

// Point lights one object is lit by (the renderer picks the nearest for each object).
inline constexpr int kShaderMaxPointLights = 8;

// Every stage of every program variant the GL back end builds, in the given dialect.
std::vector<ShaderSource> AllShaderSources(ShaderDialect dialect);
// One program's two stages.
ShaderSource FindShaderSource(ShaderDialect dialect, const std::string& program, ShaderStage stage);

}  // namespace sl
