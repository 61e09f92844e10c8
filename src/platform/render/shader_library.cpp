/*
 * Holds the GLSL text of the renderer's programs and joins the pieces into complete stage sources.
 * A scene stage is the dialect header, a block of defines and a body; its fragment stage also gets
 * kSceneCommon between the defines and the material's main. The shadow, sky and overlay programs
 * take just a header and a body. AllShaderSources assembles the whole list anew on each call, and
 * FindShaderSource searches such a list for one stage. No state is kept between calls, so they can
 * come in any order.
 */
#include "platform/render/shader_library.h"

#include <stdexcept>

namespace sl {
namespace {

// GLSL wants #version ahead of everything but comments and blank space, so a header goes first in
// every source. The closing newline matters too: Defines is appended directly behind it and starts
// with another directive, which needs its own line.
const char* kDesktopHeader = "#version 330 core\n";
// ES leaves the precision of several sampler types unset in fragment shaders; name them all.
const char* kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision mediump sampler2D;\n"
    "precision mediump samplerCube;\n"
    "precision highp sampler2DShadow;\n";

// The world position is worked out once and serves lighting, fog, the shadow lookup and the clip
// position. Normals go through a matrix of their own, since uModel would tilt them under uneven
// scaling; their length is left alone because SurfaceNormal normalises after interpolation.
// vShadowPos leaves here undivided, and SunShadow does the division by w. The out names and types
// must match the inputs in kSceneCommon, or the program will not link.
const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;  // white unless the mesh has colours

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPos;
out vec4 vColor;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vColor = aColor;
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vShadowPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Shared by every scene shader: lights, sky, fog and shadows.
const char* kSceneCommon = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPos;
in vec4 vColor;

layout(location = 0) out vec4 fragColor;

uniform vec3 uCameraPos;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;      // the way sunlight travels
uniform vec3 uSunColor;    // colour times intensity; black without a sun
uniform int uPointCount;
uniform vec4 uPointPos[MAX_POINT_LIGHTS];    // xyz position, w range
uniform vec3 uPointColor[MAX_POINT_LIGHTS];  // colour times intensity
uniform int uFogMode;      // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;   // density, start, end
uniform float uDoubleSided;

uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uMainST;      // scale xy, offset zw
uniform float uHasMainTex;

#ifdef SHADOWS
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
#endif

vec3 SkyColor(vec3 dir) {
    float t = dir.y;
    vec3 up = mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.6, t));
    vec3 down = mix(uSkyHorizon, uGround, smoothstep(0.0, 0.2, -t));
    return t >= 0.0 ? up : down;
}

float SunShadow(vec3 n) {
#ifdef SHADOWS
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, -uSunDir), 0.0, 1.0);
    float bias = 0.0008 + 0.002 * slope;
    float s = 0.0;
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
    // Fade out towards the edge of the shadow box so that its border never shows as a line.
    vec2 edge = abs(p.xy * 2.0 - 1.0);
    return mix(0.25 * s, 1.0, smoothstep(0.75, 1.0, max(edge.x, edge.y)));
#else
    return 1.0;
#endif
}

vec3 SurfaceNormal() {
    vec3 n = normalize(vNormal);
    if (uDoubleSided > 0.5 && !gl_FrontFacing) n = -n;
    return n;
}

// Hemisphere ambient: the sky above, the ground below, scaled by the scene's ambient colour.
vec3 Ambient(vec3 n) {
    vec3 hemi = mix(uGround, uSkyTop, n.y * 0.5 + 0.5);
    return uAmbient * (0.6 + 0.8 * hemi);
}

// Diffuse light and a Blinn-Phong highlight from the sun and the point lights.
void Lighting(vec3 n, vec3 v, float shininess, out vec3 diffuse, out vec3 specular) {
    diffuse = Ambient(n);
    specular = vec3(0.0);
    vec3 l = -uSunDir;
    float ndl = max(dot(n, l), 0.0);
    if (ndl > 0.0) {
        float shadow = SunShadow(n);
        diffuse += uSunColor * ndl * shadow;
        vec3 h = normalize(l + v);
        specular += uSunColor * pow(max(dot(n, h), 0.0), shininess) * shadow;
    }
    for (int i = 0; i < MAX_POINT_LIGHTS; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPos[i].xyz - vWorldPos;
        float dist = length(d);
        float range = uPointPos[i].w;
        if (dist >= range) continue;
        vec3 pl = d / max(dist, 1e-4);
        float fall = 1.0 - (dist * dist) / (range * range);
        fall = fall * fall;
        float pndl = max(dot(n, pl), 0.0);
        diffuse += uPointColor[i] * pndl * fall;
        vec3 h = normalize(pl + v);
        specular += uPointColor[i] * pow(max(dot(n, h), 0.0), shininess) * fall * step(0.0, pndl);
    }
}

