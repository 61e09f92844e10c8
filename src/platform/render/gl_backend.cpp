/*
 * Draws the cameras' 3D views and the 2D overlay with OpenGL. A frame runs through BeginFrame,
 * DrawCamera for its views, DrawOverlay, EndFrame and, after the swap, FramePresented, with the GL
 * context current throughout. Meshes and pictures are uploaded on first use or when their version
 * changes, cached by address, and dropped once their owner is gone. BeginFrame decides whether 3D
 * goes straight into the window or into an off-screen target, which DrawOverlay then scales into
 * the window before drawing the 2D layer. Counters gather in current_ and are published in last_
 * by EndFrame.
 */
#include "platform/render/gl_backend.h"

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/overlay_cache.h"
#include "platform/render/render_settings.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace sl {
namespace {

// Each texture role has a fixed unit. Build points the samplers at these numbers once per program,
// so every bind must use the same constant. Cube and 2D samplers need different units, because GL
// refuses to draw when two sampler types share one.
constexpr int kUnitMain = 0, kUnitCube = 1, kUnitEnvSide = 2, kUnitEnvTop = 3, kUnitShadow = 4, kUnitMirror = 5;

// A linked program with its uniform locations, looked up once per name. The setters write to
// whichever program is in use, not to id, so glUseProgram must come first. A name the program
// lacks is cached as -1, which GL ignores, so callers may set uniforms a shader does not have.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
    void Int(const char* n, int v) { glUniform1i(Loc(n), v); }
    void Float(const char* n, float v) { glUniform1f(Loc(n), v); }
    void Vec2(const char* n, float x, float y) { glUniform2f(Loc(n), x, y); }
    void Vec3(const char* n, Vector3 v) { glUniform3f(Loc(n), v.x, v.y, v.z); }
    // Drops alpha and multiplies the rest: a 0.5 grey with scale 2 arrives as 1, 1, 1.
    void Rgb(const char* n, Color c, float scale = 1.0f) { glUniform3f(Loc(n), c.r * scale, c.g * scale, c.b * scale); }
    void Rgba(const char* n, Color c) { glUniform4f(Loc(n), c.r, c.g, c.b, c.a); }
    void Mat4(const char* n, const Matrix4x4& m) { glUniformMatrix4fv(Loc(n), 1, GL_FALSE, m.m); }
};

// Returns 0 on failure, with the driver's log in error and the shader object already deleted. On
// success the caller owns the shader.
GLuint CompileStage(GLenum type, const std::string& text, const std::string& name, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = "shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles both stages and links them. out is written only on success, and each failure path
// deletes what was made so far, so the caller has nothing to free.
bool BuildProgram(ShaderDialect dialect, const std::string& name, Program& out, std::string& error) {
    ShaderSource vs = FindShaderSource(dialect, name, ShaderStage::Vertex);
    ShaderSource fs = FindShaderSource(dialect, name, ShaderStage::Fragment);
    GLuint v = CompileStage(GL_VERTEX_SHADER, vs.text, name, error);
    if (!v) return false;
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs.text, name, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL keeps attached shaders alive until their program is deleted, so they can be given up here
    // and go away with it.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = "shader " + name + " does not link: " + log;
        glDeleteProgram(p);
        return false;
    }
    out.id = p;
    return true;
}

// A mesh's buffers on the GPU. The weak owner does not keep the mesh alive; it shows whether the
// entry still belongs to the mesh at that address. version is the state of the mesh that was last
// uploaded.
struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// Same scheme as GpuMesh for a picture; id 0 means nothing has been uploaded yet.
struct GpuImage {
    std::weak_ptr<Image> owner;
    uint64_t version = 0;
    GLuint id = 0;
};

// A camera's render target: a colour texture materials sample, with its own depth buffer.
struct GpuTarget {
    std::weak_ptr<Texture> owner;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// Keeps one version per face, since the six pictures can change separately.
struct GpuCube {
    std::weak_ptr<Texture> owner;
    std::array<uint64_t, 6> versions{};
    GLuint id = 0;
};

// The scene's 3D view: multisampled when the preset asks for it, resolved before scaling.
struct SceneTarget {
    int width = 0, height = 0, samples = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;

    // The assignment at the end zeroes names and sizes, so a second call deletes nothing and
    // EnsureSceneTarget sees that it must build a new target.
    void Release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
        GLuint rbs[] = {color, depth, resolveColor};
        for (GLuint r : rbs)
            if (r) glDeleteRenderbuffers(1, &r);
        *this = {};
    }
};

// Turns z around: the inverse of a LookRotation puts the viewing direction on +z, while the
// projection used with it looks along -z.
Matrix4x4 FlipZ() {
    Matrix4x4 f;
    f.At(2, 2) = -1;
    return f;
}

}  // namespace

// DrawCamera holds references and pointers to map entries while further entries are added; this
// works because unordered_map does not move its elements when it grows. Destroying an Impl calls
// GL, so the context must still be current then.
struct GlRenderBackend::Impl {
    ShaderDialect dialect = ShaderDialect::Desktop330;
    std::unordered_map<std::string, Program> programs;
    std::vector<std::string> unbuilt;  // programs not built yet, in the order they are built

    // Compiles and links a program and points its samplers at their texture units.
    bool Build(const std::string name, std::string& error) {  // a copy: it may be an entry of unbuilt
        Program p;
        if (!BuildProgram(dialect, name, p, error)) return false;
        glUseProgram(p.id);
        // Samplers a program lacks resolve to -1 and are skipped, so one list serves all programs.
        // uMainTex and uTex share unit 0. The values stay with the program and need no repeat per
        // frame.
        p.Int("uMainTex", kUnitMain);
        p.Int("uCube", kUnitCube);
        p.Int("uEnvSide", kUnitEnvSide);
        p.Int("uEnvTop", kUnitEnvTop);
        p.Int("uShadowMap", kUnitShadow);
        p.Int("uMirrorTex", kUnitMirror);
        p.Int("uTex", kUnitMain);
        programs[name] = std::move(p);
        unbuilt.erase(std::remove(unbuilt.begin(), unbuilt.end(), name), unbuilt.end());
        return true;
    }

