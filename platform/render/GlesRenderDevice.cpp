/*
 * Draws a frame's DrawList with OpenGL ES 3 into a multisampled framebuffer, resolves it into a
 * texture and, when presenting, copies that to the window. Create builds the programs and fixed
 * buffers; RenderFrame then goes through the passes in list order, drawing meshes, contact
 * shadows, outlines, canvases and particles. Meshes and textures are copied to the GPU on first
 * use, again when their version changes, and dropped by Evict after the frame. The steps share GL
 * state such as scissor, depth mask and blending, so each sets what it needs and restores the
 * camera's rectangle where it changed it.
 */
#include "platform/render/GlesRenderDevice.h"

#include <GLES3/gl3.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/GlesShaders_internal.h"
#include "platform/render/Highlighter.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Window.h"

namespace eng {
namespace {

// Shared by the colour and depth storage, whose sample counts must match for the framebuffer to be
// complete.
constexpr int kSamples = 4;
// GPU copies not drawn for this many stepped frames (5 s) are freed: their owner is most likely
// done with them.
constexpr uint64_t kEvictAfterFrames = 300;
// Ages are looked at only this often, so with frames advancing by one an unused copy goes when it
// is between 301 and 360 frames old.
constexpr uint64_t kSweepEveryFrames = 60;

// Returns 0 with the driver's log in `error` when the source does not compile; the failed shader
// object is deleted first. On success the caller owns the shader.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program from two sources, or returns 0 with `error` set and nothing left behind: a
// fragment failure also deletes the vertex shader that had compiled.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here. They live as long as the program does,
    // so deleting the program later frees them too.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The GPU copy of one mesh. `count` is the number of indices uploaded, which can be smaller than
// the mesh's own list, and `version` is the mesh version the buffers hold.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
};

// The GPU copy of one texture. Size and format describe the storage last allocated, so an upload
// can tell whether it may write into it; `version` is the picture the storage holds.
struct GpuTexture {
    GLuint texture = 0;
    int width = 0, height = 0;
    GLenum format = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    // The GPU copy goes with the picture: nothing can draw a texture no one holds.
    std::weak_ptr<const Texture> owner;
};

// Rows premultiplied and uploaded at a time: a whole-picture copy would double its size in memory.
constexpr int kUploadRows = 64;

// White wherever it is not clear (the glyph atlas's pages): the alpha channel says it all, and
// one channel takes a quarter of the GPU memory. It reads back as white through a texture
// swizzle, which WebGL 2 leaves out: the browser keeps such pictures in four channels.
#ifdef __EMSCRIPTEN__
constexpr bool kTextureSwizzle = false;
#else
constexpr bool kTextureSwizzle = true;
#endif
// The AND of three bytes is 255 only when all three are, so one comparison tests for white: 255,
// 255, 254 gives 254 and fails. Pixels with alpha 0 may have any colour, and a fully clear picture
// counts as coverage.
bool CoverageOnly(const std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        if (rgba[i + 3] != 0 && (rgba[i] & rgba[i + 1] & rgba[i + 2]) != 255) return false;
    return true;
}

// A corner of a shadow quad. The third component holds x and y of the corner within the disc, -1
// to 1, then the opacity.
struct ShadowVertex {
    Vec3 position;
    Vec3 uvOpacity;
};

// A corner of a particle quad, with `uv` from -1 to 1 across it. Colour and shape repeat on all
// four corners, which lets particles of different systems share one draw.
struct ParticleVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
    float shape;
};

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Rounds the edges and takes the size from them, so rectangles that touch still touch in pixels.
// One at 0.4 with width 10.2 covers 0 to 11, and its neighbour starting at 10.6 begins at 11. A
// negative size becomes 0.
IntRect ToPixels(const Rect& r) {
    const int x0 = int(std::lround(r.x)), y0 = int(std::lround(r.y));
    const int x1 = int(std::lround(r.x + r.width)), y1 = int(std::lround(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Rectangles that do not overlap give a width or height of 0, never a negative one, which
// glViewport and glScissor would reject.
IntRect Intersect(IntRect a, IntRect b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// The GL names and caches behind the device, with scratch vectors kept between frames to reuse
// their memory. Its methods need the GL context to be current.
struct GlesRenderDevice::Impl {
    GLuint lit = 0, flat = 0, shadow = 0, outline = 0, particle = 0, ui = 0;
    struct {
        GLint viewProjection, model, normalMatrix, tint, mainTex, unlit, cameraPosition, keyDirection, keyColor,
            fillDirection, fillColor, skyColor, groundColor, occluderCount, occluderCenter, occluderToUnit;
    } litU{};
    // Filled again for each mesh: the uniform calls want the centres and the matrices as separate
    // contiguous arrays, while the draw list keeps the two together.
    std::vector<Vec3> occluderCenters;
    std::vector<glm::mat3> occluderToUnits;
    GLint flatViewProjection = -1, flatModel = -1, flatColor = -1;
    GLint shadowViewProjection = -1;
    GLint outlineMask = -1, outlineWidth = -1;
    GLint particleViewProjection = -1;
    GLint uiScreen = -1, uiTexture = -1, uiDepth = -1;

    int width = 0, height = 0;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0;
    GLuint maskFbo = 0, maskTexture = 0;
    // False until the mask has storage of the current screen size; EnsureTargets resets it on a
    // resize.
    bool maskReady = false;
    GLuint white = 0;
    // Has no vertex arrays; bound for the outline draw, which reads no buffer.
    GLuint emptyVao = 0;
    GLuint shadowVao = 0, shadowVbo = 0;
    GLuint particleVao = 0, particleVbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    // The clock for `lastUsed`. It never goes back, so the unsigned age subtractions in Evict
    // cannot wrap.
    uint64_t frame = 0, lastSweep = 0;
    bool hasFrame = false;

    std::vector<ShadowVertex> shadowVertices;
    std::vector<ParticleVertex> particleVertices;
    // Holds at most kUploadRows converted rows at once, and keeps its memory for the next upload.
    std::vector<uint8_t> uploadRows;

    bool Init(std::string& error);
    void Release();
    void EnsureTargets(int w, int h);
    void EnsureMask();
    GpuMesh* Upload(const Mesh& mesh);
    GLuint Bind(const std::shared_ptr<Texture>& texture);
    void UploadRgba(const Texture& texture, GpuTexture& g);
    void Evict();
};

// Links the programs, looks up their uniforms and records the vertex layouts. On failure it may
// leave some objects created, which Release then deletes.
bool GlesRenderDevice::Impl::Init(std::string& error) {
    using namespace GlesShaders;
    lit = Link(kLitVertex, kLitFragment, error);
    // Each link runs only if the one before succeeded. A non-zero `ui` therefore proves that all
    // six exist, and `error` describes the first failure.
    flat = lit ? Link(kFlatVertex, kFlatFragment, error) : 0;
    shadow = flat ? Link(kShadowVertex, kShadowFragment, error) : 0;
    outline = shadow ? Link(kOutlineVertex, kOutlineFragment, error) : 0;
    particle = outline ? Link(kParticleVertex, kParticleFragment, error) : 0;
    ui = particle ? Link(kUiVertex, kUiFragment, error) : 0;
    if (!ui) return false;

    litU.viewProjection = glGetUniformLocation(lit, "uViewProjection");
    litU.model = glGetUniformLocation(lit, "uModel");
    litU.normalMatrix = glGetUniformLocation(lit, "uNormalMatrix");
    litU.tint = glGetUniformLocation(lit, "uTint");
    litU.mainTex = glGetUniformLocation(lit, "uMainTex");
    litU.unlit = glGetUniformLocation(lit, "uUnlit");
    litU.cameraPosition = glGetUniformLocation(lit, "uCameraPosition");
    litU.keyDirection = glGetUniformLocation(lit, "uKeyDirection");
    litU.keyColor = glGetUniformLocation(lit, "uKeyColor");
    litU.fillDirection = glGetUniformLocation(lit, "uFillDirection");
    litU.fillColor = glGetUniformLocation(lit, "uFillColor");
    litU.skyColor = glGetUniformLocation(lit, "uSkyColor");
    litU.groundColor = glGetUniformLocation(lit, "uGroundColor");
    litU.occluderCount = glGetUniformLocation(lit, "uOccluderCount");
    litU.occluderCenter = glGetUniformLocation(lit, "uOccluderCenter");
    litU.occluderToUnit = glGetUniformLocation(lit, "uOccluderToUnit");
    // Room for the most occluders a mesh may have, so gathering them while drawing does not
    // allocate.
    occluderCenters.reserve(kMaxOccluders);
    occluderToUnits.reserve(kMaxOccluders);
    flatViewProjection = glGetUniformLocation(flat, "uViewProjection");
    flatModel = glGetUniformLocation(flat, "uModel");
    flatColor = glGetUniformLocation(flat, "uColor");
    shadowViewProjection = glGetUniformLocation(shadow, "uViewProjection");
    outlineMask = glGetUniformLocation(outline, "uMask");
    outlineWidth = glGetUniformLocation(outline, "uWidth");
    particleViewProjection = glGetUniformLocation(particle, "uViewProjection");
    uiScreen = glGetUniformLocation(ui, "uScreen");
    uiTexture = glGetUniformLocation(ui, "uTexture");
    uiDepth = glGetUniformLocation(ui, "uDepth");

    // Bind returns this texture for a missing one, so the draw code needs no untextured case. The
    // filter is set because GL's default one expects mipmaps, and without them the texture would
    // be incomplete.
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &shadowVao);
    glGenBuffers(1, &shadowVbo);
    glBindVertexArray(shadowVao);
    // The buffer must be bound before the attribute pointers are set: each pointer call stores the
    // currently bound array buffer in the vertex array. Later draws then need only the vertex
    // array.
    glBindBuffer(GL_ARRAY_BUFFER, shadowVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex), (void*)offsetof(ShadowVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShadowVertex), (void*)offsetof(ShadowVertex, uvOpacity));

    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), (void*)offsetof(ParticleVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), (void*)offsetof(ParticleVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), (void*)offsetof(ParticleVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), (void*)offsetof(ParticleVertex, shape));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // Unlike the array buffer, the index buffer binding itself belongs to the vertex array, so
    // binding uiVao later brings this buffer back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, color));
    // Leaves no vertex array bound, so a later index buffer bind cannot change this one.
    glBindVertexArray(0);

    // GL holds errors until asked, so one check here covers the calls above.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = "GL error " + std::to_string(err) + " while setting up the renderer";
        return false;
    }
    return true;
}

