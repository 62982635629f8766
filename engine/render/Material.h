#pragma once
// A shader name plus properties set by name: floats, colours and textures.
// `_Color` and `_BaseColor` name the same main colour; `_RenderingMode` 0 is
// opaque and 1 transparent (drawn after the opaque pass, back to front).
// Shaders: "Lit" (sun, ambient gradient, fog), "Unlit" (fog only), "Sprite"
// (unlit, textured), "Particle" (camera-facing quads) and "Sky".
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class RenderingMode { Opaque = 0, Transparent = 1 };
enum class ShaderKind { Lit, Unlit, Sprite, Particle, Sky };

class Material {
public:
    explicit Material(std::string shaderName = "Lit");
    // A copy is a new material (new id) with the same shader and properties.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    static bool IsKnownShader(const std::string& shaderName);

    const std::string& ShaderName() const { return m_shaderName; }
    ShaderKind Kind() const { return m_kind; }
    // Unknown shader names are logged and the material keeps its shader.
    void SetShaderName(const std::string& shaderName);
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    void SetFloat(const std::string& name, float value);
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    // `fallback` when the material has no such property.
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    int GetInt(const std::string& name, int fallback = 0) const;
    void SetColor(const std::string& name, const Color& value);
    Color GetColor(const std::string& name, const Color& fallback = Colors::White) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    // `_MainTex`, or null; what the renderer samples.
    const Texture* MainTexture() const;
    bool HasProperty(const std::string& name) const;

    // The main colour (`_Color` / `_BaseColor`).
    Color MainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& color) { SetColor("_Color", color); }
    RenderingMode Mode() const;
    void SetMode(RenderingMode mode) { SetFloat("_RenderingMode", static_cast<float>(mode)); }
    bool IsTransparent() const { return Mode() == RenderingMode::Transparent; }

    const std::map<std::string, float>& Floats() const { return m_floats; }
    const std::map<std::string, Color>& ColorProperties() const { return m_colors; }
    const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return m_textures; }

    uint64_t Id() const { return m_id; }

private:
    static const std::string& CanonicalColorName(const std::string& name);

    std::string m_shaderName;
    ShaderKind m_kind = ShaderKind::Lit;
    std::string m_name;
    std::map<std::string, float> m_floats;
    std::map<std::string, Color> m_colors;
    std::map<std::string, std::shared_ptr<Texture>> m_textures;
    uint64_t m_id;
};

}  // namespace engine
