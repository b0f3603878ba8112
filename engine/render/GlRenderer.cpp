#include "engine/render/GlRenderer.h"

#include <cctype>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include "engine/platform/Gl.h"
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/DisplaySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CircleSoftMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The mesh shaders' bodies; WithFeatures puts the version and a material's features in
// front. A software renderer pays for every pixel, and runs both sides of a branch on a
// uniform: texturing, lighting and fog are compiled in only where a material has them, and
// light and fog are worked out at the vertices (the same on the flat faces of the course's
// boxes) and blended across.
const char* kMeshVsBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec2 uFog;
out vec2 vUv;
out vec3 vLight;
out vec3 vLightBack;
out float vFog;
vec3 Light(vec3 n) {
    float d = max(dot(n, -uLightDir), 0.0);
    // sky-lit from above, a little bounce from below: shapes stay readable in shade
    return uAmbient * (0.8 + 0.2 * n.y) + uLightColor * d;
}
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vUv = aUv * uUvST.xy + uUvST.zw;
    // The vertex's colour rides on the light (or stands for it unlit): no more to blend.
#ifdef LIT
    vec3 n = normalize(uNormalMat * aNormal);
    vLight = Light(n) * aColor;
#ifdef TWO_SIDED
    vLightBack = Light(-n) * aColor;
#endif
#else
    vLight = aColor;
#endif
#ifdef FOGGED
    vFog = clamp((length(w.xyz - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
#endif
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFsBody = R"(
in vec2 vUv;
in vec3 vLight;
in vec3 vLightBack;
in float vFog;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uEmission;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 c = uColor;
#ifdef TEXTURED
    vec4 t = texture(uTex, vUv);
    c *= t;
#endif
    vec3 rgb = c.rgb;
#if defined(LIT) && defined(TWO_SIDED)
    rgb *= gl_FrontFacing ? vLight : vLightBack;
#else
    rgb *= vLight;
#endif
#if defined(EMISSION_MAP) && defined(TEXTURED)
    rgb += uEmission * t.rgb;
#else
    rgb += uEmission;
#endif
#ifdef FOGGED
    rgb = mix(rgb, uFogColor, vFog);
#endif
    oColor = vec4(rgb, c.a);
}
)";

// What a material asks of the mesh shader, as bits: one program for each mix.
enum MeshFeature : int {
    kTextured = 1,
    kLit = 2,
    kFogged = 4,
    kTwoSided = 8,      // lit from either side
    kEmissionMap = 16,  // emission scaled by the texture
    kMeshVariants = 32
};
constexpr std::initializer_list<const char*> kMeshFeatureNames = {"TEXTURED", "LIT", "FOGGED",
                                                                  "TWO_SIDED", "EMISSION_MAP"};

// The version line, a #define for each feature bit that is set (names[i] for bit i), then
// the body.
std::string WithFeatures(const char* body, int features, std::initializer_list<const char*> names) {
    std::string src = platform::ShaderPrelude();
    int bit = 1;
    for (const char* name : names) {
        if (features & bit)
            src = src + "#define " + name + "\n";
        bit <<= 1;
    }
    return src + body;
}

const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // the far plane: behind everything drawn
}
)";

const char* kSkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCamPos);
    float y = dir.y;
    vec3 c = y > 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.6))
                     : mix(uHorizon, uBottom, pow(clamp(-y, 0.0, 1.0), 0.5));
    oColor = vec4(c, 1.0);
}
)";