    // A program, built now if it is not yet. One that does not build is logged once and draws nothing.
    Program& Prog(const std::string name) {  // a copy, as for Build
        auto it = programs.find(name);
        if (it != programs.end()) return it->second;
        std::string error;
        if (!Build(name, error)) {
            Log::Error("renderer: " + error);
            // Taking the name off the queue keeps BuildNextProgram from getting stuck on it, and
            // the empty entry with id 0 stops later calls from compiling it again.
            unbuilt.erase(std::remove(unbuilt.begin(), unbuilt.end(), name), unbuilt.end());
            programs[name] = Program{};
        }
        return programs[name];
    }

    // Builds the next program nobody has needed yet (once a frame, so the start does not wait for all).
    void BuildNextProgram() {
        if (!unbuilt.empty()) Prog(unbuilt.front());
    }
    // The window's size in pixels, then the canvas rectangle inside it in GL coordinates, which
    // count from the bottom left. SetTarget changes both.
    int drawableW = 1280, drawableH = 720;
    int canvasX = 0, canvasY = 0, canvasW = 1280, canvasH = 720;
    SceneTarget scene;
    GlOverlayCache overlayCache;
    bool keepOverlay = true;
    // The driver's limit, read in Init; a preset's sample count is cut down to it.
    int maxSamples = 0;
    // True when Init found at least 16 depth bits in the window. Without them the 3D view has to
    // go off-screen, whatever the preset.
    bool defaultHasDepth = false;
    // Where this frame's 3D view goes: straight into the canvas rectangle of the window when the
    // preset needs neither scaling nor multisampling, else the off-screen target.
    bool direct = false;
    // Frame buffer, offset and size for cameras without a target of their own, filled by
    // BeginFrame. In the window the offset is the canvas corner; in the off-screen target it is 0,
    // 0.
    GLuint target = 0;
    int originX = 0, originY = 0, targetW = 1, targetH = 1;

    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;

    // One fence per presented frame; the oldest is waited on before a new frame is queued, so the
    // driver never holds more than kFramesInFlight unfinished frames (memory and input lag stay bounded
    // on a rasteriser that never blocks the swap).
    static constexpr int kFramesInFlight = 2;
    GLsync fences[kFramesInFlight] = {};
    int nextFence = 0;

    // The white texture and black cube are bound where a material has no usable one, so a sampler
    // has something complete to read. emptyVao serves draws without vertex data.
    GLuint whiteTex = 0, blackCube = 0, emptyVao = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;

    // Keyed by raw address. An address can be used again after its object dies, so the lookups
    // compare an entry's weak owner with the object asked for before trusting it.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Image*, GpuImage> images;
    std::unordered_map<const Texture*, GpuCube> cubes;
    std::unordered_map<const Texture*, GpuTarget> targets;
    long frame = 0;

    // GL ignores the name 0 in these deletes, so objects that were never made need no test. The
    // fences are already gone by now: ~GlRenderBackend deletes them first.
    ~Impl() {
        for (auto& [k, p] : programs) glDeleteProgram(p.id);
        for (auto& [k, m] : meshes) DeleteMesh(m);
        for (auto& [k, t] : images) glDeleteTextures(1, &t.id);
        for (auto& [k, c] : cubes) glDeleteTextures(1, &c.id);
        for (auto& [k, t] : targets) DeleteTarget(t);
        scene.Release();
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        GLuint texs[] = {whiteTex, blackCube};
        glDeleteTextures(2, texs);
        GLuint vaos[] = {emptyVao, overlayVao};
        glDeleteVertexArrays(2, vaos);
        GLuint bufs[] = {overlayVbo, overlayIbo};
        glDeleteBuffers(2, bufs);
    }

    static void DeleteTarget(GpuTarget& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t.fbo = t.color = t.depth = 0;
    }