namespace {
// Gives a texture uninitialised storage of the wanted size. Filtering without mipmaps makes it
// complete with its single level, and clamping keeps reads near the border from wrapping to the
// other side. The texture stays bound.
void ScreenTexture(GLuint texture, int w, int h) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

// Makes the frame's targets fit the screen. The names are generated once; a new size only replaces
// their storage. Sizes below 1 become 1, so a minimised window still gets a valid framebuffer.
void GlesRenderDevice::Impl::EnsureTargets(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == width && h == height && msaaFbo) return;
    width = w;
    height = h;
    if (!msaaFbo) {
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
        glGenFramebuffers(1, &resolveFbo);
        glGenTextures(1, &resolveColor);
        glGenFramebuffers(1, &maskFbo);
        glGenTextures(1, &maskTexture);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    // Only logged: the frame goes on, and its own error check reports what follows.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render: the multisampled framebuffer is incomplete");
    }

    ScreenTexture(resolveColor, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
    // The mask storage still has the old size and the resolved texture has no picture yet, so
    // EnsureMask has to run again and ReadPixels refuses until a frame is drawn.
    maskReady = false;
    hasFrame = false;
}

// The outline mask is a screenful too, made on the first frame with an outline: many screens
// highlight nothing.
void GlesRenderDevice::Impl::EnsureMask() {
    if (maskReady) return;
    ScreenTexture(maskTexture, width, height);
    // This binding happens only when the mask is made, so the caller binds the framebuffer itself
    // afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, maskFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, maskTexture, 0);
    maskReady = true;
}

// Returns the mesh's GPU copy, uploading when there is none or its version is behind. The pointer
// stays good through the frame: adding entries to an unordered_map does not move the others, and
// Evict erases only after the drawing. An upload ends with no vertex array bound.
GpuMesh* GlesRenderDevice::Impl::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes[&mesh];
    g.lastUsed = frame;
    if (g.vao && g.version == mesh.version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
    } else {
        // Binding the vertex array also restores its index buffer; the array buffer is not part of
        // that state and needs its own bind.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    // Indices past the vertex list would read outside the buffer; such triangles are dropped.
    std::vector<uint32_t> safe;
    // Triangles are kept or dropped whole. With 4 vertices, the indices 0 1 2, 2 3 4 keep only the
    // first triangle and `count` becomes 3. One or two indices left over at the end are dropped
    // too.
    safe.reserve(mesh.indices.size());
    const size_t n = mesh.vertices.size();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n) {
            safe.insert(safe.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
        }
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(safe.size() * sizeof(uint32_t)), safe.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.count = GLsizei(safe.size());
    // Set after both buffers are filled, so the next call with the same version returns at the
    // top.
    g.version = mesh.version();
    return &g;
}

// RGBA goes as one channel when it is white wherever it is not clear, else premultiplied unless
// it is already; always the whole picture.
void GlesRenderDevice::Impl::UploadRgba(const Texture& texture, GpuTexture& g) {
    // Expects the texture bound to GL_TEXTURE_2D and an unpack alignment of 1, both set by Bind.
    // Level 0 is written in full here; mipmaps are left to the caller.
    const int w = texture.width(), h = texture.height();
    const uint8_t* src = texture.pixels().data();
    const bool coverage = kTextureSwizzle && !texture.premultipliedAlpha() && CoverageOnly(texture.pixels());
    const GLenum format = coverage ? GL_RED : GL_RGBA;
    // Same size and kind: write into the storage the driver has rather than have it make another.
    if (g.width != w || g.height != h || g.format != format) {
        glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
        g.width = w;
        g.height = h;
        g.format = format;
    }
    // Premultiplied white is the coverage in every channel.
    if (kTextureSwizzle) {
        // Set on each upload, because a picture can change between coverage and colour while
        // keeping its texture name. Going back to four channels must undo the red-only reading.
        const GLint swizzle[4] = {GL_RED, coverage ? GL_RED : GL_GREEN, coverage ? GL_RED : GL_BLUE,
                                  coverage ? GL_RED : GL_ALPHA};
        for (int c = 0; c < 4; ++c) glTexParameteri(GL_TEXTURE_2D, GLenum(GL_TEXTURE_SWIZZLE_R + c), swizzle[c]);
    }
    const size_t rowBytes = size_t(w) * 4;
    if (texture.premultipliedAlpha()) {
        // Already in the form the blending expects, so the pixels go up in one call without a
        // copy.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, src);
    } else {
        // Sized for four channels even for coverage, which fills only the first quarter. A picture
        // lower than 64 rows gets just the rows it has.
        uploadRows.resize(rowBytes * size_t(std::min(h, kUploadRows)));
        for (int y0 = 0; y0 < h; y0 += kUploadRows) {
            const int rows = std::min(kUploadRows, h - y0);
            const uint8_t* in = src + size_t(y0) * rowBytes;
            const size_t n = size_t(rows) * rowBytes;
            if (coverage) {
                // Keeps each pixel's alpha, packed one byte per pixel: the alpha at byte 7 of the
                // input lands at byte 1.
                for (size_t i = 0; i + 3 < n; i += 4) uploadRows[i / 4] = in[i + 3];
            } else {
                for (size_t i = 0; i + 3 < n; i += 4) {
                    const unsigned a = in[i + 3];
                    // Adding 127 rounds to the nearest value: 200 at alpha 128 is 25600, plus 127
                    // and divided by 255 gives 100. Alpha 255 leaves the colour as it is and alpha
                    // 0 makes it 0.
                    for (int c = 0; c < 3; ++c) uploadRows[i + c] = uint8_t((in[i + c] * a + 127) / 255);
                    uploadRows[i + 3] = uint8_t(a);
                }
            }
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, w, rows, format, GL_UNSIGNED_BYTE, uploadRows.data());
        }
    }
}