// Sprites: particles, labels and UI: texture × colour, or distance-field text. As with
// meshes, the features a batch uses are compiled in.
const char* kSpriteVsBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// For text, the glyph's edge lies where the sampled distance is 0.5, and fwidth widens the soft
// step to suit the size on screen. An outline moves a second edge outward: with uOutline 0.2 it
// starts near 0.3. The mask is a circle in framebuffer pixels (centre in xy, radius in z, soft
// border width in w); mode 1 hides what is inside it and the other mode keeps only that. Nearly
// clear pixels are discarded before blending.
const char* kSpriteFsBody = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uOutlineColor;
uniform float uOutline;
uniform int uMaskMode;
uniform vec4 uMask;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 oColor;
void main() {
    vec4 c;
#ifdef TEXT
    float d = texture(uTex, vUv).r;
    float w = clamp(fwidth(d) * 0.7, 0.004, 0.25);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
#ifdef OUTLINE
    float o = smoothstep(0.5 - uOutline - w, 0.5 - uOutline + w, d);
    vec3 rgb = mix(uOutlineColor.rgb, vColor.rgb, fill);
    c = vec4(rgb, mix(uOutlineColor.a * o, 1.0, fill) * vColor.a);
#else
    c = vec4(vColor.rgb, vColor.a * fill);
#endif
#else
    c = vColor * texture(uTex, vUv);
#endif
#ifdef MASKED
    float dist = length(gl_FragCoord.xy - uMask.xy);
    float inside = 1.0 - smoothstep(uMask.z - uMask.w, uMask.z, dist);
    c.a *= (uMaskMode == 1) ? (1.0 - inside) : inside;
#endif
#ifdef FOGGED
    float f = clamp((length(vWorld - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
#endif
    if (c.a <= 0.002) discard;
    oColor = c;
}
)";

// As with the mesh bits, the order must match the name list and the last value sizes the program
// table. kOutline changes nothing without kText, since the shader tests OUTLINE only inside its
// TEXT branch.
enum SpriteFeature : int {
    kText = 1,
    kOutline = 2,
    kMasked = 4,
    kSpriteFog = 8,
    kSpriteVariants = 16
};
// Bit 8, kSpriteFog, switches on the define named FOGGED.
constexpr std::initializer_list<const char*> kSpriteFeatureNames = {"TEXT", "OUTLINE", "MASKED",
                                                                    "FOGGED"};

// Returns a compiled shader that the caller must delete. A failed compile throws with the driver's
// log, cut to the buffer size, so a bad variant shows up when it is first requested.
GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return s;
}

// Builds a linked program from complete source texts. The shader objects can be deleted right
// after linking because they stay attached, and GL frees them together with the program.
GLuint Program(const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader does not link: ") + log);
    }
    return p;
}

// The layout is described to GL once, in the constructor, as attributes 0, 1 and 2. Positions are
// world space for particles and labels and screen pixels for UI; the matrix given to FlushSprites
// decides which.
struct SpriteVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

// The GPU copy of one mesh. It holds the source weakly, so the cache does not keep a mesh alive
// and Collect can tell when it has gone.
struct GpuMesh {
    std::weak_ptr<Mesh> source;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    std::uint64_t revision = ~0ull;
};

// The GPU copy of one texture, with the same weak ownership and revision check as GpuMesh.
struct GpuTexture {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    std::uint64_t revision = ~0ull;
};

}  // namespace

struct GlRenderer::Impl {
    // One shader's variants, by feature bits, each made the first time it is drawn with.
    template <int N>
    struct Variants {
        // These pointers are kept, not copied, and are read again whenever a variant is built, so
        // the texts must live as long as this object. String literals do.
        const char* vs;
        const char* fs;
        std::initializer_list<const char*> names;
        GLuint programs[N] = {};
        // Zero marks a variant that is not built yet. The features value indexes the table
        // directly and must be below N. If building throws, the slot stays zero and the next
        // request tries again.
        GLuint Get(int features) {
            GLuint& p = programs[features];
            if (!p)
                p = Program(WithFeatures(vs, features, names).c_str(),
                            WithFeatures(fs, features, names).c_str());
            return p;
        }
        // Swapping in zero as each program is deleted means a later Get would build it afresh
        // rather than return a dead name.
        void Destroy() {
            for (GLuint& p : programs)
                if (p)
                    glDeleteProgram(std::exchange(p, 0));
        }
    };
    Variants<kMeshVariants> meshPrograms{kMeshVsBody, kMeshFsBody, kMeshFeatureNames};
    Variants<kSpriteVariants> spritePrograms{kSpriteVsBody, kSpriteFsBody, kSpriteFeatureNames};
    GLuint MeshProgram(int features) { return meshPrograms.Get(features); }
    GLuint SpriteProgram(int features) { return spritePrograms.Get(features); }
    // The sky has no variants, so its program is built in the constructor.
    GLuint skyProgram = 0;
    // Fog for sprites in the scene, set by DrawScene for the batches it flushes.
    glm::vec3 fogCamPos{0.0f}, fogColor{0.0f};
    // x is the distance where fog begins and y the distance where it is complete.
    glm::vec2 fogRange{0.0f};
    // A core profile context refuses to draw without a bound vertex array, even when the shader
    // reads no attributes, so the sky pass binds this empty one.
    GLuint emptyVao = 0;
    // One buffer serves every sprite batch; each flush replaces its contents.
    GLuint spriteVao = 0, spriteVbo = 0;
    // Keyed by the source's id. Entries appear on first use and leave through Collect, so the size
    // follows what was drawn lately.
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    // Stands in where no texture is given: multiplying by white leaves the vertex colour as it is,
    // so untextured images need no shader variant.
    std::shared_ptr<Texture> white = Texture::Solid(Color(1.0f));
    // The picture for particle systems that set no texture.
    std::shared_ptr<Texture> dot = Texture::SoftCircle(64, 0.6f);
    // Framebuffers: multisampled scene, and the single-sample copy that is shown and read.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    // The colour part is a texture and the depth part a renderbuffer. These exist even when
    // multisampling is on, because the multisampled image is resolved into them.
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool direct = false;         // the last frame went straight into the window's back buffer
    int wanted = -1;             // samples the quality level asks for; -1 before the first frame
    bool noMultisample = false;  // the driver refused a multisampled target
    std::string renderer;
    // Counts from zero in each frame and includes the sky's triangle.
    int drawCalls = 0;
    std::int64_t frame = 0;
    // Vertices waiting for the next flush. The whole list is drawn with one texture, matrix and
    // blend state, so it has to be flushed before any of those change.
    std::vector<SpriteVertex> sprites;