    // Finds or makes the target behind a camera texture; a new size, or another texture at the
    // same address, rebuilds it. Building leaves the new frame buffer bound, so callers must bind
    // theirs afterwards: DrawCamera binds its choice later, FlatTexture puts the old one back.
    GpuTarget& TargetFor(const std::shared_ptr<Texture>& tex) {
        GpuTarget& t = targets[tex.get()];
        if (t.owner.lock() != tex || t.width != tex->width() || t.height != tex->height()) {
            DeleteTarget(t);
            t = {};
            t.owner = tex;
            t.width = tex->width();
            t.height = tex->height();
            glGenTextures(1, &t.color);
            glBindTexture(GL_TEXTURE_2D, t.color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // No mipmap filter here: the texture has only its top level, and asking for smaller
            // ones would make it incomplete.
            SetSampling(GL_TEXTURE_2D, true, false, false);
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
            glGenFramebuffers(1, &t.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                Log::Error("renderer: a camera's render target is incomplete");
            // Black until a camera draws into it.
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        return t;
    }

    static void DeleteMesh(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m.vao = m.vbo = m.ibo = 0;
    }

    // Works for any cache whose entries have a weak owner. The GL objects are freed before the
    // entry that holds their names is erased, and the walk goes on from the iterator erase
    // returns, since the old one is no longer usable.
    template <class Map, class Free>
    static void EraseExpired(Map& map, Free free) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.owner.expired()) {
                free(it->second);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Drops GL objects whose mesh or picture is gone.
    void CollectGarbage() {
        EraseExpired(meshes, [](GpuMesh& m) { DeleteMesh(m); });
        EraseExpired(images, [](GpuImage& t) { glDeleteTextures(1, &t.id); });
        EraseExpired(cubes, [](GpuCube& c) { glDeleteTextures(1, &c.id); });
        EraseExpired(targets, [](GpuTarget& t) { DeleteTarget(t); });
    }

    // Returns the buffers for an item's mesh, uploading on first use or after a version change.
    // The reference holds until CollectGarbage erases the entry, which happens in BeginFrame and
    // so not in the middle of a camera.
    GpuMesh& MeshFor(const DrawItem& item) {
        GpuMesh& g = meshes[item.mesh];
        std::shared_ptr<Mesh> owner = g.owner.lock();
        if (owner.get() != item.mesh) {
            // A new mesh, or a new one at a dead one's address.
            DeleteMesh(g);
            g = {};
            g.owner = item.meshRef;
        }
        if (!g.vao || g.version != item.mesh->version()) Upload(g, *item.mesh);
        return g;
    }

    void Upload(GpuMesh& g, const Mesh& mesh) {
        const MeshData& d = mesh.data();
        // Colours count only when there is one per position. A vertex then has 12 floats (48
        // bytes): position at byte 0, normal at 12, uv at 24, colour at 32. Without colours it
        // ends after the uv, at 8 floats or 32 bytes.
        const bool colored = !d.colors.empty() && d.colors.size() == d.positions.size();
        const size_t floats = colored ? 12 : 8;
        std::vector<float> interleaved;
        interleaved.reserve(d.positions.size() * floats);
        for (size_t i = 0; i < d.positions.size(); ++i) {
            const Vector3& p = d.positions[i];
            // Where normals or uvs are fewer than positions, the rest get straight up and 0, 0
            // instead of a read past the end.
            const Vector3 n = i < d.normals.size() ? d.normals[i] : Vector3::Up();
            const Vector2 uv = i < d.uvs.size() ? d.uvs[i] : Vector2{};
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
            if (colored)
                interleaved.insert(interleaved.end(), {d.colors[i].r, d.colors[i].g, d.colors[i].b, d.colors[i].a});
        }
        // Names are made once; a later version of the mesh refills the same buffers.
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                     GL_STATIC_DRAW);
        // The index buffer binding is stored in the vertex array. So g.vao must be bound here, and
        // it is unbound below before anyone else binds an index buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(floats * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        // Without colours the attribute is off and reads the white set once in Init.
        if (colored) {
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        } else {
            // Needed on a second upload: the vertex array would still have the attribute on from a
            // version with colours.
            glDisableVertexAttribArray(3);
        }
        glBindVertexArray(0);
        g.count = static_cast<GLsizei>(d.indices.size());
        g.version = mesh.version();
    }

    // Acts on the texture bound to target. Pass mipmaps only if the smaller levels exist, or GL
    // treats the texture as incomplete; without linear the flag has no effect.
    static void SetSampling(GLenum target, bool linear, bool repeat, bool mipmaps) {
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                        linear ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
        if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
    }

    // glTexImage2D reads width * height * 4 bytes whatever the array holds, so a 256 x 256 picture
    // must have 262144. Multiplying as size_t keeps large sizes from overflowing int.
    static bool ImageValid(const Image& img) {
        return img.width > 0 && img.height > 0 &&
               img.pixels.size() >= static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4;
    }

    // Returns the GL texture of a picture, or white for a null or invalid one. A changed version
    // triggers a new upload, so whoever edits the pixels must raise it. An upload binds the
    // texture on the active unit, and mipmaps is looked at only then.
    GLuint ImageTexture(const std::shared_ptr<Image>& img, bool mipmaps) {
        if (!img || !ImageValid(*img)) return whiteTex;
        GpuImage& g = images[img.get()];
        if (g.owner.lock() != img) {
            if (g.id) glDeleteTextures(1, &g.id);
            g = {};
            g.owner = img;
        }
        if (!g.id || g.version != img->version) {
            if (!g.id) glGenTextures(1, &g.id);
            glBindTexture(GL_TEXTURE_2D, g.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width, img->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         img->pixels.data());
            // Nearest filtering reads just the top level, so no smaller ones are made for it.
            bool mips = mipmaps && img->filterLinear;
            if (mips) glGenerateMipmap(GL_TEXTURE_2D);
            SetSampling(GL_TEXTURE_2D, img->filterLinear, img->repeat, mips);
            g.version = img->version;
        }
        return g.id;
    }

    // Returns blackCube unless all six faces are valid and as large as face 0, since GL needs
    // equal faces. The loop starts with face 0 and leaves at once if it is null, so the later
    // comparisons can read faces[0].
    GLuint CubeTexture(const std::shared_ptr<Texture>& tex) {
        if (!tex || tex->kind() != Texture::Kind::Cube) return blackCube;
        const auto& faces = tex->faces();
        for (const auto& f : faces)
            if (!f || !ImageValid(*f) || f->width != faces[0]->width || f->height != faces[0]->height) return blackCube;
        GpuCube& g = cubes[tex.get()];
        if (g.owner.lock() != tex) {
            if (g.id) glDeleteTextures(1, &g.id);
            g = {};
            g.owner = tex;
        }
        // One changed face is enough to upload all six again, after which the mipmaps are rebuilt
        // for the whole cube.
        bool stale = !g.id;
        for (int i = 0; i < 6; ++i)
            stale = stale || g.versions[static_cast<size_t>(i)] != faces[static_cast<size_t>(i)]->version;
        if (stale) {
            if (!g.id) glGenTextures(1, &g.id);
            glBindTexture(GL_TEXTURE_CUBE_MAP, g.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            for (int i = 0; i < 6; ++i) {
                const Image& f = *faces[static_cast<size_t>(i)];
                // GL numbers the faces in a row as +x, -x, +y, -y, +z, -z, so faces() must hold
                // them in that order.
                glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, GL_RGBA8, f.width, f.height, 0,
                             GL_RGBA, GL_UNSIGNED_BYTE, f.pixels.data());
                g.versions[static_cast<size_t>(i)] = f.version;
            }
            glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
            SetSampling(GL_TEXTURE_CUBE_MAP, true, false, true);
        }
        return g.id;
    }

    // Returns 0 when the slot holds no 2D texture, which callers use to switch the feature off. An
    // invalid picture comes back as whiteTex and so counts as present. A camera's target shows
    // what was last drawn into it, or black.
    GLuint FlatTexture(const TextureSlot* slot) {
        if (!slot || !slot->texture) return 0;
        if (slot->texture->kind() == Texture::Kind::Target) {
            GLuint fbo = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, reinterpret_cast<GLint*>(&fbo));
            GLuint id = TargetFor(slot->texture).color;
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);  // making a target must not change where we draw
            return id;
        }
        if (slot->texture->kind() != Texture::Kind::Flat) return 0;
        return ImageTexture(slot->texture->image(), true);
    }

