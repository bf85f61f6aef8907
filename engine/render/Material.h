#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/DrawRevision.h"

namespace engine {

class Texture;

// Which program draws, and how it blends.
enum class ShaderKind : uint8_t {
    // Texture × vertex colour × "_Color", blended over what is behind.
    Sprite,
    // As Sprite, but fragments whose texture alpha is at or below "_Cutoff"
    // are discarded and the rest draw without the texture's own alpha: the
    // wipe in which a sprite appears (cut-off 1 hides it all, 0 shows it whole).
    Cutoff,
    // Added onto what is behind: texture × vertex colour × "_Color" plus the
    // texture's shape in "_GlowColor" × "_GlowBrightness".
    Glow,
};

// A shader with its parameters. Renderers share a material by pointer; the
// game copies one (Clone) before changing it for a single object. Every
// renderer with the same material, texture and stencil state batches together.
// Known properties: "_Color" (colour), "_Cutoff" (float, 0.5), "_GlowColor"
// (colour), "_GlowBrightness" (float, 1), texture offset and scale of "_MainTex".
class Material {
public:
    static std::shared_ptr<Material> Create(ShaderKind shader, std::string name = {});
    // The material of renderers that have none.
    static const Material& DefaultSprite();

    std::shared_ptr<Material> Clone() const;

    const std::string& name() const { return m_name; }
    ShaderKind shader() const { return m_shader; }

    void SetFloat(std::string_view property, float value);
    // `fallback` when the property was never set and has no default.
    float GetFloat(std::string_view property, float fallback = 0.f) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property, Color fallback = Color::white()) const;
    bool HasProperty(std::string_view property) const;

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }

    // In texture coordinates; only "_MainTex" is read by the shaders.
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;
    Vector2 mainTextureOffset() const { return m_mainOffset; }
    void SetMainTextureOffset(Vector2 offset) {
        m_mainOffset = offset;
        m_revision = NextDrawRevision();
    }
    Vector2 mainTextureScale() const { return m_mainScale; }
    void SetMainTextureScale(Vector2 scale) {
        m_mainScale = scale;
        m_revision = NextDrawRevision();
    }

    // Changes whenever a parameter is set (and differs between any two
    // materials): a frame drawn with it need not be drawn again while it holds.
    uint64_t revision() const { return m_revision; }

private:
    explicit Material(ShaderKind shader, std::string name);
    ShaderKind m_shader;
    std::string m_name;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Color, std::less<>> m_colors;
    Vector2 m_mainOffset{0.f, 0.f};
    Vector2 m_mainScale{1.f, 1.f};
    uint64_t m_revision = NextDrawRevision();
};

}  // namespace engine
