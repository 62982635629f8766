#pragma once
// Shader sources of the GL backend. Bodies are written in the common subset of
// GLSL 3.30 and GLSL ES 3.00 (precision qualifiers, explicit locations, no newer
// features); the device puts the right #version line in front.
namespace engine::gl_shaders {

// Vertex attribute locations shared by every mesh program.
inline constexpr unsigned ATTRIB_POSITION = 0;
inline constexpr unsigned ATTRIB_NORMAL = 1;
inline constexpr unsigned ATTRIB_UV = 2;
inline constexpr unsigned ATTRIB_COLOR = 3;
inline constexpr unsigned ATTRIB_MODEL = 4;         // four columns: 4..7, one per instance
inline constexpr unsigned ATTRIB_TINT = 8;          // the instance's colour (material colour x tint)
inline constexpr unsigned ATTRIB_PALETTE_BASE = 9;  // the instance's first bone matrix
inline constexpr unsigned ATTRIB_BONE_INDICES = 10;
inline constexpr unsigned ATTRIB_BONE_WEIGHTS = 11;
// Bone matrices sit four texels (columns) each in rows of this many texels (the
// skinning program's PALETTE_WIDTH says the same).
inline constexpr int PALETTE_TEXTURE_WIDTH = 1024;
inline constexpr int PALETTE_TEXTURE_UNIT = 1;

extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
// Linear-blend skinning: up to four bones per vertex from the palette texture; shares MESH_FRAGMENT.
extern const char* const SKINNED_MESH_VERTEX;
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const LINE_VERTEX;
extern const char* const LINE_FRAGMENT;
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;

}  // namespace engine::gl_shaders