vec3 ApplyFog(vec3 color) {
    if (uFogMode == 0) return color;
    float dist = length(uCameraPos - vWorldPos);
    float f = 1.0;
    if (uFogMode == 1) {
        f = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0);
    } else if (uFogMode == 2) {
        f = exp(-uFogParams.x * dist);
    } else {
        float e = uFogParams.x * dist;
        f = exp(-e * e);
    }
    return mix(uFogColor, color, f);
}

vec4 BaseColor() {
    vec4 c = uColor * vColor;
    if (uHasMainTex > 0.5) c *= texture(uMainTex, vUv * uMainST.xy + uMainST.zw);
    return c;
}
)";

// Lit surfaces. With "_MirrorTex" (what a camera mirrored in the surface's plane rendered, left and
// right swapped) the surface shows that picture where it lies on the screen, "_Mirror" strong head on
// and more so at grazing angles: a polished floor or a wet road.
const char* kLitFragment = R"(
uniform float uGlossiness;
uniform vec3 uEmission;
uniform sampler2D uMirrorTex;
uniform float uHasMirrorTex;
uniform float uMirror;
uniform vec4 uViewRect;  // the camera's viewport in pixels: x, y, width, height

void main() {
    vec3 n = SurfaceNormal();
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec4 base = BaseColor();
    vec3 diffuse, specular;
    Lighting(n, v, mix(8.0, 128.0, uGlossiness), diffuse, specular);
    vec3 color = base.rgb * diffuse + specular * uGlossiness * 0.6 + uEmission;
    if (uHasMirrorTex > 0.5) {
        vec2 s = (gl_FragCoord.xy - uViewRect.xy) / max(uViewRect.zw, vec2(1.0));
        vec3 mirrored = texture(uMirrorTex, vec2(1.0 - s.x, s.y)).rgb;
        float fresnel = 0.3 + 0.7 * pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 4.0);
        color = mix(color, mirrored, clamp(uMirror * fresnel, 0.0, 1.0));
    }
    fragColor = vec4(ApplyFog(color), base.a);
}
)";

// Never calls Lighting, so sun, ambient, lamps and shadows leave the surface alone, but fog still
// applies. Emission is added before the fog, so a glowing surface fades with distance like the
// rest. With linear fog from 10 to 50, a fragment 30 away gets f = (50 - 30) / 40 = 0.5, half its
// own colour and half the fog's. Alpha bypasses the fog.
const char* kUnlitFragment = R"(
uniform vec3 uEmission;

void main() {
    vec4 base = BaseColor();
    fragColor = vec4(ApplyFog(base.rgb + uEmission), base.a);
}
)";

// Car paint: a diffuse base coat under a clear coat that mirrors the environment. "_RefIntensity"
// sets how much it mirrors (about 1 glossy, near 0 matte). The environment is "_Cube" when set (else
// the scene's sky), with the moving strips "_EnvSide" and "_EnvTop" scrolled by "_EnvTimer" on top.
const char* kCarPaintFragment = R"(
uniform float uRefIntensity;
uniform samplerCube uCube;
uniform float uHasCube;
uniform sampler2D uEnvSide;
uniform float uHasEnvSide;
uniform sampler2D uEnvTop;
uniform float uHasEnvTop;
uniform float uEnvTimer;

const float PI = 3.14159265;

vec3 Environment(vec3 r, vec3 n) {
    vec3 env = uHasCube > 0.5 ? texture(uCube, r).rgb : SkyColor(r);
    if (uHasEnvSide > 0.5) {
        vec2 uv = vec2(atan(r.x, r.z) / (2.0 * PI) + uEnvTimer, clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
        env = mix(env, texture(uEnvSide, uv).rgb, clamp(1.0 - abs(n.y), 0.0, 1.0));
    }
    if (uHasEnvTop > 0.5) {
        vec2 uv = r.xz * 0.5 + 0.5 + vec2(0.0, uEnvTimer);
        env = mix(env, texture(uEnvTop, uv).rgb, clamp(n.y, 0.0, 1.0));
    }
    return env;
}

void main() {
    vec3 n = SurfaceNormal();
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 r = reflect(-v, n);
    vec4 base = BaseColor();
    float coat = clamp(uRefIntensity, 0.0, 2.0);
    vec3 diffuse, specular;
    Lighting(n, v, mix(16.0, 400.0, clamp(coat, 0.0, 1.0)), diffuse, specular);
    float fresnel = 0.05 + 0.95 * pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 5.0);
    float mirror = coat * mix(0.12, 0.9, fresnel);
    // Metallic paint: flakes under the clear coat tint what it mirrors face-on and spread a soft
    // coloured sheen round the sharp highlight; a matte body scatters instead.
    float gloss = clamp(coat, 0.0, 1.0);
    // The sheen follows the sun alone: a second pass over the lamps would double the paint's cost.
    vec3 sheen = uSunColor * pow(max(dot(n, normalize(v - uSunDir)), 0.0), 12.0) * step(0.0, dot(n, -uSunDir));
    vec3 env = Environment(r, n) * mix(base.rgb * 1.6 + 0.15, vec3(1.0), fresnel);
    vec3 under = base.rgb * diffuse * mix(1.12, 1.0, gloss);
    vec3 color = under * (1.0 - 0.5 * mirror) + env * mirror + specular * coat + base.rgb * sheen * 0.35 * gloss;
    fragColor = vec4(ApplyFog(color), base.a);
}
)";