// Returns the GL name for a texture, uploading first if its copy is missing or out of date. A
// current copy is returned without being bound, so callers bind the result themselves. An upload
// binds to the active texture unit, which callers set to unit 0 beforehand.
GLuint GlesRenderDevice::Impl::Bind(const std::shared_ptr<Texture>& texture) {
    if (!texture) return white;
    GpuTexture& g = textures[texture->id()];
    g.lastUsed = frame;
    if (g.texture && g.version == texture->version()) return g.texture;
    if (!g.texture) {
        glGenTextures(1, &g.texture);
        // A weak reference: the cache must not keep a picture alive that the game has let go.
        // Evict deletes the copy once it expires.
        g.owner = texture;
    }
    glBindTexture(GL_TEXTURE_2D, g.texture);
    const int w = texture->width(), h = texture->height();
    const uint8_t* src = texture->pixels().data();
    // Rows are tightly packed. With the default alignment of 4, GL would expect padding after a
    // one-channel row whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture->format() == TextureFormat::Coverage8) {
        // Coverage goes as it is, and only the block that changed when the copy is still the same kind.
        std::optional<TextureBlock> block;
        // g.version is the state the GPU copy holds, so the answer covers what changed since then.
        // No answer leads to a full upload below.
        if (g.width == w && g.height == h && g.format == GL_RED) block = texture->ChangedSince(g.version);
        if (!block) {
            // Without a swizzle (WebGL 2) the copy holds the coverage as premultiplied white in
            // four channels; GL_RED stays the mark of a coverage copy either way.
            glTexImage2D(GL_TEXTURE_2D, 0, kTextureSwizzle ? GL_R8 : GL_RGBA8, w, h, 0, kTextureSwizzle ? GL_RED : GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
            g.width = w;
            g.height = h;
            g.format = GL_RED;
            // New storage has no content, so the whole picture counts as changed.
            block = TextureBlock{0, 0, w, h};
            if (kTextureSwizzle) {
                const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
                for (int c = 0; c < 4; ++c) glTexParameteri(GL_TEXTURE_2D, GLenum(GL_TEXTURE_SWIZZLE_R + c), swizzle[c]);
            }
        }
        if (block->w > 0 && block->h > 0 && kTextureSwizzle) {
            // The block's rows lie a full picture width apart in memory, which the row length
            // tells GL. In a picture 256 wide, a block at x 8, y 2 starts at byte 520. It goes
            // back to 0 afterwards, because other uploads pass tightly packed rows.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
            glTexSubImage2D(GL_TEXTURE_2D, 0, block->x, block->y, block->w, block->h, GL_RED, GL_UNSIGNED_BYTE,
                            src + size_t(block->y) * size_t(w) + size_t(block->x));
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        } else if (block->w > 0 && block->h > 0) {
            // Four bytes for each pixel of the block, not of the picture: the rows are repacked,
            // so no row length is needed.
            const size_t rowBytes = size_t(block->w) * 4;
            uploadRows.resize(rowBytes * size_t(std::min(block->h, kUploadRows)));
            for (int y0 = 0; y0 < block->h; y0 += kUploadRows) {
                const int rows = std::min(kUploadRows, block->h - y0);
                for (int r = 0; r < rows; ++r) {
                    const uint8_t* in = src + size_t(block->y + y0 + r) * size_t(w) + size_t(block->x);
                    uint8_t* out = uploadRows.data() + size_t(r) * rowBytes;
                    // Premultiplied white has its coverage in all four channels, so 128 becomes
                    // 128, 128, 128, 128.
                    for (int x = 0; x < block->w; ++x) std::memset(out + size_t(x) * 4, in[x], 4);
                }
                glTexSubImage2D(GL_TEXTURE_2D, 0, block->x, block->y + y0, block->w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                                uploadRows.data());
            }
        }
    } else {
        UploadRgba(*texture, g);
    }
    const bool smooth = texture->smooth();
    // Must follow the upload: the smaller levels are made from level 0, and after a partial update
    // they would otherwise still show the old block.
    if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Recorded last, when the copy holds this version; the next partial upload counts its changes
    // from here.
    g.version = texture->version();
    return g.texture;
}

