/*
 * Draws the engine's frames with OpenGL, keeping GPU copies of meshes and textures and a record of
 * the GL state so that unchanged data and state are not sent again. After a successful Initialize,
 * a frame runs from BeginFrame through BeginCamera and that camera's draws to DrawUi and EndFrame.
 * Instances and bone palettes must be uploaded before the draws that read them. A GPU copy is made
 * when its source is first drawn, refreshed when the source's version number changes, and freed by
 * EndFrame once it has gone unused. All of this state sits in Impl and needs the GL context
 * current.
 */
#include "engine/render/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// Counted in frames since the copy was last drawn; EndFrame does the freeing.
constexpr uint64_t UNUSED_FRAMES_BEFORE_FREE = 120;

struct LineVertex {
    Vector3 position;
    Color color;
};

// The GPU copy of one mesh, found by the mesh's id. The skin has its own version and buffer, so a
// change to the vertices alone does not send the bone weights again.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint skinBuffer = 0;  // bone indices and weights, for skinned meshes
    GLsizei indexCount = 0;
    size_t vertexCapacity = 0;  // bytes
    size_t indexCapacity = 0;
    uint64_t version = 0;
    uint64_t skinVersion = 0;
    uint64_t lastUsed = 0;
};

// What the skinning shader reads per vertex besides the mesh's own attributes.
struct SkinVertex {
    uint8_t boneIndices[4];
    float weights[4];
};

struct GpuTexture {
    GLuint texture = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    std::weak_ptr<const UiTexture> uiSource;  // interface textures are keyed by address
};

// Every uniform any program reads; locations are looked up once, at link time.
enum class Uniform : uint8_t {
    ViewProj,
    View,
    Proj,
    CameraPos,
    FogColor,
    FogDensity,
    SunDirection,
    SunColor,
    AmbientSky,
    AmbientEquator,
    AmbientGround,
    Lit,
    HasTexture,
    MainTex,
    InvViewProj,
    SkyColor,
    HorizonColor,
    GroundColor,
    Exponent,
    FogFill,
    FogHeight,
    ScreenSize,
    Texture,
    BonePalette,
    Count
};

// Indexed by Uniform, so both lists must keep the same order. The assertion below catches a
// missing name but not two that are swapped.
constexpr const char* UNIFORM_NAMES[] = {
    "u_ViewProj",     "u_View",     "u_Proj",        "u_CameraPos",      "u_FogColor",      "u_FogDensity",
    "u_SunDirection", "u_SunColor", "u_AmbientSky",  "u_AmbientEquator", "u_AmbientGround", "u_Lit",
    "u_HasTexture",   "u_MainTex",  "u_InvViewProj", "u_SkyColor",       "u_HorizonColor",  "u_GroundColor",
    "u_Exponent",     "u_FogFill",  "u_FogHeight",   "u_ScreenSize",     "u_Texture",       "u_BonePalette",
};
static_assert(std::size(UNIFORM_NAMES) == static_cast<size_t>(Uniform::Count));

// A linked program with its uniform locations and the values it last received. GL keeps uniform
// values in the program object, so the cached values stay true when another program is used and
// from one frame to the next, and ForgetState leaves them alone.
struct Program {
    GLuint id = 0;
    GLint locations[static_cast<size_t>(Uniform::Count)] = {};
    // Points at the counter in Impl::stats. Initialize sets it after linking and before the first
    // Set, because At writes through it. BeginFrame resets the stats in place, so the pointer
    // stays valid.
    int* uniformSets = nullptr;
    // The camera whose view and lighting this program holds (see Impl::cameraSerial).
    uint64_t cameraSerial = 0;
    // Material state last sent, so repeated materials send nothing.
    float lit = -1.0f;
    // Like lit, starts at a value that is neither 0 nor 1, so the first draw always sends it.
    float hasTexture = -1.0f;

    // GL gives -1 for a name the program does not use, and Set then skips it; callers can
    // therefore set the same list of uniforms on different programs.
    void ResolveLocations() {
        for (size_t i = 0; i < std::size(locations); ++i)
            locations[i] = glGetUniformLocation(id, UNIFORM_NAMES[i]);
    }
    // Counts a located uniform as sent, so it should be called only when a glUniform call follows.
    GLint At(Uniform u) {
        const GLint location = locations[static_cast<size_t>(u)];
        if (location >= 0) ++*uniformSets;
        return location;
    }
    void Set(Uniform u, float v) {
        if (const GLint l = At(u); l >= 0) glUniform1f(l, v);
    }
    // Samplers have to go through this overload: GL rejects a float for a sampler uniform.
    void Set(Uniform u, int v) {
        if (const GLint l = At(u); l >= 0) glUniform1i(l, v);
    }
    void Set(Uniform u, const Vector2& v) {
        if (const GLint l = At(u); l >= 0) glUniform2f(l, v.x, v.y);
    }
    void Set(Uniform u, const Vector3& v) {
        if (const GLint l = At(u); l >= 0) glUniform3f(l, v.x, v.y, v.z);
    }
    void Set(Uniform u, const Matrix4& m) {
        // No transposing: glm stores matrices column by column, as GL expects them.
        if (const GLint l = At(u); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(m));
    }
};