// Rims: tinted metal. "_Reflection" is how much environment it mirrors, "_FrezPow" how much more it
// mirrors at grazing angles (and how sharp its highlight is); both 0 give a matte finish.
const char* kRimFragment = R"(
uniform float uReflection;
uniform float uFrezPow;

void main() {
    vec3 n = SurfaceNormal();
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 r = reflect(-v, n);
    vec4 base = BaseColor();
    vec3 diffuse, specular;
    Lighting(n, v, mix(10.0, 160.0, clamp(uFrezPow, 0.0, 1.0)), diffuse, specular);
    float grazing = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0);
    float mirror = clamp(uReflection + uFrezPow * grazing, 0.0, 1.0);
    vec3 metal = SkyColor(r) * mix(vec3(1.0), base.rgb, 0.5);
    vec3 color = base.rgb * diffuse * (1.0 - mirror) + metal * mirror + specular * (0.15 + uFrezPow);
    fragColor = vec4(ApplyFog(color), base.a);
}
)";

// Multiplies in the same order as kSceneVertex does for vShadowPos, so the depth stored in the
// shadow map and the depth SunShadow compares with it come from the same transform. Change one and
// the other must follow, or surfaces will shadow themselves or lose their shadows. Only the
// position is read, so the other attributes need not be bound for this pass.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// Depth is written without any help from the shader, so main stays empty and no colour output is
// declared. The stage must still exist, because OpenGL ES does not link a program that lacks a
// fragment shader.
const char* kShadowFragment = R"(
void main() {
}
)";

// The background of a camera that clears to the sky: a gradient from the scene's colours with a glow
// around the sun, fading into the fog colour at the horizon when there is fog.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns each pixel into a view ray: the point on the far plane is taken back to world space,
// divided by w, and the camera position subtracted. The sun adds a tight disc (power 600) and a
// wide halo (power 12). Ten degrees off the sun the cosine is about 0.985, so the disc is
// practically gone while the halo still adds about 0.1 of the sun colour. Fog covers the horizon
// fully and ends where the ray's height reaches 0.25. The gradient widths differ from those in
// SkyColor, so tuning them here does not alter reflections.
const char* kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uFogMode;
uniform vec3 uFogColor;

void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float t = dir.y;
    vec3 sky = mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.55, t));
    vec3 ground = mix(uSkyHorizon, uGround, smoothstep(0.0, 0.08, -t));
    vec3 color = t >= 0.0 ? sky : ground;
    float sun = max(dot(dir, -uSunDir), 0.0);
    color += uSunColor * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.12);
    if (uFogMode != 0) color = mix(color, uFogColor, 1.0 - smoothstep(0.0, 0.25, abs(t)));
    fragColor = vec4(color, 1.0);
}
)";

// Converts canvas units, with the origin at the top left and y pointing down, to clip space, where
// y points up; hence the subtraction from 1 for y. On a 1280 by 720 canvas the point (320, 180)
// lands at (-0.5, 0.5). Both parts of uCanvasSize must be non-zero, since they are divisors.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uCanvasSize.x * 2.0 - 1.0, 1.0 - aPos.y / uCanvasSize.y * 2.0, 0.0, 1.0);
}
)";

// Mode 2 leaves the vertex colour's rgb untouched, so one glyph texture serves text of every
// colour: a vertex alpha of 0.8 over a texel alpha of 0.5 gives 0.4. Mode 1 tints all four
// channels. A value other than 1 or 2 draws the plain vertex colour.
const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTex;
uniform int uMode;  // 0 solid, 1 colour texture, 2 the texture's alpha only (glyphs)
void main() {
    vec4 c = vColor;
    if (uMode == 1) c *= texture(uTex, vUv);
    else if (uMode == 2) c.a *= texture(uTex, vUv).a;
    fragColor = c;
}
)";

