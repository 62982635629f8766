/*
 * Holds the GLSL text of the mesh, skinned mesh, particle, sky, line and UI programs as constant
 * strings. Two macros paste shared source in by joining adjacent string literals: one gives the
 * mesh and particle fragment stages their fog, the other gives both mesh vertex stages their
 * inputs, outputs and emitVertex. Each vertex stage passes its v_ outputs to the fragment stage
 * that declares the same names and types, so a change to one side must be made on the other. The
 * attribute locations are written out as numbers and have to agree with the ATTRIB_ constants in
 * the header.
 */
#include "engine/render/GlShaders.h"

namespace engine::gl_shaders {

// Lighting and fog shared by the mesh and particle programs.
#define FREEFALL_FOG_GLSL                                    \
    "uniform vec3 u_FogColor;\n"                             \
    "uniform float u_FogDensity;\n"                          \
    "vec3 applyFog(vec3 color, float distance) {\n"          \
    "    float d = u_FogDensity * distance;\n"               \
    "    float visibility = clamp(exp(-d * d), 0.0, 1.0);\n" \
    "    return mix(u_FogColor, color, visibility);\n"       \
    "}\n"

// The mesh attributes and what every mesh vertex program hands the fragment stage;
// the programs differ only in the matrix that places the vertex.
#define FREEFALL_MESH_VERTEX_GLSL \
    "precision highp float;\n"                                                    \
    "precision highp int;\n"                                                      \
    "layout(location = 0) in vec3 a_position;\n"                                  \
    "layout(location = 1) in vec3 a_normal;\n"                                    \
    "layout(location = 2) in vec2 a_uv;\n"                                        \
    "layout(location = 3) in vec4 a_color;\n"                                     \
    "layout(location = 8) in vec4 a_tint;\n"                                      \
    "uniform mat4 u_ViewProj;\n"                                                  \
    "out vec3 v_worldPos;\n"                                                      \
    "out vec3 v_normal;\n"                                                        \
    "out vec2 v_uv;\n"                                                            \
    "out vec4 v_color;\n"                                                         \
    "void emitVertex(mat4 model) {\n"                                             \
    "    vec4 world = model * vec4(a_position, 1.0);\n"                           \
    /* For rotation x scale, dividing by the squared axis scales equals the */     \
    /* inverse transpose, at a fraction of the cost of inverse() per vertex. */    \
    "    mat3 linear = mat3(model);\n"                                            \
    "    vec3 axisScale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]),\n" \
    "                           dot(linear[2], linear[2]));\n"                    \
    "    v_worldPos = world.xyz;\n"                                               \
    "    v_normal = linear * (a_normal / max(axisScale2, vec3(1e-8)));\n"         \
    "    v_uv = a_uv;\n"                                                          \
    "    v_color = a_tint * a_color;\n"                                           \
    "    gl_Position = u_ViewProj * world;\n"                                     \
    "}\n"

// The four attributes are the columns of the instance's model matrix, so a_model3 carries the
// translation. emitVertex leaves the normal unnormalised: with scale (2, 1, 1) the normal (1, 1,
// 0) is divided by (4, 1, 1) and multiplied back to (0.5, 1, 0), which has the right direction but
// not unit length. The 1e-8 floor there avoids a division by zero when an axis is scaled to
// nothing.
const char* const MESH_VERTEX = FREEFALL_MESH_VERTEX_GLSL R"(
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
void main() {
    emitVertex(mat4(a_model0, a_model1, a_model2, a_model3));
}
)";