    // Uniform names are literals, so their addresses key the cache without building strings
    // every draw; two copies of one literal just take two entries.
    std::unordered_map<GLuint, std::unordered_map<const char*, GLint>> uniformCache;
    // A location of -1 is cached like any other. That is the answer for a uniform the variant
    // compiled out, and GL ignores writes to it, so callers can set the full list of uniforms
    // without knowing which are in use.
    GLint U(GLuint program, const char* name) {
        auto& byName = uniformCache[program];
        auto it = byName.find(name);
        if (it != byName.end())
            return it->second;
        const GLint loc = glGetUniformLocation(program, name);
        byName.emplace(name, loc);
        return loc;
    }

    // GL skips zero names on deletion, so this works with no multisampled target, or before any
    // target exists. The handles are zeroed because EnsureTargets reads a zero fbo as "must
    // build".
    void DestroyTargets() {
        GLuint fbos[] = {msFbo, fbo};
        glDeleteFramebuffers(2, fbos);
        GLuint rbs[] = {msColor, msDepth, depth};
        glDeleteRenderbuffers(3, rbs);
        glDeleteTextures(1, &color);
        msFbo = msColor = msDepth = fbo = color = depth = 0;
    }

    // Rebuilds the targets only when the size or the wanted sample count changes; on most frames
    // it returns at once. The test compares with wanted and not with samples, since samples can
    // end lower than what was asked for. Once the driver has refused multisampling, want is forced
    // to zero and it is not tried again.
    void EnsureTargets(int w, int h, int want) {
        if (noMultisample)
            want = 0;
        if (w == width && h == height && fbo && want == wanted)
            return;
        DestroyTargets();
        width = w;
        height = h;
        wanted = want;
        samples = want;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        // The null pointer reserves storage without filling it; the frame's clear gives it its
        // first contents.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the GL driver cannot render to an offscreen framebuffer");

        // The multisampled pair has the same size as the single-sample one because a resolving
        // blit cannot scale.
        if (samples > 1) {
            glGenRenderbuffers(1, &msColor);
            glBindRenderbuffer(GL_RENDERBUFFER, msColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
            glGenRenderbuffers(1, &msDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
            glGenFramebuffers(1, &msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      msColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      msDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                // No multisampling here: draw straight into the single-sample target.
                samples = 0;
                noMultisample = true;
                GLuint rbs[] = {msColor, msDepth};
                glDeleteRenderbuffers(2, rbs);
                glDeleteFramebuffers(1, &msFbo);
                msFbo = msColor = msDepth = 0;
            }
        }
        // Leaves the window's framebuffer bound; RenderFrame picks its own target after this call.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    GpuMesh& Upload(const std::shared_ptr<Mesh>& m) {
        GpuMesh& g = meshes[m->Id()];
        if (g.revision == m->Revision())
            return g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
        }
        g.source = m;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m->Vertices().size() * sizeof(Vertex)),
                     m->Vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m->Indices().size() * sizeof(std::uint32_t)),
                     m->Indices().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glBindVertexArray(0);
        g.count = static_cast<GLsizei>(m->Indices().size());
        g.revision = m->Revision();
        return g;
    }

    // Binds a texture to a unit, uploading it first if it is new or changed, and falls back to
    // white for null. The unit stays active afterwards.
    GLuint Bind(const std::shared_ptr<Texture>& t, int unit = 0) {
        const std::shared_ptr<Texture>& tex = t ? t : white;
        GpuTexture& g = textures[tex->Id()];
        glActiveTexture(GL_TEXTURE0 + unit);
        if (!g.id)
            glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        // Filter, wrap and mipmap settings are read only inside this block, so changing one of
        // them takes effect with the next revision and not before.
        if (g.revision != tex->Revision()) {
            g.source = tex;
            // Pixel rows are packed without gaps. Under GL's default alignment of 4, a one-channel
            // image 6 pixels wide would be read as 8 bytes per row and come out skewed.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const bool r8 = tex->Format() == TextureFormat::R8;
            glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, tex->Width(), tex->Height(), 0,
                         r8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, tex->Pixels().data());
            const bool linear = tex->filter == TextureFilter::Linear;
            // Has to follow the upload of the base level, which the smaller levels are computed
            // from.
            if (tex->mipmaps)
                glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            tex->mipmaps
                                ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                : (linear ? GL_LINEAR : GL_NEAREST));
            // Magnification never uses mipmaps, so only the plain filters are valid here.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
            const GLint wrap = tex->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            g.revision = tex->Revision();
        }
        return g.id;
    }

    // Frees GPU copies of meshes and textures nobody holds any more.
    void Collect() {
        // The owner is already gone, so the weak pointer is all there is to check. erase returns
        // the following iterator, which is why the loop advances only in the other branch.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                GLuint b[] = {it->second.vbo, it->second.ebo};
                glDeleteBuffers(2, b);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Draws everything queued in sprites as one call and empties the list; an empty list returns
    // without touching GL. Mode 1 means distance-field text and any other value plain texture
    // times colour. Depth, blend and culling state are left to the caller. maskMode 0 means no
    // mask; otherwise mask holds centre x, centre y, radius and softness in pixels.
    void FlushSprites(const glm::mat4& mvp, const std::shared_ptr<Texture>& tex, int mode,
                      float outline = 0.0f, const Color& outlineColor = Color(0.0f),
                      int maskMode = 0, const glm::vec4& mask = glm::vec4(0.0f), bool fog = false) {
        if (sprites.empty())
            return;
        const bool text = mode == 1;
        // Only the features this batch needs are compiled in. Outlined text under a mask without
        // fog gives 1 + 2 + 4 = 7; an outline passed for a plain sprite is dropped.
        const GLuint p =
            SpriteProgram((text ? kText : 0) | (text && outline > 0.0f ? kOutline : 0) |
                          (maskMode != 0 ? kMasked : 0) | (fog ? kSpriteFog : 0));
        glUseProgram(p);
        glUniformMatrix4fv(U(p, "uMvp"), 1, GL_FALSE, glm::value_ptr(mvp));
        glUniform1i(U(p, "uTex"), 0);
        if (text && outline > 0.0f) {
            glUniform1f(U(p, "uOutline"), outline);
            glUniform4fv(U(p, "uOutlineColor"), 1, glm::value_ptr(outlineColor));
        }
        if (maskMode != 0) {
            glUniform1i(U(p, "uMaskMode"), maskMode);
            glUniform4fv(U(p, "uMask"), 1, glm::value_ptr(mask));
        }
        // These values are fields and not arguments, so DrawScene must fill them before it flushes
        // a fogged batch.
        if (fog) {
            glUniform3fv(U(p, "uCamPos"), 1, glm::value_ptr(fogCamPos));
            glUniform3fv(U(p, "uFogColor"), 1, glm::value_ptr(fogColor));
            glUniform2f(U(p, "uFog"), fogRange.x, fogRange.y);
        }
        Bind(tex);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        // Giving the buffer fresh storage on each flush lets the driver hand out new memory
        // instead of waiting for an earlier draw that still reads the old data.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(sprites.size() * sizeof(SpriteVertex)), sprites.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(sprites.size()));
        ++drawCalls;
        // Clearing keeps the capacity, so later batches rarely allocate.
        sprites.clear();
    }

    // Queues a quad as two triangles, bottom-left/top-left/top-right and
    // bottom-left/top-right/bottom-right. uv0 belongs to the bottom-left corner and uv1 to the
    // top-right. The corners are free points, so turned and skewed quads work too.
    void PushQuad(const glm::vec3& bl, const glm::vec3& tl, const glm::vec3& tr,
                  const glm::vec3& br, glm::vec2 uv0, glm::vec2 uv1, const Color& c) {
        const SpriteVertex a{bl, uv0, c}, b{tl, {uv0.x, uv1.y}, c}, d{tr, uv1, c},
            e{br, {uv1.x, uv0.y}, c};
        sprites.insert(sprites.end(), {a, b, d, a, d, e});
    }

    void DrawScene(const Camera& cam);
    void DrawUi();
};