// Returns a shader the caller must delete, or 0 after logging the compiler's message.
GLuint CompileStage(GLenum stage, const std::string& source, const char* label) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error("Shader {0} ({1}) failed to compile: {2}", label,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool Link(Program& program, const std::string& header, const char* vertex, const char* fragment,
          const char* label) {
    // Both stages are compiled before either result is checked, so one run logs the errors of
    // both.
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, header + vertex, label);
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, header + fragment, label);
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    // A shader attached to a program is only marked for deletion here; GL keeps it until the
    // program lets go of it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof(log), nullptr, log);
        Log::Error("Shader {0} failed to link: {1}", label, log);
        return false;
    }
    // Locations exist only after linking, so this cannot move up.
    program.ResolveLocations();
    return true;
}

}  // namespace

// The device's whole state. Code that changes the program, the texture on unit 0, the vertex
// array, culling, blending or depth writes should use the helpers below or update the matching
// member itself. Otherwise a later helper call may take the state for unchanged and skip a change
// that is needed.
struct GlDevice::Impl {
    bool ready = false;
    uint64_t frame = 0;
    RenderStats stats;
    Program meshProgram, skinnedProgram, particleProgram, skyProgram, uiProgram, lineProgram;
    GLuint paletteTexture = 0;
    int paletteRows = 0;  // rows of PALETTE_TEXTURE_WIDTH texels allocated
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;  // bytes
    size_t uiCapacity = 0;        // bytes
    GLuint lineVao = 0, lineBuffer = 0;
    size_t lineCapacity = 0;  // bytes
    GLuint emptyVao = 0;
    GLuint uiVao = 0, uiBuffer = 0;
    GLuint whiteTexture = 0;
    GLuint framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
    int offscreenWidth = 0, offscreenHeight = 0;
    int frameWidth = 0, frameHeight = 0;
    CameraFrame camera;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<const UiTexture*, GpuTexture> uiTextures;
    std::vector<float> interleaved;  // mesh upload scratch, kept between uploads
    std::vector<SkinVertex> skinVertices;
    std::vector<UiVertex> uiVertices;
    std::vector<LineVertex> lineVertices;

    // GL state as last set in this frame, so unchanged state is not sent again. Other
    // code (the developer overlay) draws between frames, so BeginFrame forgets it all.
    uint64_t cameraSerial = 0;
    GLuint boundProgram = 0;
    GLuint boundTexture = 0;
    GLuint boundVao = 0;
    // These three hold -1 for unknown, 0 for off and 1 for on. Since -1 equals neither setting,
    // the first request after ForgetState always reaches GL.
    int cullFace = -1;
    int blend = -1;
    int depthWrite = -1;

    void ForgetState() {
        boundProgram = boundTexture = boundVao = 0;
        cullFace = blend = depthWrite = -1;
        // BindTexture and FillTexture work on the active unit, which has to be unit 0 for the
        // recorded texture to be the right one.
        glActiveTexture(GL_TEXTURE0);
    }
    void UseProgram(Program& program) {
        if (boundProgram == program.id) return;
        glUseProgram(program.id);
        boundProgram = program.id;
        // Counted after the early return, so the figure is the number of real switches, not of
        // requests.
        stats.programBinds += 1;
    }
    void BindTexture(GLuint texture) {
        if (boundTexture == texture) return;
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture = texture;
        stats.textureBinds += 1;
    }
    void BindVertexArray(GLuint vao) {
        if (boundVao == vao) return;
        glBindVertexArray(vao);
        boundVao = vao;
    }
    // The caller must pass the member that records this very capability, as cullFace does for
    // GL_CULL_FACE; nothing here ties the two together.
    static void Toggle(int& current, bool on, GLenum capability) {
        if (current == static_cast<int>(on)) return;
        if (on) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
        current = on;
    }
    void SetDepthWrite(bool on) {
        if (depthWrite == static_cast<int>(on)) return;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
        depthWrite = on;
    }
    // Sends `bytes` to `buffer` in one upload. The storage is orphaned rather than
    // overwritten, so the driver never waits for the last frame to finish reading it;
    // it only grows when too small.
    void Stream(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
        // The element array binding belongs to the bound vertex array, so the mesh's own must be
        // bound before its indices are streamed.
        glBindBuffer(target, buffer);
        // Grows at least twofold, so a slowly growing load does not reallocate at a new size each
        // time: from 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
        if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
        stats.bufferUploads += 1;
    }