// The blended bone matrix takes the place of the instance's model matrix, so locations 4 to 7 are
// not read. Palette base 250 and bone 10 give texel 260 * 4 = 1040, which is column 16 of row 1.
// As the width is a multiple of four, a matrix never runs over the end of a row and the +1 to +3
// fetches stay valid. Adding 0.5 before int() rounds indices that arrive as floats. Weights are
// used as given, so they must sum to 1; a zero weight after the first saves four fetches.
const char* const SKINNED_MESH_VERTEX = FREEFALL_MESH_VERTEX_GLSL R"(
layout(location = 9) in float a_paletteBase;
layout(location = 10) in vec4 a_boneIndices;
layout(location = 11) in vec4 a_boneWeights;
uniform highp sampler2D u_BonePalette;
const int PALETTE_WIDTH = 1024;
mat4 boneMatrix(float bone) {
    int texel = (int(a_paletteBase + 0.5) + int(bone + 0.5)) * 4;
    ivec2 at = ivec2(texel % PALETTE_WIDTH, texel / PALETTE_WIDTH);
    return mat4(texelFetch(u_BonePalette, at, 0), texelFetch(u_BonePalette, at + ivec2(1, 0), 0),
                texelFetch(u_BonePalette, at + ivec2(2, 0), 0), texelFetch(u_BonePalette, at + ivec2(3, 0), 0));
}
void main() {
    // Palette matrices already hold the bone's world pose times its bind pose.
    mat4 skin = a_boneWeights.x * boneMatrix(a_boneIndices.x);
    if (a_boneWeights.y > 0.0) skin += a_boneWeights.y * boneMatrix(a_boneIndices.y);
    if (a_boneWeights.z > 0.0) skin += a_boneWeights.z * boneMatrix(a_boneIndices.z);
    if (a_boneWeights.w > 0.0) skin += a_boneWeights.w * boneMatrix(a_boneIndices.w);
    emitVertex(skin);
}
)";

// The precision line comes before the fog text because GLSL ES gives fragment floats no default
// precision. Interpolation shortens normals, hence the normalize before lighting. Ambient blends
// by n.y: 0.5 is halfway from equator to sky, -1 is all ground. u_SunDirection points the way the
// light travels, so it is negated, and it must have unit length. Fog applies to unlit surfaces
// too: density 0.01 at distance 100 gives d = 1 and visibility exp(-1), about 0.37, so 63% of the
// result is fog colour. Alpha is not fogged.
const char* const MESH_FRAGMENT = "precision highp float;\n" FREEFALL_FOG_GLSL R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_MainTex;
uniform float u_Lit;
uniform vec3 u_CameraPos;
uniform vec3 u_SunDirection;
uniform vec3 u_SunColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientEquator;
uniform vec3 u_AmbientGround;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 base = v_color * texture(u_MainTex, v_uv);
    vec3 color = base.rgb;
    if (u_Lit > 0.5) {
        vec3 n = normalize(v_normal);
        vec3 ambient = n.y >= 0.0 ? mix(u_AmbientEquator, u_AmbientSky, n.y)
                                  : mix(u_AmbientEquator, u_AmbientGround, -n.y);
        float diffuse = max(dot(n, -u_SunDirection), 0.0);
        color = base.rgb * (ambient + u_SunColor * diffuse);
    }
    o_color = vec4(applyFog(color, length(v_worldPos - u_CameraPos)), base.a);
}
)";

// The corner offset is added after the view transform, which is what keeps the quad parallel to
// the screen. With size 2, uv (1, 0) moves the vertex by (1, -1). The eye is the origin of view
// space, so the length of viewPos is the fog distance and no camera position is needed.
const char* const PARTICLE_VERTEX = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 8) in vec4 a_tint;
uniform mat4 u_View;
uniform mat4 u_Proj;
out vec2 v_uv;
out vec4 v_color;
out float v_distance;
void main() {
    // Four vertices share the particle's centre; uv picks the corner, normal.x the size.
    vec4 center = u_View * vec4(a_position, 1.0);
    vec2 corner = (a_uv - 0.5) * a_normal.x;
    vec4 viewPos = vec4(center.xy + corner, center.z, 1.0);
    v_uv = a_uv;
    v_color = a_tint * a_color;
    v_distance = length(viewPos.xyz);
    gl_Position = u_Proj * viewPos;
}
)";