    // Builds the off-screen view again only when size or sample count changes. Samples are capped
    // at the driver's limit, so 8 becomes 4 where the limit is 4, and 1 is treated as 0, which
    // means no multisampling.
    void EnsureSceneTarget(int w, int h, int samples) {
        samples = std::min(samples, maxSamples);
        if (samples == 1) samples = 0;
        if (scene.fbo && scene.width == w && scene.height == h && scene.samples == samples) return;
        scene.Release();
        scene.width = w;
        scene.height = h;
        scene.samples = samples;
        glGenFramebuffers(1, &scene.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
        glGenRenderbuffers(1, &scene.color);
        glBindRenderbuffer(GL_RENDERBUFFER, scene.color);
        // Renderbuffers are enough because the view is only copied out by blits and not sampled by
        // a shader. Zero samples gives ordinary storage. Colour and depth must use the same count,
        // or the frame buffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene.color);
        glGenRenderbuffers(1, &scene.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, scene.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, scene.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("renderer: the 3D view's frame buffer is incomplete");
        // GL cannot resolve samples and scale in one blit, so the samples are first resolved into
        // this plain buffer of the same size and ComposeScene scales from there.
        if (samples > 0) {
            glGenFramebuffers(1, &scene.resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, scene.resolveFbo);
            glGenRenderbuffers(1, &scene.resolveColor);
            glBindRenderbuffer(GL_RENDERBUFFER, scene.resolveColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene.resolveColor);
        }
    }

    // One depth texture is kept for all views and gets new storage when the preset's size changes.
    // A rebuild leaves shadowFbo and the texture bound; DrawCamera binds what it needs afterwards.
    void EnsureShadowMap(int size) {
        if (shadowTex && shadowSize == size) return;
        if (!shadowTex) {
            glGenTextures(1, &shadowTex);
            glGenFramebuffers(1, &shadowFbo);
        }
        shadowSize = size;
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a lookup answers whether the given depth is at or before the stored
        // one. Linear filtering then blends the answers of neighbouring texels, which softens the
        // shadow's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // There is no colour attachment, so colour drawing and reading are switched off; otherwise
        // a depth-only frame buffer can count as incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }

    // A light-space box around what the camera looks at, snapped to whole shadow texels so the
    // shadows do not crawl as the camera moves.
    static Matrix4x4 ShadowMatrix(const CameraView& v, int size) {
        const float radius = kShadowRadius;
        Vector3 dir = v.sunDirection.Normalized();
        // LookRotation needs an up vector that is not parallel to the direction, so forward takes
        // over when the sun is almost straight overhead.
        Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
        Matrix4x4 rot = FlipZ() * Matrix4x4::TRS({}, Quaternion::LookRotation(dir, up), Vector3::One()).Inverse();
        Vector3 focus = v.position + v.forward * kShadowFocusAhead;
        Vector3 f = rot.MultiplyPoint(focus);
        // rot has no translation, so the texel grid stays fixed in the world while the sun does
        // not turn. With a radius of 40 and a 2048 map a texel would be 80 / 2048 = 0.039, and x =
        // 1.0 would snap down to 25 texels, 0.977.
        float texel = 2 * radius / static_cast<float>(size);
        f.x = std::floor(f.x / texel) * texel;
        f.y = std::floor(f.y / texel) * texel;
        // After FlipZ the distance along the light is -z, so the box reaches 150 units before and
        // behind the focus. Casters further towards the sun are cut off and throw no shadow.
        Matrix4x4 proj =
            Matrix4x4::Ortho(f.x - radius, f.x + radius, f.y - radius, f.y + radius, -f.z - 150.0f, -f.z + 150.0f);
        return proj * rot;
    }

    // Sends what stays the same for a whole camera; p must be in use. Programs keep their own
    // uniform values, so DrawCamera calls this once for each program a camera uses. Without a sun
    // the colour is black, and the downward direction is merely a valid unit vector.
    void SetSceneUniforms(Program& p, const CameraView& v, const Matrix4x4& viewProj, const Matrix4x4& lightViewProj,
                          bool shadows) {
        p.Mat4("uViewProj", viewProj);
        p.Mat4("uLightViewProj", lightViewProj);
        p.Vec3("uCameraPos", v.position);
        p.Rgb("uAmbient", RenderSettings::ambientLight);
        p.Rgb("uSkyTop", RenderSettings::skyTopColor);
        p.Rgb("uSkyHorizon", RenderSettings::skyHorizonColor);
        p.Rgb("uGround", RenderSettings::groundColor);
        p.Vec3("uSunDir", v.hasSun ? v.sunDirection : Vector3{0, -1, 0});
        p.Rgb("uSunColor", v.hasSun ? v.sunColor : Color::Black(), v.hasSun ? v.sunIntensity : 0.0f);
        int fogMode = 0;
        // 0 means no fog, so the enum's values are shifted up by one.
        if (RenderSettings::fog) fogMode = 1 + static_cast<int>(RenderSettings::fogMode);
        p.Int("uFogMode", fogMode);
        p.Rgb("uFogColor", RenderSettings::fogColor);
        glUniform3f(p.Loc("uFogParams"), RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                    RenderSettings::fogEndDistance);
        // The width of one shadow texel in texture coordinates, 1/2048 for a 2048 map. The max
        // keeps a size of 0 from dividing by zero.
        if (shadows) p.Float("uShadowTexel", 1.0f / static_cast<float>(std::max(shadowSize, 1)));
    }

    // Sends the lights picked for one object. item.lights holds indices into v.pointLights, so
    // item and view must belong together. Lights beyond kShaderMaxPointLights are dropped, and
    // with no lights only the count is sent.
    static void SetObjectLights(Program& p, const CameraView& v, const DrawItem& item) {
        int count = std::min(item.lightCount, kShaderMaxPointLights);
        p.Int("uPointCount", count);
        if (count == 0) return;
        std::array<float, kShaderMaxPointLights * 4> pos{};
        std::array<float, kShaderMaxPointLights * 3> col{};
        for (int i = 0; i < count; ++i) {
            const PointLightData& l = v.pointLights[item.lights[static_cast<size_t>(i)]];
            // Four floats per light for position and range, three for colour times intensity:
            // light 2 starts at pos[8] and col[6]. Naming element [0] with a count fills the
            // shader's array from its start.
            auto i4 = static_cast<size_t>(i) * 4, i3 = static_cast<size_t>(i) * 3;
            pos[i4] = l.position.x;
            pos[i4 + 1] = l.position.y;
            pos[i4 + 2] = l.position.z;
            pos[i4 + 3] = l.range;
            col[i3] = l.color.r * l.intensity;
            col[i3 + 1] = l.color.g * l.intensity;
            col[i3 + 2] = l.color.b * l.intensity;
        }
        glUniform4fv(p.Loc("uPointPos[0]"), count, pos.data());
        glUniform3fv(p.Loc("uPointColor[0]"), count, col.data());
    }

    // Sends one material's values and binds its textures; p must be in use and be the program for
    // m.shader. Where a texture is missing, white is bound and the matching uHas flag is 0. Only
    // the properties of the material's own shader kind are sent after the shared ones.
    void SetMaterialUniforms(Program& p, const Material& m) {
        p.Rgba("uColor", m.color());
        p.Float("uDoubleSided", m.doubleSided ? 1.0f : 0.0f);
        const TextureSlot* main = m.FindTexture("_MainTex");
        GLuint mainTex = FlatTexture(main);
        glActiveTexture(GL_TEXTURE0 + kUnitMain);
        glBindTexture(GL_TEXTURE_2D, mainTex ? mainTex : whiteTex);
        p.Float("uHasMainTex", mainTex ? 1.0f : 0.0f);
        // Without a slot, scale 1 and offset 0 leave the uvs as they are.
        Vector2 sc = main ? main->scale : Vector2{1, 1};
        Vector2 off = main ? main->offset : Vector2{0, 0};
        glUniform4f(p.Loc("uMainST"), sc.x, sc.y, off.x, off.y);
        switch (m.shader) {
            case ShaderKind::CarPaint: {
                p.Float("uRefIntensity", m.GetFloat("_RefIntensity"));
                p.Float("uEnvTimer", m.GetFloat("_EnvTimer"));
                std::shared_ptr<Texture> cube = m.GetTexture("_Cube");
                GLuint cubeTex = CubeTexture(cube);
                glActiveTexture(GL_TEXTURE0 + kUnitCube);
                glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTex);
                // CubeTexture hands back blackCube for anything unusable, so comparing names tells
                // whether there is a real cube to reflect.
                p.Float("uHasCube", cubeTex != blackCube ? 1.0f : 0.0f);
                GLuint side = FlatTexture(m.FindTexture("_EnvSide"));
                GLuint top = FlatTexture(m.FindTexture("_EnvTop"));
                glActiveTexture(GL_TEXTURE0 + kUnitEnvSide);
                glBindTexture(GL_TEXTURE_2D, side ? side : whiteTex);
                glActiveTexture(GL_TEXTURE0 + kUnitEnvTop);
                glBindTexture(GL_TEXTURE_2D, top ? top : whiteTex);
                p.Float("uHasEnvSide", side ? 1.0f : 0.0f);
                p.Float("uHasEnvTop", top ? 1.0f : 0.0f);
                break;
            }
            case ShaderKind::Rim:
                p.Float("uReflection", m.GetFloat("_Reflection"));
                p.Float("uFrezPow", m.GetFloat("_FrezPow"));
                break;
            case ShaderKind::Lit: {
                p.Float("uGlossiness", m.GetFloat("_Glossiness"));
                // An emission that was not set is sent as black, whatever GetColor would return
                // for it.
                p.Rgb("uEmission", m.HasColor("_Emission") ? m.GetColor("_Emission") : Color::Black());
                GLuint mirror = FlatTexture(m.FindTexture("_MirrorTex"));
                glActiveTexture(GL_TEXTURE0 + kUnitMirror);
                glBindTexture(GL_TEXTURE_2D, mirror ? mirror : whiteTex);
                p.Float("uHasMirrorTex", mirror ? 1.0f : 0.0f);
                p.Float("uMirror", m.GetFloat("_Mirror"));
                break;
            }
            case ShaderKind::Unlit:
                p.Rgb("uEmission", m.HasColor("_Emission") ? m.GetColor("_Emission") : Color::Black());
                break;
        }
        // Unit 0 is active again because later uploads, and the overlay's binds, go to whichever
        // unit is active.
        glActiveTexture(GL_TEXTURE0);
    }

    // The off-screen 3D view resolved and scaled into the canvas rectangle, black bars around it.
    void ComposeScene() {
        // The scissor must be off on entry, since it limits clears and blits as well; DrawOverlay
        // sees to that.
        GLuint source = scene.fbo;
        if (scene.samples > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.resolveFbo);
            // Resolving needs the same rectangle on both sides, so this copy does not scale.
            glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, scene.width, scene.height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            source = scene.resolveFbo;
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, drawableW, drawableH);
        // The whole window is cleared, not just the canvas, so nothing from an earlier frame stays
        // visible in the bars.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        // Filtering only when sizes differ: 960 x 540 is smoothed up to 1280 x 720, while an equal
        // size is copied pixel for pixel.
        bool scaled = scene.width != canvasW || scene.height != canvasH;
        glBlitFramebuffer(0, 0, scene.width, scene.height, canvasX, canvasY, canvasX + canvasW, canvasY + canvasH,
                          GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    }

    // At the far plane, behind everything drawn so far.
    void DrawSky(const CameraView& v, const Matrix4x4& viewProj) {
        Program& sky = Prog("sky");
        glUseProgram(sky.id);
        sky.Mat4("uInvViewProj", viewProj.Inverse());
        sky.Vec3("uCameraPos", v.position);
        sky.Rgb("uSkyTop", RenderSettings::skyTopColor);
        sky.Rgb("uSkyHorizon", RenderSettings::skyHorizonColor);
        sky.Rgb("uGround", RenderSettings::groundColor);
        sky.Vec3("uSunDir", v.hasSun ? v.sunDirection : Vector3{0, -1, 0});
        // The sun is capped at 1.5 for the sky only: an intensity of 3 is sent here as 1.5, but to
        // the scene programs as 3.
        sky.Rgb("uSunColor", v.hasSun ? v.sunColor : Color::Black(), v.hasSun ? std::min(v.sunIntensity, 1.5f) : 0.0f);
        sky.Int("uFogMode", RenderSettings::fog ? 1 : 0);
        sky.Rgb("uFogColor", RenderSettings::fogColor);
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal lets a sky at depth 1 pass where the buffer still has its cleared value,
        // and fail where something nearer was drawn. GL_LESS would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        // There is no vertex buffer: the vertex shader has to produce the three corners itself.
        // Core-profile GL still demands a bound vertex array.
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    // These names must match the programs in the shader sources, or Prog logs an error. Unlit has
    // no shadow variant, so it ignores the flag. The last return covers values outside the enum.
    static const char* ProgramName(ShaderKind k, bool shadows) {
        switch (k) {
            case ShaderKind::CarPaint:
                return shadows ? "scene.carpaint.shadows" : "scene.carpaint";
            case ShaderKind::Rim:
                return shadows ? "scene.rim.shadows" : "scene.rim";
            case ShaderKind::Lit:
                return shadows ? "scene.lit.shadows" : "scene.lit";
            case ShaderKind::Unlit:
                return "scene.unlit";
        }
        return "scene.lit";
    }
};

GlRenderBackend::GlRenderBackend() : impl_(std::make_unique<Impl>()) {}
// The fences go first; impl_ and the GL objects it owns follow when this body ends.
GlRenderBackend::~GlRenderBackend() {
    for (GLsync& f : impl_->fences)
        if (f) glDeleteSync(f);
}

// Turns false once the queued programs have been built or have failed, since both take a name off
// the queue.
bool GlRenderBackend::ProgramsPending() const { return !impl_->unbuilt.empty(); }

// Makes the objects that last as long as the backend; call it with a current context before any
// drawing. It fails only when the overlay program does not build. Scene programs that fail later
// are logged by Prog instead.
bool GlRenderBackend::Init(ShaderDialect dialect, std::string& error) {
    Impl& s = *impl_;
    s.dialect = dialect;
    // Only the overlay's program is built before the first frame (a logo is all it draws); the others
    // are built one a frame behind it, or at once when something needs one sooner.
    for (const ShaderSource& src : AllShaderSources(dialect))
        if (src.stage == ShaderStage::Vertex && src.program != "overlay" &&
            std::find(s.unbuilt.begin(), s.unbuilt.end(), src.program) == s.unbuilt.end())
            s.unbuilt.push_back(src.program);
    if (!s.Build("overlay", error)) return false;
    glUseProgram(0);
    glVertexAttrib4f(3, 1, 1, 1, 1);  // the vertex colour of meshes without colours
    glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    // A failed query leaves depthBits at 0 or an error behind. Either way the 3D view goes
    // off-screen, where it has a depth buffer of its own.
    s.defaultHasDepth = depthBits >= 16 && glGetError() == GL_NO_ERROR;

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.whiteTex);
    glBindTexture(GL_TEXTURE_2D, s.whiteTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    Impl::SetSampling(GL_TEXTURE_2D, false, true, false);
    const uint8_t black[4] = {0, 0, 0, 255};
    glGenTextures(1, &s.blackCube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, s.blackCube);
    for (int i = 0; i < 6; ++i)
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, GL_RGBA8, 1, 1, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, black);
    Impl::SetSampling(GL_TEXTURE_CUBE_MAP, false, false, false);

    glGenVertexArrays(1, &s.emptyVao);
    glGenVertexArrays(1, &s.overlayVao);
    glGenBuffers(1, &s.overlayVbo);
    glGenBuffers(1, &s.overlayIbo);
    // The vertex array remembers the index buffer, the layout of Vertex2D and the buffer it is
    // read from. Later frames only bind it and refill the two buffers.
    glBindVertexArray(s.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlayIbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    return true;
}

// Takes the window's size and the canvas rectangle in it. Sizes are kept at 1 or more, because a
// minimised window can report 0 and a frame buffer of that size would be incomplete.
void GlRenderBackend::SetTarget(int dw, int dh, int cx, int cy, int cw, int ch) {
    Impl& s = *impl_;
    s.drawableW = std::max(dw, 1);
    s.drawableH = std::max(dh, 1);
    s.canvasX = cx;
    s.canvasY = cy;
    s.canvasW = std::max(cw, 1);
    s.canvasH = std::max(ch, 1);
}

// Reports the canvas, not the 3D target, which may be smaller when the preset scales the
// resolution.
void GlRenderBackend::FrameSize(int& w, int& h) const {
    w = impl_->canvasW;
    h = impl_->canvasH;
}

// Must run before DrawCamera, which reads the target, offset and size chosen here.
void GlRenderBackend::BeginFrame() {
    Impl& s = *impl_;
    current_ = {};
    // The caches are walked only every 120th frame, at a point where no reference into them is
    // held.
    if (++s.frame % 120 == 0) s.CollectGarbage();
    s.BuildNextProgram();
    const QualityPreset& q = QualitySettings::Current();
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(s.canvasW) * q.resolutionScale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(s.canvasH) * q.resolutionScale)));
    // A 1280 x 720 canvas at scale 0.75 gives 960 x 540 and goes off-screen; so does full scale
    // with 4 samples. At full scale with 0 or 1 sample the window is used, if it has depth.
    s.direct = s.defaultHasDepth && w == s.canvasW && h == s.canvasH && std::min(q.antiAliasing, s.maxSamples) <= 1;
    // Clears obey the scissor and the depth mask, and DrawCamera leaves the scissor on. Without
    // these two lines the clear below could miss part of the target.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    if (s.direct) {
        // Gives back the off-screen buffers after a change to a preset that does not need them.
        s.scene.Release();
        s.target = 0;
        s.originX = s.canvasX;
        s.originY = s.canvasY;
        s.targetW = s.canvasW;
        s.targetH = s.canvasH;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, s.drawableW, s.drawableH);
    } else {
        s.EnsureSceneTarget(w, h, q.antiAliasing);
        s.target = s.scene.fbo;
        s.originX = s.originY = 0;
        s.targetW = w;
        s.targetH = h;
        glBindFramebuffer(GL_FRAMEBUFFER, s.scene.fbo);
        glViewport(0, 0, w, h);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one view: shadow map, clear, opaque items, sky, then transparent ones. The shadow pass
// uses its own frame buffer and viewport, so the camera's are bound only after it. A camera whose
// target is sampled by another has to be drawn before it if the other is to show this frame's
// picture.
void GlRenderBackend::DrawCamera(const CameraView& v) {
    Impl& s = *impl_;
    const QualityPreset& q = QualitySettings::Current();
    Matrix4x4 viewProj = v.projection * v.view;

    // Shadow map from the sun first, for the highest preset.
    bool shadows = q.shadows && v.hasSun && v.sunShadows && q.shadowMapSize > 0 && !v.shadowCasters.empty();
    Matrix4x4 lightViewProj;
    if (shadows) {
        s.EnsureShadowMap(q.shadowMapSize);
        lightViewProj = Impl::ShadowMatrix(v, s.shadowSize);
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
        glViewport(0, 0, s.shadowSize, s.shadowSize);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);  // thin shapes (roofs, panels) must cast from both sides
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths slightly away from the light. Otherwise rounding would make lit
        // surfaces fall into their own shadow in stripes.
        glPolygonOffset(1.5f, 2.0f);
        Program& sp = s.Prog("shadow");
        glUseProgram(sp.id);
        sp.Mat4("uLightViewProj", lightViewProj);
        for (const DrawItem& item : v.shadowCasters) {
            GpuMesh& g = s.MeshFor(item);
            sp.Mat4("uModel", item.model);
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
            // Shadow draws count as draw calls, but their triangles are not added to the total.
            ++current_.drawCalls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        ++current_.shadowPasses;
    }

    GLuint fbo = s.target;
    int ox = s.originX, oy = s.originY, tw = s.targetW, th = s.targetH;
    if (v.target) {
        // This may build the target and change the bound frame buffer, which is why the bind comes
        // after it.
        GpuTarget& t = s.TargetFor(v.target);
        fbo = t.fbo;
        ox = oy = 0;
        tw = t.width;
        th = t.height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // viewport holds x, y, width and height as fractions, from the bottom left. On a target 1280
    // wide, 0.5, 0, 0.5, 1 starts at pixel 640 and is 640 wide. Width and height stay at least one
    // pixel.
    int vx = ox + static_cast<int>(v.viewport[0] * static_cast<float>(tw));
    int vy = oy + static_cast<int>(v.viewport[1] * static_cast<float>(th));
    int vw = std::max(1, static_cast<int>(v.viewport[2] * static_cast<float>(tw)));
    int vh = std::max(1, static_cast<int>(v.viewport[3] * static_cast<float>(th)));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor is what confines the clears below to this
    // camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    switch (v.clear) {
        case CameraClear::SolidColor:
            glClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);  // the sky fills what the opaque pass leaves empty
            break;
        case CameraClear::DepthOnly:
            // Colours already in the target stay, so this camera's objects appear on top of them.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }

    if (shadows) {
        // The shadow map stays on its own unit for the whole view, out of the way of the
        // materials' textures. Unit 0 is made active again for the binds that follow.
        glActiveTexture(GL_TEXTURE0 + kUnitShadow);
        glBindTexture(GL_TEXTURE_2D, s.shadowTex);
        glActiveTexture(GL_TEXTURE0);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // the game's meshes wind clockwise seen from the front

    // These remember what is set, so repeated work can be skipped. prepared lives for one call
    // only, because the next camera has other matrices and must send its scene uniforms again.
    Program* bound = nullptr;
    const Material* lastMaterial = nullptr;
    std::unordered_map<Program*, bool> prepared;
    // Draws the items in list order, so sorting them is up to the caller; for alpha-blended items
    // that order shows in the picture. Each item picks its program, then sends material, lights
    // and matrices as needed.
    auto drawList = [&](const std::vector<DrawItem>& items, bool transparent) {
        for (const DrawItem& item : items) {
            const Material& m = *item.material;
            // An item that takes no shadows gets the plain program even when a shadow map exists.
            // The flag is part of the program's name, so scene uniforms sent once per program fit
            // all its items.
            bool useShadows = shadows && item.receiveShadows && m.shader != ShaderKind::Unlit;
            Program& p = s.Prog(Impl::ProgramName(m.shader, useShadows));
            if (&p != bound) {
                glUseProgram(p.id);
                bound = &p;
                // Material values belong to the program they were sent to, so the same material
                // must be sent again after a switch.
                lastMaterial = nullptr;
                if (!prepared[&p]) {
                    s.SetSceneUniforms(p, v, viewProj, lightViewProj, useShadows);
                    glUniform4f(p.Loc("uViewRect"), static_cast<float>(vx), static_cast<float>(vy),
                                static_cast<float>(vw), static_cast<float>(vh));
                    prepared[&p] = true;
                }
            }
            // Runs of one material (floor tiles, a car's panels) set its properties once.
            if (&m != lastMaterial) s.SetMaterialUniforms(p, m);
            lastMaterial = &m;
            if (m.shader != ShaderKind::Unlit) Impl::SetObjectLights(p, v, item);
            if (transparent) {
                // Alpha has its own factors so that coverage adds up properly: 0.5 over an opaque
                // 1 gives 0.5 + 1 * 0.5 = 1. With the colour factors it would be 0.25 + 0.5 =
                // 0.75, and an opaque target would turn partly transparent.
                glEnable(GL_BLEND);
                if (m.blend == BlendMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Transparent items are tested against depth but do not write it, so a pane of
                // glass does not hide a transparent item behind it that is drawn later.
                glDepthMask(GL_FALSE);
            }
            // Culling is set for each item, as the one before may have left it either way.
            if (m.doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                // A mirrored object turns its triangles around.
                glFrontFace(Mirrors(item.model) ? GL_CCW : GL_CW);
            }
            p.Mat4("uModel", item.model);
            // Uneven scaling would tilt normals sent through the model matrix, so they get their
            // own. n3 lists its upper 3 x 3 part column by column, the order GL reads when
            // transposing is off.
            Matrix4x4 nm = NormalMatrix(item.model);
            float n3[9] = {nm.At(0, 0), nm.At(1, 0), nm.At(2, 0), nm.At(0, 1), nm.At(1, 1),
                           nm.At(2, 1), nm.At(0, 2), nm.At(1, 2), nm.At(2, 2)};
            glUniformMatrix3fv(p.Loc("uNormalMatrix"), 1, GL_FALSE, n3);
            GpuMesh& g = s.MeshFor(item);
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
            ++current_.drawCalls;
            // Three indices make a triangle: 36 count as 12.
            current_.triangles += g.count / 3;
        }
    };
    glDisable(GL_BLEND);
    drawList(v.opaque, false);
    if (v.clear == CameraClear::Skybox) {
        // Coming after the opaque items, the sky is drawn only where they left gaps; coming before
        // the transparent ones, it shows through them. It switches programs, so bound is cleared.
        // prepared stays, because programs keep their uniforms.
        s.DrawSky(v, viewProj);
        ++current_.drawCalls;
        bound = nullptr;
        lastMaterial = nullptr;
    }
    drawList(v.transparent, true);
    // If depth writing stayed off after the transparent items, the next camera's depth clear would
    // have no effect unless it was switched on again first.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Finishes the picture: an off-screen 3D view is copied to the window, then the 2D list goes over
// it. It must follow the last camera and is needed even with an empty list, because the copy
// happens here.
void GlRenderBackend::DrawOverlay(const DrawList2D& list) {
    Impl& s = *impl_;
    glDisable(GL_SCISSOR_TEST);
    if (!s.direct) s.ComposeScene();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    if (list.Indices().empty()) {
        // With no overlay on screen the kept picture is given up, so the next list starts afresh.
        s.overlayCache.Forget();
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    Program& p = s.Prog("overlay");
    glUseProgram(p.id);
    p.Vec2("uCanvasSize", kCanvasWidth, kCanvasHeight);
    glBindVertexArray(s.overlayVao);
    glActiveTexture(GL_TEXTURE0);
    // With keeping switched off the list is drawn every frame. Otherwise the cache chooses between
    // drawing, drawing and keeping, and using what it kept.
    const GlOverlayCache::Use use =
        s.keepOverlay ? s.overlayCache.Next(list, s.canvasW, s.canvasH) : GlOverlayCache::Use::Draw;
    // The overlay uses the canvas at its full pixel size even when the 3D view is rendered
    // smaller, so text stays sharp.
    glViewport(s.canvasX, s.canvasY, s.canvasW, s.canvasH);
    if (use == GlOverlayCache::Use::FromTexture) {
        DrawKeptOverlay();
    } else {
        DrawOverlayList(list);
        if (use == GlOverlayCache::Use::DrawAndKeep) {
            // The list is drawn a second time, for the cache. That frame costs about double; later
            // ones that can use the kept picture need only a few quads.
            s.overlayCache.BeginKeep();
            DrawOverlayList(list);
            s.overlayCache.Kept();
        }
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}

// Into whatever frame buffer and viewport are bound, with the overlay program in use.
void GlRenderBackend::DrawOverlayList(const DrawList2D& list) {
    Impl& s = *impl_;
    Program& p = s.Prog("overlay");
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // overlayVao must be bound by the caller, as it is what records the index buffer. glBufferData
    // replaces the whole contents, so the driver need not wait for draws that still read the
    // previous ones.
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(Vertex2D)),
                 list.Vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlayIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Indices().size() * sizeof(uint32_t)),
                 list.Indices().data(), GL_STREAM_DRAW);
    // Later batches must cover earlier ones, so the order is kept. uMode is 0 for plain colour, 1
    // for a texture and 2 for a texture's alpha tinted by the colour.
    for (const DrawBatch2D& b : list.Batches()) {
        if (b.indexCount == 0) continue;
        int mode = 0;
        if (b.texture) {
            glBindTexture(GL_TEXTURE_2D, s.ImageTexture(b.texture, false));
            mode = b.alphaTexture ? 2 : 1;
        }
        p.Int("uMode", mode);
        // The last argument is a byte offset into the index buffer: a firstIndex of 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++current_.drawCalls;
        current_.triangles += b.indexCount / 3;
    }
}

// The kept overlay over the parts of the canvas it covers, its colours already weighted by coverage.
void GlRenderBackend::DrawKeptOverlay() {
    Impl& s = *impl_;
    DrawList2D quads;
    // Canvas y runs down while the texture's v runs up, so v is turned over: on a canvas 720 high,
    // y = 0 reads v = 1 and y = 180 reads v = 0.75. Each rectangle thus lands exactly where it was
    // kept from.
    for (const GlOverlayCache::Rect& r : s.overlayCache.Covered())
        quads.AddQuad({r.x0, r.y0}, {r.x1, r.y1}, Color::White(), nullptr,
                      {r.x0 / kCanvasWidth, 1 - r.y0 / kCanvasHeight}, {r.x1 / kCanvasWidth, 1 - r.y1 / kCanvasHeight});
    if (quads.Indices().empty()) return;
    // The kept colours were already multiplied by their alpha, so the source factor is one: white
    // at alpha 0.5 is stored as 0.5 and added as 0.5. Multiplying again would darken it to 0.25.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.Vertices().size() * sizeof(Vertex2D)),
                 quads.Vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlayIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.Indices().size() * sizeof(uint32_t)),
                 quads.Indices().data(), GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, s.overlayCache.Texture());
    // The quads were added without a texture, yet are drawn in textured mode from the cache's
    // picture. As they share one state, a single call draws them all without going through the
    // batches.
    s.Prog("overlay").Int("uMode", 1);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.Indices().size()), GL_UNSIGNED_INT, nullptr);
    ++current_.drawCalls;
    current_.triangles += static_cast<long>(quads.Indices().size() / 3);
    current_.overlayFromCache = true;
}