    void DestroyTarget() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
        if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
        // Framebuffer 0 is the window's own, so with no off-screen target BeginFrame and
        // ReadPixels work on the window.
        framebuffer = colorBuffer = depthBuffer = 0;
    }

    // Replaces any earlier target and leaves framebuffer 0 bound; BeginFrame binds the new one. If
    // GL finds the target incomplete it is destroyed again, and drawing goes to the window.
    bool CreateTarget(int width, int height) {
        DestroyTarget();
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Log::Error("Off-screen target {0}x{1} could not be created", width, height);
            DestroyTarget();
        }
        return complete;
    }

    GpuMesh& Upload(const Mesh& mesh) {
        // Creates an empty entry on first sight of the mesh. The reference stays good while other
        // meshes are added, since unordered_map does not move its elements; only EndFrame erases.
        GpuMesh& gpu = meshes[mesh.Id()];
        // Marked before the early return, so a mesh that is drawn but never changes is not freed
        // as unused.
        gpu.lastUsed = frame;
        if (gpu.vao != 0 && gpu.version == mesh.Version()) return gpu;
        if (gpu.vao == 0) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vertexBuffer);
            glGenBuffers(1, &gpu.indexBuffer);
            glBindVertexArray(gpu.vao);
            // The vertex array is bound directly just above, so the record is brought up to date
            // by hand.
            boundVao = gpu.vao;
            // glVertexAttribPointer stores the buffer bound at the time of the call. Later uploads
            // refill this same buffer, so the layout is described only once per mesh.
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
            // Each vertex is 12 floats, 48 bytes: position at byte 0, normal at 12, texture
            // coordinates at 24 and colour at 32. The interleaving loop below must write them in
            // this order.
            const GLsizei stride = 12 * sizeof(float);
            glEnableVertexAttribArray(gl_shaders::ATTRIB_POSITION);
            glVertexAttribPointer(gl_shaders::ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(gl_shaders::ATTRIB_NORMAL);
            glVertexAttribPointer(gl_shaders::ATTRIB_NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(gl_shaders::ATTRIB_UV);
            glVertexAttribPointer(gl_shaders::ATTRIB_UV, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(gl_shaders::ATTRIB_COLOR);
            glVertexAttribPointer(gl_shaders::ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(8 * sizeof(float)));
            // Every mesh reads its per-instance data from the one shared instance buffer;
            // each draw points these attributes at its range (PointInstances).
            for (unsigned location = gl_shaders::ATTRIB_MODEL; location <= gl_shaders::ATTRIB_PALETTE_BASE;
                 ++location) {
                glEnableVertexAttribArray(location);
                // A divisor of 1 moves these attributes on once per instance instead of once per
                // vertex.
                glVertexAttribDivisor(location, 1);
            }
            // Recorded in the vertex array, so binding that array later also brings back its
            // indices.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        } else {
            // Bound before the upload, or the index buffer would be attached to whichever mesh was
            // drawn last.
            BindVertexArray(gpu.vao);
        }
        interleaved.clear();
        interleaved.reserve(mesh.VertexCount() * 12);
        for (size_t i = 0; i < mesh.VertexCount(); ++i) {
            const Vector3& p = mesh.Positions()[i];
            const Vector3& n = mesh.Normals()[i];
            const Vector2& uv = mesh.Uvs()[i];
            const Color& c = mesh.Colors()[i];
            interleaved.insert(interleaved.end(),
                               {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        }
        // Meshes rebuilt every frame (particles) keep their buffers' storage.
        Stream(GL_ARRAY_BUFFER, gpu.vertexBuffer, gpu.vertexCapacity, interleaved.data(),
               interleaved.size() * sizeof(float));
        Stream(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer, gpu.indexCapacity, mesh.Indices().data(),
               mesh.Indices().size() * sizeof(uint32_t));
        gpu.indexCount = static_cast<GLsizei>(mesh.Indices().size());
        // Must run while this mesh's vertex array is still bound, as it changes that array's
        // attributes.
        UploadSkin(mesh, gpu);
        gpu.version = mesh.Version();
        boundVao = gpu.vao;
        return gpu;
    }

    // Bone indices and weights go in a buffer of their own, read only by the skinning program.
    void UploadSkin(const Mesh& mesh, GpuMesh& gpu) {
        using gl_shaders::ATTRIB_BONE_INDICES;
        using gl_shaders::ATTRIB_BONE_WEIGHTS;
        // An equal version is not enough for a skinned mesh that has no buffer yet: a fresh entry
        // starts at version 0, which could match the mesh's own number before anything was sent.
        if (gpu.skinVersion == mesh.SkinVersion() && (gpu.skinBuffer != 0 || !mesh.IsSkinned())) return;
        gpu.skinVersion = mesh.SkinVersion();
        if (!mesh.IsSkinned()) {
            // A mesh that has lost its skin must stop reading the old buffer.
            glDisableVertexAttribArray(ATTRIB_BONE_INDICES);
            glDisableVertexAttribArray(ATTRIB_BONE_WEIGHTS);
            return;
        }
        skinVertices.clear();
        for (const BoneWeights& influence : mesh.BoneWeightsList()) {
            SkinVertex vertex{};
            for (size_t k = 0; k < 4; ++k) {
                vertex.boneIndices[k] = influence.boneIndices[k];
                vertex.weights[k] = influence.weights[k];
            }
            skinVertices.push_back(vertex);
        }
        if (gpu.skinBuffer == 0) glGenBuffers(1, &gpu.skinBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.skinBuffer);
        // Allocated at the exact size and marked static, unlike the streamed buffers.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skinVertices.size() * sizeof(SkinVertex)),
                     skinVertices.data(), GL_STATIC_DRAW);
        stats.bufferUploads += 1;
        glEnableVertexAttribArray(ATTRIB_BONE_INDICES);
        // Not normalised, so bone index 7 reaches the shader as 7.0 and not as 7/255.
        glVertexAttribPointer(ATTRIB_BONE_INDICES, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(SkinVertex),
                              reinterpret_cast<void*>(offsetof(SkinVertex, boneIndices)));
        glEnableVertexAttribArray(ATTRIB_BONE_WEIGHTS);
        glVertexAttribPointer(ATTRIB_BONE_WEIGHTS, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                              reinterpret_cast<void*>(offsetof(SkinVertex, weights)));
    }

    // Binds the texture without touching boundTexture, so a caller within a frame must record it
    // afterwards, as both Bind overloads do. Initialize need not, because BeginFrame forgets the
    // state.
    static void FillTexture(GLuint texture, int width, int height, const uint8_t* pixels, bool smooth) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
        // Only level 0 is filled. GL's default minifying filter expects mipmaps and would treat
        // the texture as incomplete, so a plain filter has to be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // Returns the texture to sample, uploading it first when its version has changed; null gives
    // the 1x1 white texture. An upload also leaves the texture bound and recorded, so the
    // BindTexture that follows then has nothing to do.
    GLuint Bind(const Texture* texture) {
        if (texture == nullptr) return whiteTexture;
        GpuTexture& gpu = textures[texture->Id()];
        gpu.lastUsed = frame;
        if (gpu.texture == 0) glGenTextures(1, &gpu.texture);
        if (gpu.version != texture->Version()) {
            FillTexture(gpu.texture, texture->Width(), texture->Height(), texture->Pixels().data(),
                        texture->Smooth());
            boundTexture = gpu.texture;
            gpu.version = texture->Version();
        }
        return gpu.texture;
    }

    GLuint Bind(const std::shared_ptr<const UiTexture>& texture) {
        if (!texture) return whiteTexture;
        GpuTexture& gpu = uiTextures[texture.get()];
        gpu.lastUsed = frame;
        // A new texture at a freed address must not reuse the old upload.
        if (gpu.uiSource.lock() != texture) gpu.version = 0;
        gpu.uiSource = texture;
        if (gpu.texture == 0) glGenTextures(1, &gpu.texture);
        // Four bytes per pixel: 64x32 needs 8192. Negative sizes count as 0 before the conversion
        // to unsigned, where they would become huge.
        const size_t expected =
            static_cast<size_t>(std::max(texture->width, 0)) * std::max(texture->height, 0) * 4;
        if (gpu.version != texture->version) {
            // The size is checked because glTexImage2D reads width * height * 4 bytes whatever the
            // vector holds. A rejected texture keeps its old version number here, so it is checked
            // again at the next use.
            if (texture->width <= 0 || texture->height <= 0 || texture->rgba.size() != expected) {
                Log::Error("Interface texture {0}x{1} with {2} bytes skipped", texture->width,
                           texture->height, texture->rgba.size());
                return whiteTexture;
            }
            FillTexture(gpu.texture, texture->width, texture->height, texture->rgba.data(), true);
            boundTexture = gpu.texture;
            gpu.version = texture->version;
        }
        return gpu.texture;
    }

    // The camera and the lighting, sent once per program for each camera drawn.
    void SetPerCamera(Program& program) {
        // BeginCamera raises the serial for each camera and it never starts over with a new frame.
        // If a program draws 50 meshes under serial 7, the first sends these uniforms and the
        // other 49 return here. The program must be in use by now, because glUniform writes to the
        // current one.
        if (program.cameraSerial == cameraSerial) return;
        program.cameraSerial = cameraSerial;
        // Read only on a program's first draw for a camera, so a settings change later in that
        // camera's pass does not reach this program until the next camera.
        const RenderSettingsData& settings = RenderSettings::Current();
        program.Set(Uniform::ViewProj, camera.projection * camera.view);
        program.Set(Uniform::View, camera.view);
        program.Set(Uniform::Proj, camera.projection);
        program.Set(Uniform::CameraPos, camera.position);
        program.Set(Uniform::FogColor, Vector3(settings.fogColor));
        // Fog that is switched off is sent as density 0, so the shaders need no separate switch.
        program.Set(Uniform::FogDensity, settings.fog ? settings.fogDensity : 0.0f);
        program.Set(Uniform::SunDirection, Normalized(settings.sunDirection));
        program.Set(Uniform::SunColor, Vector3(settings.sunColor) * settings.sunIntensity);
        program.Set(Uniform::AmbientSky, Vector3(settings.ambientSkyColor));
        program.Set(Uniform::AmbientEquator, Vector3(settings.ambientEquatorColor));
        program.Set(Uniform::AmbientGround, Vector3(settings.ambientGroundColor));
    }

    // Points the bound vertex array's per-instance attributes at the first instance of a draw. The
    // start is given as a byte offset because neither GL 3.3 nor GLES 3.0 has a draw call that
    // takes a base instance.
    void PointInstances(uint32_t firstInstance) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
        // A matrix attribute takes four locations in a row, one per column, with the columns 16
        // bytes apart.
        for (unsigned column = 0; column < 4; ++column) {
            glVertexAttribPointer(gl_shaders::ATTRIB_MODEL + column, 4, GL_FLOAT, GL_FALSE,
                                  sizeof(InstanceData),
                                  reinterpret_cast<void*>(base + column * sizeof(Vector4)));
        }
        glVertexAttribPointer(gl_shaders::ATTRIB_TINT, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
        glVertexAttribPointer(gl_shaders::ATTRIB_PALETTE_BASE, 1, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, paletteBase)));
    }

    void Draw(const Mesh& mesh, const Material& material, uint32_t firstInstance, uint32_t count,
              bool skinned) {
        // Comes first because an upload binds the mesh's vertex array; the binding further down
        // then costs nothing.
        GpuMesh& gpu = Upload(mesh);
        if (gpu.indexCount == 0 || count == 0) return;
        const ShaderKind kind = material.Kind();
        const bool particle = kind == ShaderKind::Particle;
        // A particle material decides by itself. Otherwise the skinned program is used only if the
        // caller asks for it and the mesh has bone weights; without them it is drawn as a plain
        // mesh.
        Program& program = particle                      ? particleProgram
                           : skinned && mesh.IsSkinned() ? skinnedProgram
                                                         : meshProgram;
        UseProgram(program);
        SetPerCamera(program);
        const Texture* texture = material.MainTexture();
        BindTexture(Bind(texture));
        if (particle) {
            const float hasTexture = texture != nullptr ? 1.0f : 0.0f;
            // Sent only on a change; the value then stays in the program, so a run of particles
            // with textures sends it once.
            if (program.hasTexture != hasTexture) program.Set(Uniform::HasTexture, hasTexture);
            program.hasTexture = hasTexture;
        } else {
            const float lit = kind == ShaderKind::Lit ? 1.0f : 0.0f;
            if (program.lit != lit) program.Set(Uniform::Lit, lit);
            program.lit = lit;
        }
        // Sprites and particles are seen from both sides.
        Toggle(cullFace, !(kind == ShaderKind::Sprite || particle), GL_CULL_FACE);
        BindVertexArray(gpu.vao);
        // Attribute pointers are stored in the bound vertex array, so this must follow the line
        // above.
        PointInstances(firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        stats.drawCalls += 1;
        if (count > 1) stats.instancedBatches += 1;
        // 36 indices drawn 10 times count as 120 triangles. The product is made in 64 bits, since
        // a large batch could overflow an int.
        stats.triangles += static_cast<int64_t>(gpu.indexCount / 3) * static_cast<int64_t>(count);
    }
};