// In the untextured case r is 0 at the centre, 1 at the middle of each side and about 1.41 in the
// corners. Alpha is full up to 0.4, half at 0.7 and zero from 1 on, so the square outline of the
// quad never shows.
const char* const PARTICLE_FRAGMENT = "precision highp float;\n" FREEFALL_FOG_GLSL R"(
in vec2 v_uv;
in vec4 v_color;
in float v_distance;
uniform sampler2D u_MainTex;
uniform float u_HasTexture;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 base = v_color;
    if (u_HasTexture > 0.5) {
        base *= texture(u_MainTex, v_uv);
    } else {
        // Without a texture a particle is a soft round puff.
        float r = length(v_uv - 0.5) * 2.0;
        base.a *= 1.0 - smoothstep(0.4, 1.0, r);
    }
    o_color = vec4(applyFog(base.rgb, v_distance), base.a);
}
)";

// Needs no vertex buffer: a draw of three vertices yields (-1, -1), (3, -1) and (-1, 3) from
// gl_VertexID. With z equal to w the depth lands on the far limit, so the depth test must accept
// equal values to draw over a buffer cleared to 1. The direction stays unnormalised so that it
// interpolates linearly; the fragment stage normalises it.
const char* const SKY_VERTEX = R"(
precision highp float;
uniform mat4 u_InvViewProj;
out vec3 v_direction;
void main() {
    // One triangle that covers the viewport, at the far plane.
    vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 nearPoint = u_InvViewProj * vec4(ndc, -1.0, 1.0);
    vec4 farPoint = u_InvViewProj * vec4(ndc, 1.0, 1.0);
    v_direction = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// Each branch hands pow a value that is not negative, since pow of a negative base is undefined.
// An exponent of 2 at h = 0.5 gives 0.25, so the horizon colour reaches further up. Below the
// horizon smoothstep is 0 and the fog has its full u_FogFill; with fill 0.8 and height 0.4, h =
// 0.2 gives 0.8 * 0.5 = 0.4. The height has a floor because smoothstep needs two different edges.
const char* const SKY_FRAGMENT = R"(
precision highp float;
in vec3 v_direction;
uniform vec3 u_SkyColor;
uniform vec3 u_HorizonColor;
uniform vec3 u_GroundColor;
uniform float u_Exponent;
uniform vec3 u_FogColor;
uniform float u_FogFill;
uniform float u_FogHeight;
layout(location = 0) out vec4 o_color;
void main() {
    float h = normalize(v_direction).y;
    vec3 color = h >= 0.0 ? mix(u_HorizonColor, u_SkyColor, pow(h, u_Exponent))
                          : mix(u_HorizonColor, u_GroundColor, pow(-h, u_Exponent));
    // Fog climbs the sky from the horizon up to _FogHeight, as strong as _FogFill.
    float height = max(u_FogHeight, 1e-4);
    float fog = u_FogFill * (1.0 - smoothstep(0.0, height, h));
    o_color = vec4(mix(color, u_FogColor, clamp(fog, 0.0, 1.0)), 1.0);
}
)";

// There is no model matrix, so positions must already be in world space.
const char* const LINE_VERTEX = R"(
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_color;
uniform mat4 u_ViewProj;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_ViewProj * vec4(a_position, 1.0);
}
)";

const char* const LINE_FRAGMENT = R"(
precision highp float;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = v_color;
}
)";

// Maps pixels to clip space: on an 800 x 600 screen (400, 150) becomes (0, -0.5). Position (0, 0)
// is therefore the bottom left corner and y grows upwards. Location 0 holds two floats here, not
// three as in the other programs.
const char* const UI_VERTEX = R"(
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform vec2 u_ScreenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_ScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is sampled for every pixel, with no switch like u_HasTexture, so plain coloured
// shapes need a white texture bound.
const char* const UI_FRAGMENT = R"(
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_Texture;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = v_color * texture(u_Texture, v_uv);
}
)";

#undef FREEFALL_FOG_GLSL
#undef FREEFALL_MESH_VERTEX_GLSL

}  // namespace engine::gl_shaders