// The kept picture is dropped in both directions, so switching on again starts with a fresh draw
// and not an outdated picture.
void GlRenderBackend::SetKeepUnchangedOverlay(bool on) {
    impl_->keepOverlay = on;
    impl_->overlayCache.Forget();
}

// last_ keeps the numbers of the finished frame while current_ is filled for the next one. The
// texture count covers pictures and cubes, not the cameras' targets.
void GlRenderBackend::EndFrame() {
    current_.meshesCached = static_cast<int>(impl_->meshes.size());
    current_.texturesCached = static_cast<int>(impl_->images.size() + impl_->cubes.size());
    last_ = current_;
}

// Call it once after each swap. The slots are used in turn: frames 1 and 2 fill slots 0 and 1,
// then frame 3 waits for frame 1's fence and puts its own in slot 0.
void GlRenderBackend::FramePresented() {
    Impl& s = *impl_;
    GLsync& slot = s.fences[s.nextFence];
    if (slot) {
        // Waits for the frame presented kFramesInFlight frames ago; a second at most, so a lost
        // context cannot hang the game.
        glClientWaitSync(slot, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ull);
        // The fence is deleted even if the wait ran out of time, since its slot is needed for the
        // new one.
        glDeleteSync(slot);
    }
    // This fence signals when the GPU has finished the commands issued so far, the presented
    // frame's among them.
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    s.nextFence = (s.nextFence + 1) % Impl::kFramesInFlight;
}

// Copies the whole window, bars included. Call it after DrawOverlay, which is what brings an
// off-screen view to the window, and before the swap, after which the back buffer's contents are
// undefined. The read waits for the GPU, so it is slow. On a GL error it returns false without
// touching out's pixels.
bool GlRenderBackend::ReadFrame(Image& out) const {
    const Impl& s = *impl_;
    out.width = s.drawableW;
    out.height = s.drawableH;
    std::vector<uint8_t> raw(static_cast<size_t>(s.drawableW) * static_cast<size_t>(s.drawableH) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.drawableW, s.drawableH, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run bottom to top.
    out.pixels.resize(raw.size());
    // With 720 rows, output row 0 comes from raw row 719 and row 719 from raw row 0.
    const size_t row = static_cast<size_t>(s.drawableW) * 4;
    for (int y = 0; y < s.drawableH; ++y)
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(s.drawableH - 1 - y) * row), row,
                    out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;  // the frame is opaque
    // A raised version makes ImageTexture upload the new pixels if this picture is also drawn as a
    // texture.
    ++out.version;
    return true;
}

}  // namespace sl