// Frees GPU copies in two ways: textures whose picture is gone go at the end of the same frame,
// while copies merely unused wait for the periodic sweep. Runs after drawing, when no pointer from
// Upload is still in use.
void GlesRenderDevice::Impl::Evict() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    // The first loop has run by now; only the age checks below are spaced out.
    if (frame - lastSweep < kSweepEveryFrames) return;
    lastSweep = frame;
    for (auto it = meshes.begin(); it != meshes.end();) {
        // Dropping a copy whose owner still exists costs only a new upload when it is drawn again.
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Deletes the GL objects and empties the caches. GL ignores the name 0 in the array deletes, so
// targets or buffers that were never made need no check.
void GlesRenderDevice::Impl::Release() {
    for (auto& [mesh, g] : meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    meshes.clear();
    for (auto& [id, g] : textures) glDeleteTextures(1, &g.texture);
    textures.clear();
    for (GLuint p : {lit, flat, shadow, outline, particle, ui})
        if (p) glDeleteProgram(p);
    GLuint fbos[] = {msaaFbo, resolveFbo, maskFbo};
    glDeleteFramebuffers(3, fbos);
    GLuint rbos[] = {msaaColor, msaaDepth};
    glDeleteRenderbuffers(2, rbos);
    GLuint texs[] = {resolveColor, maskTexture, white};
    glDeleteTextures(3, texs);
    GLuint vaos[] = {emptyVao, shadowVao, particleVao, uiVao};
    glDeleteVertexArrays(4, vaos);
    GLuint bufs[] = {shadowVbo, particleVbo, uiVbo, uiIbo};
    glDeleteBuffers(4, bufs);
}

std::unique_ptr<GlesRenderDevice> GlesRenderDevice::Create(Window& window, std::string& error) {
    // The driver keeps every texture and render target in one block of up to megabytes. glibc
    // maps such a block on its own, so freeing it gives the memory back, until the first free:
    // then it raises the mapping threshold past the block's size, later blocks come from the
    // heap and stay resident between holes. A fixed threshold keeps them mapped.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    std::unique_ptr<GlesRenderDevice> device(new GlesRenderDevice());
    // Kept by pointer and not owned: later frames ask it for its size and present through it, so
    // the window must outlive the drawing.
    device->window_ = &window;
    device->impl_ = std::make_unique<Impl>();
    if (!device->impl_->Init(error)) {
        device->impl_->Release();
        return nullptr;
    }
    Log::Info(std::string("render: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " + std::to_string(kSamples) + "x MSAA");
    return device;
}

GlesRenderDevice::~GlesRenderDevice() {
    // Needs the context the objects were made in to be still current.
    if (impl_) impl_->Release();
}

// Draws the list and fills `record` with what was issued, in order. The pointers in the list must
// stay valid until this returns. Passes share one framebuffer, so a later camera draws over the
// earlier ones.
void GlesRenderDevice::RenderFrame(const DrawList& list, const Renderer2D& ui, std::vector<DrawRecord>& record) {
    Impl& g = *impl_;
    record.clear();
    // Ages count the frames the game stepped, drawn or not: with drawing off for a while (as the
    // memory benchmark does) the copies of a finished level went only after 300 drawn frames.
    g.frame = std::max<uint64_t>(g.frame + 1, uint64_t(std::max<int64_t>(Time::frameCount(), 0)));
    // A size in the list wins over the window's, so a frame can be rendered at a resolution of its
    // own and is scaled when shown.
    const int w = list.screenWidth > 0 ? list.screenWidth : window_->drawableWidth();
    const int h = list.screenHeight > 0 ? list.screenHeight : window_->drawableHeight();
    g.EnsureTargets(w, h);
    const IntRect screen{0, 0, g.width, g.height};

    glBindFramebuffer(GL_FRAMEBUFFER, g.msaaFbo);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, g.width, g.height);
    // Clears obey the depth and colour masks, and earlier transparent drawing leaves depth writes
    // off. Without this the old depth would survive into the new frame.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Parts of the screen that no camera covers stay black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Both sides of a triangle are drawn, so the winding set for each mesh below removes nothing.
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);

    // The 2D queue goes up once per frame; batches draw ranges of it.
    if (!ui.indices().empty()) {
        // Bound before the index upload, since the index buffer is reached through the vertex
        // array.
        glBindVertexArray(g.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui.vertices().size() * sizeof(Vertex2D)), ui.vertices().data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ui.indices().size() * sizeof(uint32_t)), ui.indices().data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(0);
    }

    for (uint32_t p = 0; p < list.passes.size(); ++p) {
        const DrawPass& pass = list.passes[p];
        // Cut to the render target; the scissor also confines this pass's clear, which a viewport
        // alone would not do.
        const IntRect rect = Intersect(ToPixels(pass.pixelRect), screen);
        glViewport(rect.x, rect.y, rect.w, rect.h);
        glScissor(rect.x, rect.y, rect.w, rect.h);
        if (pass.clearFlags != CameraClearFlags::Nothing) {
            // Both clearing modes reset depth, so a later camera is not hidden by an earlier one's
            // meshes. With Depth the earlier picture stays as the background; with Nothing depth
            // stays as well.
            GLbitfield bits = GL_DEPTH_BUFFER_BIT;
            if (pass.clearFlags == CameraClearFlags::SolidColor) {
                glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
                bits |= GL_COLOR_BUFFER_BIT;
            }
            glDepthMask(GL_TRUE);
            glClear(bits);
            record.push_back({p, DrawKind::Clear, uint64_t(pass.clearFlags)});
        }
        // Matrices apply from the right: world to camera first, then to clip space.
        const Mat4 viewProjection = pass.projection * pass.view;

        // Opaque lit meshes.
        if (pass.meshes.count) {
            // Depth is tested and written and blending is off, so meshes may come in any order
            // without changing which surface shows.
            glUseProgram(g.lit);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            glUniformMatrix4fv(g.litU.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
            glUniform3fv(g.litU.cameraPosition, 1, &pass.cameraPosition[0]);
            // The light directions are given relative to the camera and turned into world space
            // here, so the lighting follows the view when the camera turns.
            const Vec3 key = glm::normalize(pass.cameraRotation * lights_.keyFromCamera);
            const Vec3 fill = glm::normalize(pass.cameraRotation * lights_.fillFromCamera);
            glUniform3fv(g.litU.keyDirection, 1, &key[0]);
            glUniform3f(g.litU.keyColor, lights_.keyColor.r, lights_.keyColor.g, lights_.keyColor.b);
            glUniform3fv(g.litU.fillDirection, 1, &fill[0]);
            glUniform3f(g.litU.fillColor, lights_.fillColor.r, lights_.fillColor.g, lights_.fillColor.b);
            glUniform3f(g.litU.skyColor, lights_.skyColor.r, lights_.skyColor.g, lights_.skyColor.b);
            glUniform3f(g.litU.groundColor, lights_.groundColor.r, lights_.groundColor.g, lights_.groundColor.b);
            glUniform1i(g.litU.mainTex, 0);
            glActiveTexture(GL_TEXTURE0);
            for (uint32_t i = 0; i < pass.meshes.count; ++i) {
                const MeshDraw& d = list.meshes[pass.meshes.first + i];
                GpuMesh* gm = g.Upload(*d.mesh);
                // The inverse transpose keeps normals perpendicular under uneven scale: a model
                // stretched by 2 along x scales the normals' x by 0.5.
                const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
                glUniformMatrix4fv(g.litU.model, 1, GL_FALSE, &d.model[0][0]);
                // Outward faces turn clockwise on screen (left-handed world); a mirroring scale flips that.
                glFrontFace(glm::determinant(glm::mat3(d.model)) < 0.0f ? GL_CCW : GL_CW);
                glUniformMatrix3fv(g.litU.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
                // A mesh without a material is drawn white, lit and untextured.
                const Color tint = d.material ? d.material->color() : Color::White();
                glUniform4f(g.litU.tint, tint.r, tint.g, tint.b, tint.a);
                glUniform1f(g.litU.unlit, d.material ? d.material->unlit() : 0.0f);
                g.occluderCenters.clear();
                g.occluderToUnits.clear();
                for (uint32_t k = 0; k < d.occluders.count; ++k) {
                    // Two steps: the mesh's range selects entries of occluderRefs, and these index
                    // the shared occluders, so an item shading several meshes is stored once.
                    const OccluderDraw& o = list.occluders[list.occluderRefs[d.occluders.first + k]];
                    g.occluderCenters.push_back(o.center);
                    g.occluderToUnits.push_back(o.toUnit);
                }
                // Sent even when 0, because a uniform keeps the previous mesh's value. The count
                // has to stay within kMaxOccluders, the size of the shader's arrays.
                glUniform1i(g.litU.occluderCount, GLint(d.occluders.count));
                if (d.occluders.count) {
                    glUniform3fv(g.litU.occluderCenter, GLsizei(d.occluders.count), &g.occluderCenters[0][0]);
                    glUniformMatrix3fv(g.litU.occluderToUnit, GLsizei(d.occluders.count), GL_FALSE,
                                       &g.occluderToUnits[0][0][0]);
                }
                // The outer bind is needed because Bind leaves a current copy unbound.
                glBindTexture(GL_TEXTURE_2D, g.Bind(d.material ? d.material->mainTexture() : nullptr));
                // Comes after Upload, which leaves no vertex array bound when it had to upload.
                glBindVertexArray(gm->vao);
                glDrawElements(GL_TRIANGLES, gm->count, GL_UNSIGNED_INT, nullptr);
                record.push_back({p, DrawKind::Mesh, d.rendererId});
            }
            glBindVertexArray(0);
            // Undoes the winding a mirrored mesh may have left.
            glFrontFace(GL_CW);
        }

        // Contact shadows: soft discs on the floor, behind anything in front of them.
        if (pass.shadows.count) {
            g.shadowVertices.clear();
            for (uint32_t i = 0; i < pass.shadows.count; ++i) {
                const ShadowDraw& s = list.shadows[pass.shadows.first + i];
                const Vec3 c = s.center;
                const float r = s.radius;
                // A flat square in the world's XZ plane, twice the radius wide. The corner values
                // -1 to 1 tell the shader where in the disc a pixel lies.
                const ShadowVertex q[4] = {{c + Vec3(-r, 0, -r), {-1, -1, s.opacity}},
                                           {c + Vec3(r, 0, -r), {1, -1, s.opacity}},
                                           {c + Vec3(r, 0, r), {1, 1, s.opacity}},
                                           {c + Vec3(-r, 0, r), {-1, 1, s.opacity}}};
                // Two triangles sharing the diagonal from corner 0 to corner 2. All shadows of the
                // pass go into one buffer and one draw.
                for (int k : {0, 1, 2, 0, 2, 3}) g.shadowVertices.push_back(q[k]);
                record.push_back({p, DrawKind::Shadow, s.casterId});
            }
            glUseProgram(g.shadow);
            glUniformMatrix4fv(g.shadowViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
            glEnable(GL_DEPTH_TEST);
            // Tested against the meshes but not written, so overlapping discs do not cut each
            // other out.
            glDepthMask(GL_FALSE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pulls the discs slightly towards the camera in depth only; lying on their receiver,
            // they would otherwise flicker against it.
            glPolygonOffset(-1.0f, -4.0f);
            glEnable(GL_BLEND);
            // Expects premultiplied output: black with alpha 0.4 leaves 0.6 of the floor's colour.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBindVertexArray(g.shadowVao);
            glBindBuffer(GL_ARRAY_BUFFER, g.shadowVbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.shadowVertices.size() * sizeof(ShadowVertex)),
                         g.shadowVertices.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(g.shadowVertices.size()));
            glBindVertexArray(0);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }

        // Outlines: silhouettes into the mask, then a ring around them over the scene.
        if (pass.outlines.count) {
            g.EnsureMask();
            glBindFramebuffer(GL_FRAMEBUFFER, g.maskFbo);
            // The same viewport as the scene, so each mask pixel lies under the matching frame
            // pixel. The scissor limits the clear to this camera's part.
            glViewport(rect.x, rect.y, rect.w, rect.h);
            glScissor(rect.x, rect.y, rect.w, rect.h);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glUseProgram(g.flat);
            glUniformMatrix4fv(g.flatViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
            // The ring is drawn only where the silhouettes can reach: their screen box plus the width.
            const float widthPx = Highlighter::kWidthPixelsAt960 * float(g.height) / 960.0f;
            // Starts inside out, so the first projected corner sets both ends.
            float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
            for (uint32_t i = 0; i < pass.outlines.count; ++i) {
                const OutlineDraw& o = list.outlines[pass.outlines.first + i];
                // o.mesh indexes the whole list's meshes; the pass's first mesh is not added.
                const MeshDraw& d = list.meshes[o.mesh];
                GpuMesh* gm = g.Upload(*d.mesh);
                glUniformMatrix4fv(g.flatModel, 1, GL_FALSE, &d.model[0][0]);
                // The mask has 8 bits a channel and is cleared to 0. The floor of 1/255 keeps a
                // nearly faded silhouette distinguishable from the empty background.
                glUniform4f(g.flatColor, o.color.r, o.color.g, o.color.b, std::max(o.color.a, 1.0f / 255.0f));
                glBindVertexArray(gm->vao);
                glDrawElements(GL_TRIANGLES, gm->count, GL_UNSIGNED_INT, nullptr);
                record.push_back({p, DrawKind::Outline, d.rendererId});
                for (int corner = 0; corner < 8; ++corner) {
                    // The three bits of the corner number choose the signs: 5 is binary 101,
                    // giving +x, -y, +z.
                    const Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
                    Vec4 clip = viewProjection * Vec4(d.worldBounds.center + sign * d.worldBounds.extents, 1.0f);
                    // A corner at or behind the camera's plane has no usable screen position, so
                    // the box opens to everything and is cut to the viewport later.
                    if (clip.w <= 1e-5f) {
                        minX = minY = -1e9f;
                        maxX = maxY = 1e9f;
                        continue;
                    }
                    // From -1..1 to pixels: 0.5 in a viewport 800 wide starting at 0 gives 600.
                    const float sx = rect.x + (clip.x / clip.w * 0.5f + 0.5f) * rect.w;
                    const float sy = rect.y + (clip.y / clip.w * 0.5f + 0.5f) * rect.h;
                    minX = std::min(minX, sx), maxX = std::max(maxX, sx);
                    minY = std::min(minY, sy), maxY = std::max(maxY, sy);
                }
            }
            glBindVertexArray(0);
            glBindFramebuffer(GL_FRAMEBUFFER, g.msaaFbo);
            // Whole pixels for the ring's width, plus 2 to spare for rounding and soft edges.
            const int pad = int(std::ceil(widthPx)) + 2;
            // The limits come before the conversion, since a float beyond int's range has no
            // defined result. A fully opened box becomes -1000000 with size 2000000, which still
            // covers the screen.
            const IntRect box{int(std::floor(std::max(minX, -1e6f))) - pad, int(std::floor(std::max(minY, -1e6f))) - pad,
                              int(std::ceil(std::min(maxX - minX, 2e6f))) + 2 * pad,
                              int(std::ceil(std::min(maxY - minY, 2e6f))) + 2 * pad};
            const IntRect ring = Intersect(box, rect);
            if (ring.w > 0 && ring.h > 0) {
                glScissor(ring.x, ring.y, ring.w, ring.h);
                glUseProgram(g.outline);
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, g.maskTexture);
                glUniform1i(g.outlineMask, 0);
                glUniform1f(g.outlineWidth, widthPx);
                // Depth testing is still off from the mask, so the ring also shows over meshes
                // standing in front of the outlined one.
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glBindVertexArray(g.emptyVao);
                // Three vertices without a buffer, so the vertex shader has to make their
                // positions itself. The scissor limits the work to the ring's box.
                glDrawArrays(GL_TRIANGLES, 0, 3);
                glBindVertexArray(0);
            }
            glScissor(rect.x, rect.y, rect.w, rect.h);
        }

        // The canvases of this camera. One at a plane is tested against the 3D pass's depth, which
        // it leaves alone, so meshes nearer than the plane stay in front of it.
        if (!pass.canvases.empty()) {
            glUseProgram(g.ui);
            glDepthMask(GL_FALSE);
            glDepthFunc(GL_LEQUAL);
            glEnable(GL_BLEND);
            // The full target size, matching the full viewport below, not the camera's rectangle.
            glUniform2f(g.uiScreen, float(g.width), float(g.height));
            glUniform1i(g.uiTexture, 0);
            glActiveTexture(GL_TEXTURE0);
            // UI positions are whole-screen pixels, whatever the camera's viewport.
            glViewport(0, 0, g.width, g.height);
            // Stays bound through the loop: texture uploads in Bind do not touch vertex arrays.
            glBindVertexArray(g.uiVao);
            for (const CanvasDraw& c : pass.canvases) {
                const Canvas2D& canvas = ui.canvases()[c.canvas];
                if (c.depthTested) glEnable(GL_DEPTH_TEST);
                else glDisable(GL_DEPTH_TEST);
                glUniform1f(g.uiDepth, c.depthTested ? c.depth : 0.0f);
                for (uint32_t b = 0; b < canvas.batchCount; ++b) {
                    const Batch2D& batch = ui.batches()[canvas.firstBatch + b];
                    // An unclipped batch is still held to the camera's rectangle, as the viewport
                    // no longer does that.
                    const IntRect clip = batch.clipped ? Intersect(ToPixels(batch.clip), rect) : rect;
                    if (clip.w <= 0 || clip.h <= 0 || batch.indexCount == 0) continue;
                    glScissor(clip.x, clip.y, clip.w, clip.h);
                    // Colours are premultiplied in both modes; additive simply keeps all of what
                    // is behind.
                    glBlendFunc(GL_ONE, batch.blend == Blend2D::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                    glBindTexture(GL_TEXTURE_2D, g.Bind(batch.texture));
                    // The offset is in bytes: a batch starting at index 6 begins at byte 24. The
                    // indices refer to the vertices of the whole queue.
                    glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                                   (void*)(uintptr_t(batch.firstIndex) * sizeof(uint32_t)));
                }
                // One record per canvas, even when its batches were all skipped, so the record
                // does not depend on clipping.
                record.push_back({p, DrawKind::Canvas, canvas.id});
            }
            glBindVertexArray(0);
            // Particles are drawn in the scene again and need the camera's viewport back.
            glViewport(rect.x, rect.y, rect.w, rect.h);
            glScissor(rect.x, rect.y, rect.w, rect.h);
        }

        // Particles: camera-facing shapes.
        if (pass.particles.count) {
            // The camera's right and up in world space; quads built on them face the camera.
            const Vec3 right = pass.cameraRotation * Vec3(1, 0, 0);
            const Vec3 up = pass.cameraRotation * Vec3(0, 1, 0);
            g.particleVertices.clear();
            for (uint32_t i = 0; i < pass.particles.count; ++i) {
                const ParticleDraw& pd = list.particles[pass.particles.first + i];
                const ParticleSystem& system = *pd.system;
                const float shape = float(int(system.settings().shape));
                for (const Particle& pt : system.particles()) {
                    const float half = system.SizeOf(pt) * 0.5f;
                    const Color c = system.ColorOf(pt);
                    // The quad's half axes, turned by the particle's rotation within the view
                    // plane. At a quarter turn the x axis points along the camera's up and the y
                    // axis along its left.
                    const float cs = std::cos(pt.rotation) * half, sn = std::sin(pt.rotation) * half;
                    const Vec3 ax = right * cs + up * sn, ay = -right * sn + up * cs;
                    const Vec4 col{c.r, c.g, c.b, c.a};
                    const ParticleVertex q[4] = {{pt.position - ax - ay, {-1, -1}, col, shape},
                                                 {pt.position + ax - ay, {1, -1}, col, shape},
                                                 {pt.position + ax + ay, {1, 1}, col, shape},
                                                 {pt.position - ax + ay, {-1, 1}, col, shape}};
                    for (int k : {0, 1, 2, 0, 2, 3}) g.particleVertices.push_back(q[k]);
                }
                // Recorded for a system without live particles as well; the draw below is skipped
                // when none of them has any.
                record.push_back({p, DrawKind::Particles, pd.systemId});
            }
            if (!g.particleVertices.empty()) {
                glUseProgram(g.particle);
                glUniformMatrix4fv(g.particleViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
                // Canvases may have switched the test off. Particles hide behind meshes but write
                // no depth, so they do not cut holes in each other.
                glEnable(GL_DEPTH_TEST);
                glDepthMask(GL_FALSE);
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glBindVertexArray(g.particleVao);
                glBindBuffer(GL_ARRAY_BUFFER, g.particleVbo);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.particleVertices.size() * sizeof(ParticleVertex)),
                             g.particleVertices.data(), GL_STREAM_DRAW);
                glDrawArrays(GL_TRIANGLES, 0, GLsizei(g.particleVertices.size()));
                glBindVertexArray(0);
            }
        }
    }

    // Resolve the samples, keep the frame for screenshots, show it.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.resolveFbo);
    // Turns the samples into single pixels. ES 3 demands equal source and target rectangles for
    // this, so any scaling waits for the next copy.
    glBlitFramebuffer(0, 0, g.width, g.height, 0, 0, g.width, g.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g.hasFrame = true;
    if (present_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const int ww = window_->drawableWidth(), wh = window_->drawableHeight();
        // Reads the resolved picture, which may be scaled. Equal sizes copy pixel for pixel;
        // otherwise linear filtering smooths the change.
        glBlitFramebuffer(0, 0, g.width, g.height, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT,
                          ww == g.width && wh == g.height ? GL_NEAREST : GL_LINEAR);
        window_->Present();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.Evict();
    // One check per frame covers the calls before it, and at most five are logged, since a lasting
    // error would otherwise fill the log.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        static int reported = 0;
        if (reported++ < 5) Log::Error("render: GL error " + std::to_string(err) + " in a frame");
    }
}

// Reads the last resolved frame as RGBA, top row first. Returns false with a size of 0 when no
// frame has been drawn since the targets were made or resized; `rgba` is then left as it was.
bool GlesRenderDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& g = *impl_;
    if (!g.hasFrame) {
        width = height = 0;
        return false;
    }
    width = g.width;
    height = g.height;
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    const size_t row = size_t(width) * 4;
    // GL's first row is the bottom one, so rows are copied in reverse: in a picture 3 high, output
    // row 0 comes from row 2.
    for (int y = 0; y < height; ++y) std::memcpy(&rgba[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
    return true;
}

}  // namespace eng