// Returns a std::string rather than a pointer so that callers can join literals to it with +,
// which two char pointers do not allow.
std::string Header(ShaderDialect d) { return d == ShaderDialect::Es300 ? kEsHeader : kDesktopHeader; }

// Builds the lines that set one scene variant apart from another. They have to stand after the
// #version line and before any body that tests or uses them.
std::string Defines(bool shadows, const char* kind) {
    // The number sizes the light arrays in kSceneCommon and bounds the loop in Lighting, so a
    // larger uPointCount still reads no further than the arrays go. Taking it from the shared
    // constant keeps the C++ side and the shaders in step. Inside that loop a lamp of range 10 at
    // distance 5 has a falloff of (1 - 25/100) squared, about 0.56.
    std::string s = "#define MAX_POINT_LIGHTS " + std::to_string(kShaderMaxPointLights) + "\n";
    s += std::string("#define ") + kind + "\n";
    // Without this define, SunShadow returns 1.0 and neither uShadowMap nor uShadowTexel is
    // declared, so those uniforms do not exist in the plain variant.
    if (shadows) s += "#define SHADOWS\n";
    return s;
}

}  // namespace

// Yields 22 entries: four scene kinds, each with and without shadows and in two stages, make 16,
// and the three other programs add two stages each. A program's vertex stage comes directly before
// its fragment stage.
std::vector<ShaderSource> AllShaderSources(ShaderDialect d) {
    std::vector<ShaderSource> out;
    struct Kind {
        const char* name;
        const char* define;
        const char* fragment;
    };
    // A new row here gives four more sources. Its fragment text must define main and declare its
    // own uniforms, but not repeat the inputs, fragColor or uniforms of kSceneCommon, which is
    // pasted in front of it.
    const Kind kinds[] = {{"carpaint", "CAR_PAINT", kCarPaintFragment},
                          {"rim", "RIM", kRimFragment},
                          {"lit", "LIT", kLitFragment},
                          {"unlit", "UNLIT", kUnlitFragment}};
    for (const Kind& k : kinds) {
        // Compiling both variants, instead of branching on a uniform, spares the plain one the
        // four shadow map lookups per fragment.
        for (bool shadows : {false, true}) {
            // The rim row with shadows becomes "scene.rim.shadows", and without them "scene.rim".
            // Lookups compare the whole name, so the suffix is part of the program's identity.
            std::string name = std::string("scene.") + k.name + (shadows ? ".shadows" : "");
            out.push_back({name, ShaderStage::Vertex, Header(d) + Defines(shadows, k.define) + kSceneVertex});
            // The order is fixed: the defines must precede kSceneCommon, which uses
            // MAX_POINT_LIGHTS as an array size, and kSceneCommon must precede the material body,
            // because GLSL functions have to be declared before main calls them.
            out.push_back(
                {name, ShaderStage::Fragment, Header(d) + Defines(shadows, k.define) + kSceneCommon + k.fragment});
        }
    }
    // From here on the bodies use neither MAX_POINT_LIGHTS nor SHADOWS, so they go without the
    // defines.
    out.push_back({"shadow", ShaderStage::Vertex, Header(d) + kShadowVertex});
    out.push_back({"shadow", ShaderStage::Fragment, Header(d) + kShadowFragment});
    // This vertex stage reads no attributes. Vertex ids 0, 1 and 2 give the corners (-1, -1), (3,
    // -1) and (-1, 3), one triangle that covers the whole screen, so it has to be drawn as three
    // vertices. Setting z equal to w puts it on the far plane.
    out.push_back({"sky", ShaderStage::Vertex, Header(d) + kSkyVertex});
    out.push_back({"sky", ShaderStage::Fragment, Header(d) + kSkyFragment});
    out.push_back({"overlay", ShaderStage::Vertex, Header(d) + kOverlayVertex});
    out.push_back({"overlay", ShaderStage::Fragment, Header(d) + kOverlayFragment});
    return out;
}

// Assembles every source just to pick one, so code that wants them all is better off calling
// AllShaderSources once.
ShaderSource FindShaderSource(ShaderDialect d, const std::string& program, ShaderStage stage) {
    // The temporary list lives until the loop ends, and the match is returned by value, so nothing
    // refers to the list afterwards.
    for (ShaderSource& s : AllShaderSources(d))
        if (s.program == program && s.stage == stage) return s;
    // An unknown program is not an error here: the caller gets its own name and stage back with
    // empty text and has to check for that.
    return {program, stage, ""};
}

}  // namespace sl