void GlRenderer::Impl::DrawScene(const Camera& cam) {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const glm::mat4 view = cam.ViewMatrix(), proj = cam.ProjectionMatrix(aspect), vp = proj * view;
    const glm::vec3 camPos = cam.GetNode().Position();
    const RenderSettings::Values& rs = RenderSettings::Get();

    // Meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The mirrored projection turns counter-clockwise front faces clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const DirectionalLight* sun = DirectionalLight::Main();
    const glm::vec3 lightDir =
        sun ? glm::normalize(sun->Direction()) : glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
    const glm::vec3 lightColor = sun ? glm::vec3(sun->color) * sun->intensity : glm::vec3(0.0f);
    // Each variant of the mesh shader is given the frame's uniforms when it first draws.
    bool ready[kMeshVariants] = {};
    GLuint current = 0;
    auto use = [&](int features) {
        const GLuint p = MeshProgram(features);
        if (p != current) {
            glUseProgram(p);
            current = p;
        }
        if (!ready[features]) {
            ready[features] = true;
            glUniformMatrix4fv(U(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
            glUniform3fv(U(p, "uLightDir"), 1, glm::value_ptr(lightDir));
            glUniform3fv(U(p, "uLightColor"), 1, glm::value_ptr(lightColor));
            glUniform3fv(U(p, "uAmbient"), 1, glm::value_ptr(glm::vec3(rs.ambient)));
            glUniform3fv(U(p, "uCamPos"), 1, glm::value_ptr(camPos));
            glUniform3fv(U(p, "uFogColor"), 1, glm::value_ptr(glm::vec3(rs.fogColor)));
            glUniform2f(U(p, "uFog"), rs.fogStart, rs.fogEnd);
            glUniform1i(U(p, "uTex"), 0);
        }
        return p;
    };

    // The view's six planes (inside: dot(plane, point) >= 0), from the clip-space bounds
    // -w <= x, y, z <= w.
    glm::vec4 planes[6];
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec4 row(vp[0][axis], vp[1][axis], vp[2][axis], vp[3][axis]);
        const glm::vec4 w(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
        planes[2 * axis] = w + row;
        planes[2 * axis + 1] = w - row;
    }
    // Meshes wholly outside the view are not sent: a course and skyline all round the camera
    // would cost the renderer their vertices every frame for nothing.
    auto inView = [&](const MeshRenderer& r) {
        const Mesh& mesh = *r.GetMesh();
        const glm::mat4 model = r.GetNode().LocalToWorld();
        const glm::vec3 lo = mesh.BoundsMin(), hi = mesh.BoundsMax();
        const glm::vec3 center(model * glm::vec4((lo + hi) * 0.5f, 1.0f));
        const glm::vec3 half = (hi - lo) * 0.5f;
        const glm::mat3 m(model);
        const glm::vec3 extent =
            glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            if (glm::dot(n, center) + p.w < -glm::dot(glm::abs(n), extent))
                return false;
        }
        return true;
    };

    std::vector<MeshRenderer*> opaque, transparent;
    for (MeshRenderer* r : Registry<MeshRenderer>::Items()) {
        // A merged renderer is drawn by its batch.
        if (r->Merged() || !r->GetMesh() || !r->GetNode().ActiveInHierarchy())
            continue;
        if (!inView(*r))
            continue;
        const Material& m = r->GetMaterial();
        if (m.color.a <= 0.0f)
            continue;
        // A material faded below full alpha blends even if it was made opaque, so an
        // alpha tween on any renderer shows.
        const bool blended = m.renderMode == RenderMode::Transparent || m.color.a < 0.999f;
        (blended ? transparent : opaque).push_back(r);
    }
    // Solid meshes nearest first: what they hide is turned away by the depth test before it
    // is shaded.
    std::vector<std::pair<float, MeshRenderer*>> near;
    near.reserve(opaque.size());
    for (MeshRenderer* r : opaque)
        near.emplace_back(glm::distance(r->WorldBoundsCenter(), camPos), r);
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<float, MeshRenderer*>> sorted;
    sorted.reserve(transparent.size());
    for (MeshRenderer* r : transparent)
        sorted.emplace_back(glm::distance(r->WorldBoundsCenter(), camPos), r);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    auto draw = [&](MeshRenderer* r) {
        const Material& m = r->GetMaterial();
        const glm::mat4 model = r->GetNode().LocalToWorld();
        const glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(model));
        const GLuint p = use((m.mainTexture ? kTextured : 0) | (m.lit ? kLit : 0) |
                             (m.fog && rs.fog ? kFogged : 0) | (m.doubleSided ? kTwoSided : 0) |
                             (m.mainTexture && m.emissionFromTexture ? kEmissionMap : 0));
        glUniformMatrix4fv(U(p, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(U(p, "uNormalMat"), 1, GL_FALSE, glm::value_ptr(normalMat));
        glUniform4f(U(p, "uUvST"), m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                    m.textureOffset.y);
        glUniform4fv(U(p, "uColor"), 1, glm::value_ptr(m.color));
        glUniform3fv(U(p, "uEmission"), 1, glm::value_ptr(glm::vec3(m.emission)));
        if (m.mainTexture)
            Bind(m.mainTexture);
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        GpuMesh& g = Upload(r->GetMesh());
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (auto& [d, r] : near)
        draw(r);

    // The sky after the solid meshes, on the far plane behind them: only the pixels they
    // leave open run its shader, the costliest per pixel on a software renderer.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram);
    glUniformMatrix4fv(U(skyProgram, "uInvViewProj"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(vp)));
    glUniform3fv(U(skyProgram, "uCamPos"), 1, glm::value_ptr(camPos));
    glUniform3fv(U(skyProgram, "uTop"), 1, glm::value_ptr(glm::vec3(rs.skyTop)));
    glUniform3fv(U(skyProgram, "uHorizon"), 1, glm::value_ptr(glm::vec3(rs.skyHorizon)));
    glUniform3fv(U(skyProgram, "uBottom"), 1, glm::value_ptr(glm::vec3(rs.skyBottom)));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    current = skyProgram;

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto& [d, r] : sorted)
        draw(r);
    glDisable(GL_CULL_FACE);

    // Particles and labels face the camera: its right and up span their quads.
    const glm::vec3 right = cam.GetNode().Right(), up = cam.GetNode().Up();
    fogCamPos = camPos;
    fogColor = glm::vec3(rs.fogColor);
    fogRange = glm::vec2(rs.fogStart, rs.fogEnd);
    for (ParticleSystem* ps : Registry<ParticleSystem>::Items()) {
        if (ps->Particles().empty() || !ps->GetNode().ActiveInHierarchy())
            continue;
        for (const auto& p : ps->Particles()) {
            const float s = ps->SizeOf(p) * 0.5f;
            const Color c = ps->ColorOf(p);
            PushQuad(p.position - right * s - up * s, p.position - right * s + up * s,
                     p.position + right * s + up * s, p.position + right * s - up * s, {0, 0},
                     {1, 1}, c);
        }
        if (ps->settings.additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        FlushSprites(vp, ps->settings.texture ? ps->settings.texture : dot, 0, 0, Color(0), 0,
                     glm::vec4(0), rs.fog);
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Labels, farthest first so nearer ones cover them.
    std::vector<std::pair<float, TextLabel*>> labels;
    for (TextLabel* l : Registry<TextLabel>::Items())
        if (!l->text.empty() && l->GetNode().ActiveInHierarchy() && l->color.a > 0.0f)
            labels.emplace_back(glm::distance(l->GetNode().Position(), camPos), l);
    std::stable_sort(labels.begin(), labels.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [d, l] : labels) {
        const Font& font = l->bold ? Font::DefaultBold() : Font::Default();
        TextLayoutSettings s;
        s.fontSize = l->fontSize;
        s.alignment = l->alignment;
        s.wrap = false;
        const TextLayout layout = TextLayout::Build(font, l->text, s);
        const Node& n = l->GetNode();
        const glm::vec3 scale = n.LossyScale();
        if (std::abs(scale.x) < 1e-5f || std::abs(scale.y) < 1e-5f)
            continue;
        const glm::vec3 r = (l->faceCamera ? right : n.Right()) * scale.x;
        const glm::vec3 u = (l->faceCamera ? up : n.Up()) * scale.y;
        const glm::vec3 o = n.Position();
        for (const auto& q : layout.quads) {
            PushQuad(o + r * q.min.x + u * q.min.y, o + r * q.min.x + u * q.max.y,
                     o + r * q.max.x + u * q.max.y, o + r * q.max.x + u * q.min.y, q.uvMin, q.uvMax,
                     l->color);
        }
        if (l->alwaysOnTop)
            glDisable(GL_DEPTH_TEST);
        else
            glEnable(GL_DEPTH_TEST);
        const float outline =
            std::min(l->outlineWidth * l->fontSize / layout.scale * font.DistanceScale(), 0.45f);
        FlushSprites(vp, font.Atlas(), 1, outline, l->outlineColor, 0, glm::vec4(0), false);
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Draws the UI in painter's order: with depth testing off, whatever comes later covers what came
// before. Each visible text or image is flushed as its own batch, since texture, mask and outline
// can differ from one to the next. A graphic of another kind draws nothing.
void GlRenderer::Impl::DrawUi() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel with the origin at the bottom-left. gl_FragCoord uses the same system,
    // so the shader can compare mask circles with it directly.
    const glm::mat4 ortho =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    for (Canvas* canvas : UiSystem::SortedCanvases()) {
        const float k = canvas->ScaleFactor();
        for (Graphic* g : UiSystem::GraphicsInDrawOrder(*canvas)) {
            if (g->color.a <= 0.0f)
                continue;
            const RectTransform* rt = g->Rect();
            if (!rt)
                continue;
            // The first CircleSoftMask found through the node's parents applies, if it is enabled.
            // Mode 1 cuts a hole and mode 2, for inverted, keeps only the circle. When
            // ScreenCircle reports failure the graphic is drawn unmasked.
            int maskMode = 0;
            glm::vec4 mask(0.0f);
            if (const CircleSoftMask* m = g->GetNode().GetComponentInParent<CircleSoftMask>();
                m && m->Enabled()) {
                float cx, cy, r, f;
                if (m->ScreenCircle(cx, cy, r, f)) {
                    maskMode = m->inverted ? 2 : 1;
                    mask = {cx, cy, r, f};
                }
            }
            const glm::mat3 toCanvas = rt->LocalToCanvas();
            // Takes a point from the graphic's own space to canvas space and then to pixels. The
            // third coordinate of 1 lets the 3x3 matrix apply its translation.
            auto toScreen = [&](glm::vec2 local) {
                const glm::vec3 c = toCanvas * glm::vec3(local, 1.0f);
                return glm::vec3(c.x * k, c.y * k, 0.0f);
            };
            const UiRect r = rt->LocalRect();
            if (const auto* text = dynamic_cast<const Text*>(g)) {
                if (text->text.empty())
                    continue;
                const Font& font = text->ResolvedFont();
                const TextLayout layout = text->Layout();
                // Layout positions count from the rectangle's minimum corner, so that corner is
                // added before the transform.
                for (const auto& q : layout.quads) {
                    const glm::vec2 a = r.min + q.min, b = r.min + q.max;
                    PushQuad(toScreen(a), toScreen({a.x, b.y}), toScreen(b), toScreen({b.x, a.y}),
                             q.uvMin, q.uvMax, text->color);
                }
                // Here the width is not multiplied by the font size as it is for scene labels. The
                // same 0.45 cap applies.
                const float outline =
                    text->outlineWidth > 0
                        ? std::min(text->outlineWidth / layout.scale * font.DistanceScale(), 0.45f)
                        : 0.0f;
                FlushSprites(ortho, font.Atlas(), 1, outline, text->outlineColor, maskMode, mask);
            } else if (const auto* image = dynamic_cast<const Image*>(g)) {
                glm::vec2 a = r.min, b = r.max, uv0(0.0f), uv1(1.0f);
                // Clamping keeps a fill amount outside 0..1 from stretching the quad or sampling
                // beyond the picture.
                const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
                // The quad and its texture range shrink together, so the picture is cropped and
                // not squeezed: a 200-wide image at fill 0.25 becomes 50 wide and shows the left
                // quarter of its texture. Vertical fill grows from the bottom.
                if (image->fill == ImageFill::Horizontal) {
                    b.x = a.x + (b.x - a.x) * fill;
                    uv1.x = fill;
                } else if (image->fill == ImageFill::Vertical) {
                    b.y = a.y + (b.y - a.y) * fill;
                    uv1.y = fill;
                }
                // Simple images ignore the fill amount, so zero hides only the two filled kinds.
                if (fill <= 0.0f && image->fill != ImageFill::Simple)
                    continue;
                PushQuad(toScreen(a), toScreen({a.x, b.y}), toScreen(b), toScreen({b.x, a.y}), uv0,
                         uv1, image->color);
                // An image without a texture is drawn in its flat colour, through the white
                // fallback in Bind.
                FlushSprites(ortho, image->texture, 0, 0, Color(0), maskMode, mask);
            }
        }
    }
}

// Chooses the multisample count. A software renderer gets none at any quality; otherwise level 0
// or below gives 0, level 1 gives 2 and higher levels give 4. An empty renderer name matches no
// software name, so the quality level decides.
int GlRenderer::SamplesFor(int qualityLevel, const std::string& renderer) {
    std::string name = renderer;
    // tolower is undefined for negative values, and char may be signed, so each byte passes
    // through unsigned char first.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* software : {"llvmpipe", "softpipe", "swiftshader", "software", "swrast"})
        if (name.find(software) != std::string::npos)
            return 0;
    if (qualityLevel <= 0)
        return 0;
    return qualityLevel == 1 ? 2 : 4;
}

// Reports the count actually in use, which is 0 before the first frame and after the driver has
// refused multisampling.
int GlRenderer::Samples() const {
    return impl_->samples > 1 ? impl_->samples : 0;
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    Impl& i = *impl_;
    i.renderer = platform::GlRendererName();
    i.skyProgram =
        Program(WithFeatures(kSkyVs, 0, {}).c_str(), WithFeatures(kSkyFs, 0, {}).c_str());
    glGenVertexArrays(1, &i.emptyVao);
    glGenVertexArrays(1, &i.spriteVao);
    glGenBuffers(1, &i.spriteVbo);
    glBindVertexArray(i.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, i.spriteVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
    glBindVertexArray(0);
}

// The GL context must still be current here. GL objects are freed by name, and destroying Impl
// afterwards releases only the ordinary memory.
GlRenderer::~GlRenderer() {
    Impl& i = *impl_;
    for (auto& [id, m] : i.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        GLuint b[] = {m.vbo, m.ebo};
        glDeleteBuffers(2, b);
    }
    for (auto& [id, t] : i.textures)
        glDeleteTextures(1, &t.id);
    i.DestroyTargets();
    glDeleteVertexArrays(1, &i.emptyVao);
    glDeleteVertexArrays(1, &i.spriteVao);
    glDeleteBuffers(1, &i.spriteVbo);
    i.meshPrograms.Destroy();
    i.spritePrograms.Destroy();
    glDeleteProgram(i.skyProgram);
}

// Draws one whole frame and leaves it in the window's back buffer; showing it is up to the caller.
// An empty size returns early, keeping the targets and draw count of the previous frame.
void GlRenderer::RenderFrame(int width, int height) {
    Impl& i = *impl_;
    if (width <= 0 || height <= 0)
        return;
    // Has to run before the choice below, because it settles how many samples are really in use.
    i.EnsureTargets(width, height, SamplesFor(DisplaySettings::Get().qualityLevel, i.renderer));
    i.drawCalls = 0;
    // Without multisampling, and with the game filling the window (or no window size given),
    // the frame is drawn straight into the window's back buffer: a copy from a target of our
    // own would cost a software renderer another full-screen pass every frame.
    i.direct = i.samples <= 1 && presentX_ == 0 && presentY_ == 0 &&
               (windowWidth_ == 0 || windowWidth_ == width) &&
               (windowHeight_ == 0 || windowHeight_ == height);
    // Framebuffer 0 is the window. Otherwise the frame goes to the multisampled target if there is
    // one, and to the single-sample target if not.
    glBindFramebuffer(GL_FRAMEBUFFER, i.direct ? 0 : i.samples > 1 ? i.msFbo : i.fbo);
    glViewport(0, 0, width, height);
    const Color fog = RenderSettings::Get().fogColor;
    // This colour shows only when there is no camera, since the sky pass fills the pixels that
    // solid meshes leave open.
    glClearColor(fog.r, fog.g, fog.b, 1.0f);
    // glClear obeys the depth mask, and DrawUi left it off in the previous frame. Without this
    // line the old depths would survive and hide new geometry.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (const Camera* cam = Camera::Main())
        i.DrawScene(*cam);
    i.DrawUi();
    if (i.direct) {
        // Sweeping the caches every 120 frames spreads the cost; a dead mesh or texture keeps its
        // GPU memory until then.
        if (++i.frame % 120 == 0)
            i.Collect();
        return;
    }
    // Resolves the samples into the single-sample target first. The copy to the window can then
    // move the image to another position, and ReadPixels has a plain framebuffer to read.
    if (i.samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, i.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, i.fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, i.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The clear covers the whole window and the game is copied over it, so only the bars stay
    // black.
    if (windowWidth_ > width || windowHeight_ > height) {  // bars beside the game
        glViewport(0, 0, windowWidth_, windowHeight_);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The copy is one to one and only shifted: a 1600-wide frame with presentX_ 160 in a 1920-wide
    // window fills columns 160 to 1759.
    glBlitFramebuffer(0, 0, width, height, presentX_, presentY_, presentX_ + width,
                      presentY_ + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (++i.frame % 120 == 0)
        i.Collect();
}

// Copies the last frame into rgba as tightly packed rows, top row first, and sets the size.
// Returns false, leaving the arguments alone, until a frame has built the targets. For a frame
// drawn straight to the window, call it before the buffers are swapped, as the back buffer's
// contents are not kept after that.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    Impl& i = *impl_;
    if (!i.fbo)
        return false;
    width = i.width;
    height = i.height;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // A frame drawn into the window is read from its back buffer, before it is shown.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, i.direct ? 0 : i.fbo);
    if (i.direct)
        glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top; images are stored top to bottom.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in and stops at the middle: with height 5, rows 0 and 4 then 1
    // and 3 trade places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    // Alpha left over from blending means nothing in a finished picture, so the image is made
    // fully opaque.
    for (std::size_t k = 3; k < rgba.size(); k += 4)
        rgba[k] = 255;
    return true;
}

// Only stores the values; the next RenderFrame uses them. x and y place the frame's bottom-left
// corner, counted from the window's bottom-left as GL does. A window size of zero means none was
// given and does not prevent drawing directly.
void GlRenderer::SetPresentArea(int x, int y, int windowWidth, int windowHeight) {
    presentX_ = x;
    presentY_ = y;
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
}

// The count for the last frame drawn, or for the part done so far if read during one.
int GlRenderer::DrawCalls() const {
    return impl_->drawCalls;
}

}  // namespace engine