GlDevice::GlDevice() : m_impl(std::make_unique<Impl>()) {}

GlDevice::~GlDevice() {
    // The context may already be gone at exit; the driver frees everything with it.
}

bool GlDevice::IsReady() const {
    return m_impl->ready;
}

// Returns true at once if already set up. On failure ready stays false, so the off-screen size is
// only remembered and ReadPixels returns nothing.
bool GlDevice::Initialize() {
    Impl& d = *m_impl;
    if (d.ready) return true;
    // A null version string is taken to mean that no context is current.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr) {
        Log::Error("Renderer: no current GL context");
        return false;
    }
    // GLSL wants the version line ahead of everything else, so it is put in front of each source;
    // the same sources then serve desktop GL and GLES.
    const std::string header = epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
    using namespace gl_shaders;
    // Stops at the first program that fails, so only that one's errors are logged.
    if (!Link(d.meshProgram, header, MESH_VERTEX, MESH_FRAGMENT, "Lit") ||
        !Link(d.skinnedProgram, header, SKINNED_MESH_VERTEX, MESH_FRAGMENT, "Skinned") ||
        !Link(d.particleProgram, header, PARTICLE_VERTEX, PARTICLE_FRAGMENT, "Particle") ||
        !Link(d.skyProgram, header, SKY_VERTEX, SKY_FRAGMENT, "Sky") ||
        !Link(d.uiProgram, header, UI_VERTEX, UI_FRAGMENT, "Interface") ||
        !Link(d.lineProgram, header, LINE_VERTEX, LINE_FRAGMENT, "Lines")) {
        return false;
    }
    // Has to come before the sampler loop, whose Set calls already count through this pointer.
    for (Program* program : {&d.meshProgram, &d.skinnedProgram, &d.particleProgram, &d.skyProgram,
                             &d.uiProgram, &d.lineProgram}) {
        program->uniformSets = &d.stats.uniformSets;
    }
    // Samplers read texture unit 0 for good.
    for (Program* program : {&d.meshProgram, &d.skinnedProgram, &d.particleProgram, &d.uiProgram}) {
        // Uniforms go to the program in use, so each program is made current before its samplers
        // are set.
        glUseProgram(program->id);
        program->Set(Uniform::MainTex, 0);
        program->Set(Uniform::Texture, 0);
        program->Set(Uniform::BonePalette, PALETTE_TEXTURE_UNIT);
    }
    glUseProgram(0);
    glGenBuffers(1, &d.instanceBuffer);
    // A core profile does not draw without a vertex array bound, even when no attributes are read;
    // DrawSky uses this one.
    glGenVertexArrays(1, &d.emptyVao);
    glGenVertexArrays(1, &d.uiVao);
    glGenBuffers(1, &d.uiBuffer);
    // The layout is recorded once here. DrawUi refills the same buffer each time, so the pointers
    // stay valid; the line buffer below works the same way.
    glBindVertexArray(d.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiBuffer);
    glEnableVertexAttribArray(ATTRIB_POSITION);
    glVertexAttribPointer(ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(ATTRIB_UV);
    glVertexAttribPointer(ATTRIB_UV, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(ATTRIB_COLOR);
    glVertexAttribPointer(ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glGenVertexArrays(1, &d.lineVao);
    glGenBuffers(1, &d.lineBuffer);
    glBindVertexArray(d.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.lineBuffer);
    glEnableVertexAttribArray(ATTRIB_POSITION);
    glVertexAttribPointer(ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(ATTRIB_COLOR);
    glVertexAttribPointer(ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glBindVertexArray(0);
    // Bone matrices are fetched texel by texel, never filtered; the texture lives on its own unit.
    glGenTextures(1, &d.paletteTexture);
    glActiveTexture(GL_TEXTURE0 + PALETTE_TEXTURE_UNIT);
    glBindTexture(GL_TEXTURE_2D, d.paletteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Back to unit 0, or the white texture below would take the palette's place on its unit.
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &d.whiteTexture);
    const uint8_t white[4] = {255, 255, 255, 255};
    Impl::FillTexture(d.whiteTexture, 1, 1, white, false);
    d.ready = true;
    Log::Info("Renderer ready: {0} ({1})", version, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // Applies a size that was asked for before the device was ready.
    if (d.offscreenWidth > 0) d.CreateTarget(d.offscreenWidth, d.offscreenHeight);
    return true;
}

// Before Initialize the size is only stored. Afterwards the target is rebuilt at once, and a zero
// or negative width or height removes it, so drawing goes back to the window.
void GlDevice::SetOffscreenSize(int width, int height) {
    Impl& d = *m_impl;
    if (width == d.offscreenWidth && height == d.offscreenHeight) return;
    d.offscreenWidth = std::max(width, 0);
    d.offscreenHeight = std::max(height, 0);
    if (!d.ready) return;
    if (d.offscreenWidth > 0 && d.offscreenHeight > 0) {
        d.CreateTarget(d.offscreenWidth, d.offscreenHeight);
    } else {
        d.DestroyTarget();
    }
}

void GlDevice::BeginFrame(int width, int height) {
    Impl& d = *m_impl;
    ++d.frame;
    d.stats = RenderStats{};
    // Forgetting first means the drawing calls of this frame set whatever they need, whatever was
    // drawn since the last one.
    d.ForgetState();
    d.frameWidth = width;
    d.frameHeight = height;
    glBindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
    // glClear obeys the scissor rectangle and the depth mask, so both are reset before it;
    // otherwise part of the old frame or its depth could survive.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Triangles that appear clockwise on the screen are the front faces; the back ones are dropped
    // wherever culling is on.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

void GlDevice::BeginCamera(const Vector4& rect, CameraClearFlags flags, const Color& background,
                           const CameraFrame& frame) {
    Impl& d = *m_impl;
    d.camera = frame;
    // Makes each program send the camera and lighting again at its next draw, even if the new
    // values equal the old.
    d.cameraSerial += 1;
    d.stats.cameras += 1;
    // The rectangle is in pixels from the bottom-left, as GL wants it. Rounding turns a computed
    // 639.9999 into 640, where a plain cast would give 639.
    const GLint x = static_cast<GLint>(std::lround(rect.x));
    const GLint y = static_cast<GLint>(std::lround(rect.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(rect.z));
    const GLsizei h = static_cast<GLsizei>(std::lround(rect.w));
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so without the scissor a camera covering half the screen would
    // wipe the other half too.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // A transparent draw for the camera before may have left depth writes off, and the depth clear
    // would then do nothing.
    d.SetDepthWrite(true);
    GLbitfield clear = 0;
    // Skybox clears to the background colour as well, so that colour shows wherever no sky is
    // drawn. Nothing leaves colour and depth as the previous camera left them.
    if (flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor) {
        glClearColor(background.r, background.g, background.b, background.a);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (flags == CameraClearFlags::DepthOnly) {
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a surface drawn again at the same depth pass the test.
    glDepthFunc(GL_LEQUAL);
    Impl::Toggle(d.blend, false, GL_BLEND);
}

// Fills the camera's viewport with one triangle. It has to come after BeginCamera and before the
// scene, because it ignores depth and paints over whatever is there.
void GlDevice::DrawSky(const Material& sky) {
    Impl& d = *m_impl;
    const RenderSettingsData& settings = RenderSettings::Current();
    Program& p = d.skyProgram;
    d.UseProgram(p);
    // The inverse takes clip-space positions back to world space. These uniforms are sent on each
    // call, since they come from the sky material and not from SetPerCamera.
    p.Set(Uniform::InvViewProj, glm::inverse(d.camera.projection * d.camera.view));
    p.Set(Uniform::SkyColor, Vector3(sky.GetColor("_SkyColor", Color{0.25f, 0.45f, 0.85f, 1.0f})));
    p.Set(Uniform::HorizonColor, Vector3(sky.GetColor("_HorizonColor", Color{0.75f, 0.85f, 0.95f, 1.0f})));
    p.Set(Uniform::GroundColor, Vector3(sky.GetColor("_GroundColor", Color{0.35f, 0.33f, 0.30f, 1.0f})));
    // Kept at 0.01 or above, so a zero or negative material value never reaches the shader.
    p.Set(Uniform::Exponent, std::max(sky.GetFloat("_Exponent", 1.0f), 0.01f));
    p.Set(Uniform::FogColor, Vector3(settings.fogColor));
    p.Set(Uniform::FogFill, settings.fog ? Clamp01(sky.GetFloat("_FogFill", 0.0f)) : 0.0f);
    p.Set(Uniform::FogHeight, sky.GetFloat("_FogHeight", 0.2f));
    glDisable(GL_DEPTH_TEST);
    d.SetDepthWrite(false);
    Impl::Toggle(d.cullFace, false, GL_CULL_FACE);
    d.BindVertexArray(d.emptyVao);
    // No buffer feeds this draw; the vertex shader has to work out the three corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The depth test has no recorded state, so each function that turns it off deals with it by a
    // direct call.
    glEnable(GL_DEPTH_TEST);
    d.SetDepthWrite(true);
    d.stats.drawCalls += 1;
    d.stats.triangles += 1;
}

// Replaces the whole shared instance buffer. The firstInstance of a draw counts from the start of
// the latest upload, so the instances of all draws that follow must go up together.
void GlDevice::UploadInstances(const InstanceData* instances, size_t count) {
    Impl& d = *m_impl;
    if (count == 0) return;
    d.Stream(GL_ARRAY_BUFFER, d.instanceBuffer, d.instanceCapacity, instances, count * sizeof(InstanceData));
}

// Replaces the frame's bone matrices. InstanceData::paletteBase tells the shader where an
// instance's own matrices start.
void GlDevice::UploadPalettes(const Matrix4* matrices, size_t count) {
    using gl_shaders::PALETTE_TEXTURE_WIDTH;
    Impl& d = *m_impl;
    if (count == 0) return;
    // A matrix fills four RGBA texels, one for each column.
    constexpr size_t MATRICES_PER_ROW = PALETTE_TEXTURE_WIDTH / 4;
    // Rounded up. If the texture is 1024 texels wide, a row holds 256 matrices, and 600 need 3
    // rows: two full ones and 88 matrices, or 352 texels, in the third.
    const int rows = static_cast<int>((count + MATRICES_PER_ROW - 1) / MATRICES_PER_ROW);
    glActiveTexture(GL_TEXTURE0 + gl_shaders::PALETTE_TEXTURE_UNIT);
    glBindTexture(GL_TEXTURE_2D, d.paletteTexture);
    if (rows > d.paletteRows) {
        // Grows at least twofold and never shrinks. New storage drops the old contents, which is
        // no loss because the matrices are all written again below.
        d.paletteRows = std::max(rows, d.paletteRows * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, PALETTE_TEXTURE_WIDTH, d.paletteRows, 0, GL_RGBA, GL_FLOAT,
                     nullptr);
    }
    // Whole rows in one go, then what is left of the last row.
    const int fullRows = static_cast<int>(count / MATRICES_PER_ROW);
    if (fullRows > 0) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, PALETTE_TEXTURE_WIDTH, fullRows, GL_RGBA, GL_FLOAT, matrices);
    }
    const size_t rest = count % MATRICES_PER_ROW;
    if (rest > 0) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, fullRows, static_cast<GLsizei>(rest * 4), 1, GL_RGBA, GL_FLOAT,
                        matrices + static_cast<size_t>(fullRows) * MATRICES_PER_ROW);
    }
    // The other texture code expects unit 0 to be active.
    glActiveTexture(GL_TEXTURE0);
    d.stats.bufferUploads += 1;
}

void GlDevice::DrawOpaque(const Mesh& mesh, const Material& material, uint32_t firstInstance, uint32_t count,
                          bool skinned) {
    Impl& d = *m_impl;
    Impl::Toggle(d.blend, false, GL_BLEND);
    d.SetDepthWrite(true);
    d.Draw(mesh, material, firstInstance, count, skinned);
}

void GlDevice::DrawTransparent(const Mesh& mesh, const Material& material, uint32_t firstInstance,
                               uint32_t count, bool skinned) {
    Impl& d = *m_impl;
    // Both places that turn blending on set this same function, so it needs sending only when
    // blending is not already known to be on. Alpha has its own factors: 0.5 over an opaque 1.0
    // gives 0.5 + 0.5 = 1.0, where the colour factors would give 0.25 + 0.5 = 0.75 and leave a
    // see-through hole in the target.
    if (d.blend != 1)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Impl::Toggle(d.blend, true, GL_BLEND);
    // Still tested against the depth of opaque surfaces, but not written, so a transparent surface
    // does not hide another drawn later. The caller must therefore send them back to front.
    d.SetDepthWrite(false);
    d.Draw(mesh, material, firstInstance, count, skinned);
}

// Draws the segments over the scene with the current camera, so it belongs after that camera's
// other draws. With blending off, a colour's alpha does not make a line see-through.
void GlDevice::DrawLines(const DebugLine* lines, size_t count) {
    Impl& d = *m_impl;
    if (count == 0) return;
    d.lineVertices.clear();
    for (size_t i = 0; i < count; ++i) {
        // Both ends carry the segment's colour, as lines do not share vertices.
        d.lineVertices.push_back(LineVertex{lines[i].from, lines[i].color});
        d.lineVertices.push_back(LineVertex{lines[i].to, lines[i].color});
    }
    Program& p = d.lineProgram;
    d.UseProgram(p);
    d.SetPerCamera(p);
    glDisable(GL_DEPTH_TEST);
    d.SetDepthWrite(false);
    Impl::Toggle(d.blend, false, GL_BLEND);
    d.BindVertexArray(d.lineVao);
    d.Stream(GL_ARRAY_BUFFER, d.lineBuffer, d.lineCapacity, d.lineVertices.data(),
             d.lineVertices.size() * sizeof(LineVertex));
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(d.lineVertices.size()));
    glEnable(GL_DEPTH_TEST);
    d.SetDepthWrite(true);
    d.stats.drawCalls += 1;
}

void GlDevice::DrawUi(const UiDrawList& list, int width, int height) {
    Impl& d = *m_impl;
    if (list.batches.empty()) return;
    // All batches go up in one upload; each then draws its own range.
    d.uiVertices.clear();
    for (const UiDrawBatch& batch : list.batches) {
        // Drops vertices that do not make a whole triangle: 8 become 6. The drawing loop must cut
        // each batch in the same way, or its ranges would drift from what was uploaded.
        const size_t vertexCount = batch.vertices.size() - batch.vertices.size() % 3;
        d.uiVertices.insert(d.uiVertices.end(), batch.vertices.begin(),
                            batch.vertices.begin() + static_cast<std::ptrdiff_t>(vertexCount));
    }
    if (d.uiVertices.empty()) return;
    // The last camera may have left a smaller viewport, while the interface covers the full size.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    d.SetDepthWrite(false);
    Impl::Toggle(d.cullFace, false, GL_CULL_FACE);
    if (d.blend != 1)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Impl::Toggle(d.blend, true, GL_BLEND);
    Program& p = d.uiProgram;
    d.UseProgram(p);
    p.Set(Uniform::ScreenSize, Vector2{static_cast<float>(width), static_cast<float>(height)});
    d.BindVertexArray(d.uiVao);
    d.Stream(GL_ARRAY_BUFFER, d.uiBuffer, d.uiCapacity, d.uiVertices.data(),
             d.uiVertices.size() * sizeof(UiVertex));
    GLint first = 0;
    for (const UiDrawBatch& batch : list.batches) {
        const size_t vertexCount = batch.vertices.size() - batch.vertices.size() % 3;
        if (vertexCount == 0) continue;
        if (batch.clip) {
            // glScissor counts pixels from the bottom-left and raises an error on a negative size,
            // hence the clamping; a size of 0 draws nothing.
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(batch.clipRect.x), static_cast<GLint>(batch.clipRect.y),
                      static_cast<GLsizei>(std::max(batch.clipRect.z, 0.0f)),
                      static_cast<GLsizei>(std::max(batch.clipRect.w, 0.0f)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        d.BindTexture(d.Bind(batch.texture));
        glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(vertexCount));
        // Moves on only past what was uploaded for this batch; empty batches were skipped and took
        // no room.
        first += static_cast<GLint>(vertexCount);
        d.stats.drawCalls += 1;
        d.stats.triangles += static_cast<int64_t>(vertexCount / 3);
    }
    // Turned off so that the last batch's clip does not reach later drawing. The depth test stays
    // off until the next BeginCamera.
    glDisable(GL_SCISSOR_TEST);
    d.SetDepthWrite(true);
    Impl::Toggle(d.blend, false, GL_BLEND);
}

// Frees GPU copies that were not drawn lately, looking only on every 60th frame. Ids and addresses
// are keys, not owners, so a source that no longer exists is cleaned up here too.
void GlDevice::EndFrame() {
    Impl& d = *m_impl;
    if (d.frame % 60 != 0) return;
    // With sweeps 60 frames apart, a copy goes 121 to 180 frames after its last use: one last
    // drawn in frame 60 is exactly 120 old at frame 180, stays, and goes at 240.
    auto stale = [&d](uint64_t lastUsed) { return d.frame - lastUsed > UNUSED_FRAMES_BEFORE_FREE; };
    for (auto it = d.meshes.begin(); it != d.meshes.end();) {
        if (stale(it->second.lastUsed)) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            if (it->second.skinBuffer) glDeleteBuffers(1, &it->second.skinBuffer);
            // Erasing returns the next entry, so the loop advances either here or in the other
            // branch.
            it = d.meshes.erase(it);
        } else {
            ++it;
        }
    }
    auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (stale(it->second.lastUsed)) {
                // The recorded texture may now name a deleted one; BeginFrame forgets the records
                // before anything is drawn again.
                glDeleteTextures(1, &it->second.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(d.textures);
    sweep(d.uiTextures);
}

// Returns RGBA bytes, top row first, from the off-screen target or, without one, the window. The
// result is empty if the device is not ready or a size is not positive. The framebuffer it reads
// stays bound.
std::vector<uint8_t> GlDevice::ReadPixels(int width, int height) {
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    if (!m_impl->ready || width <= 0 || height <= 0) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, m_impl->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; images want the top row first.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(rows.size());
    for (int y = 0; y < height; ++y) {
        // With a height of 3, row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y * stride), stride,
                    flipped.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride));
    }
    return flipped;
}

// Blocks until the GPU has carried out all commands sent so far.
void GlDevice::Finish() {
    if (m_impl->ready) glFinish();
}

// Hands out the live figures, which BeginFrame sets back to zero, so read or copy them before the
// next frame begins.
RenderStats& GlDevice::Stats() {
    return m_impl->stats;
}

}  // namespace engine
