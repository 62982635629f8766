/*
 * Stores shader properties in one map per type and answers lookups with a fallback when a name is
 * absent. Colour access goes through CanonicalColorName, so both names of the main colour reach
 * one entry. The rendering mode is no separate field but an ordinary float property, read back
 * through GetInt. Each material, copies included, takes a fresh id from an atomic counter.
 */
#include "engine/render/Material.h"

#include <array>
#include <atomic>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {
std::atomic<uint64_t> s_nextMaterialId{1};
// The order must match ShaderKind, because SetShaderName casts the index found here to that enum.
const std::array<std::string, 5> KNOWN_SHADERS = {"Lit", "Unlit", "Sprite", "Particle", "Sky"};
const std::string MAIN_COLOR = "_Color";
const std::string BASE_COLOR = "_BaseColor";
const std::string MAIN_TEXTURE = "_MainTex";
}  // namespace

// Starting from "Lit" gives SetShaderName a valid shader to keep when the requested name is
// unknown.
Material::Material(std::string shaderName) : m_shaderName("Lit"), m_id(s_nextMaterialId++) {
    SetShaderName(shaderName);
}

// Textures are copied as shared pointers, so both materials refer to the same texture objects.
Material::Material(const Material& other)
    : m_shaderName(other.m_shaderName),
      m_kind(other.m_kind),
      m_name(other.m_name),
      m_floats(other.m_floats),
      m_colors(other.m_colors),
      m_textures(other.m_textures),
      m_id(s_nextMaterialId++) {}

bool Material::IsKnownShader(const std::string& shaderName) {
    for (const std::string& known : KNOWN_SHADERS) {
        if (known == shaderName) return true;
    }
    return false;
}

void Material::SetShaderName(const std::string& shaderName) {
    if (!IsKnownShader(shaderName)) {
        Log::Error("Material '{0}': unknown shader '{1}', keeping '{2}'", m_name, shaderName, m_shaderName);
        return;
    }
    m_shaderName = shaderName;
    for (size_t i = 0; i < KNOWN_SHADERS.size(); ++i) {
        if (KNOWN_SHADERS[i] == shaderName) m_kind = static_cast<ShaderKind>(i);
    }
}

const std::string& Material::CanonicalColorName(const std::string& name) {
    return name == BASE_COLOR ? MAIN_COLOR : name;
}

void Material::SetFloat(const std::string& name, float value) {
    m_floats[name] = value;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

int Material::GetInt(const std::string& name, int fallback) const {
    auto it = m_floats.find(name);
    // Rounds rather than truncates, so a stored 2.9999 reads as 3.
    return it == m_floats.end() ? fallback : static_cast<int>(std::lround(it->second));
}

void Material::SetColor(const std::string& name, const Color& value) {
    m_colors[CanonicalColorName(name)] = value;
}

Color Material::GetColor(const std::string& name, const Color& fallback) const {
    auto it = m_colors.find(CanonicalColorName(name));
    return it == m_colors.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    // A null texture is stored as an entry: HasProperty then reports true while GetTexture returns
    // null.
    m_textures[name] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second;
}

const Texture* Material::MainTexture() const {
    auto it = m_textures.find(MAIN_TEXTURE);
    return it == m_textures.end() ? nullptr : it->second.get();
}

bool Material::HasProperty(const std::string& name) const {
    return m_floats.count(name) > 0 || m_colors.count(CanonicalColorName(name)) > 0 ||
           m_textures.count(name) > 0;
}

RenderingMode Material::Mode() const {
    // Values other than 1 after rounding, such as 2, count as opaque.
    return GetInt("_RenderingMode", 0) == 1 ? RenderingMode::Transparent : RenderingMode::Opaque;
}

}  // namespace engine
