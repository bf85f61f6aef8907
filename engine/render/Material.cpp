/*
 * Stores a material's parameters as overrides: a float or colour enters its map when first set,
 * and reads of anything unset fall back to a default. Setters take a new draw revision, which the
 * render pipeline records per draw command and compares between frames to decide what must be
 * redrawn. Setting a value equal to the old one therefore still counts as a change.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
constexpr std::string_view kMainTex = "_MainTex";

float DefaultFloat(std::string_view property, float fallback) {
    if (property == "_Cutoff")
        return 0.5f;
    if (property == "_GlowBrightness")
        return 1.f;
    return fallback;
}
}  // namespace

Material::Material(ShaderKind shader, std::string name) : m_shader(shader), m_name(std::move(name)) {}

std::shared_ptr<Material> Material::Create(ShaderKind shader, std::string name) {
    if (name.empty()) {
        switch (shader) {
            case ShaderKind::Sprite:
                name = "Sprite";
                break;
            case ShaderKind::Cutoff:
                name = "Sprite Cutoff";
                break;
            case ShaderKind::Glow:
                name = "Sprite Glow";
                break;
        }
    }
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<Material>(new Material(shader, std::move(name)));
}

const Material& Material::DefaultSprite() {
    // Built on the first call and shared from then on; being const, it keeps one revision for the
    // whole run.
    static const Material kDefault(ShaderKind::Sprite, "Sprite Default");
    return kDefault;
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::shared_ptr<Material>(new Material(*this));
    // The copy constructor also copies the revision, so without a new one the copy and its source
    // would compare as the same material.
    copy->m_revision = NextDrawRevision();
    return copy;
}

void Material::SetFloat(std::string_view property, float value) {
    m_revision = NextDrawRevision();
    // The map's transparent comparator looks up the view directly; a std::string is built only on
    // first insertion.
    auto it = m_floats.find(property);
    if (it != m_floats.end())
        it->second = value;
    else
        m_floats.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = m_floats.find(property);
    return it != m_floats.end() ? it->second : DefaultFloat(property, fallback);
}

void Material::SetColor(std::string_view property, Color value) {
    m_revision = NextDrawRevision();
    auto it = m_colors.find(property);
    if (it != m_colors.end())
        it->second = value;
    else
        m_colors.emplace(std::string(property), value);
}

// Unlike floats, colours have no built-in defaults, so an unset one is whatever the caller passes.
Color Material::GetColor(std::string_view property, Color fallback) const {
    auto it = m_colors.find(property);
    return it != m_colors.end() ? it->second : fallback;
}

// True for the known names even when never set, and whatever the shader kind.
bool Material::HasProperty(std::string_view property) const {
    return m_floats.count(property) || m_colors.count(property) || property == kMainTex ||
           property == "_Color" || property == "_Cutoff" || property == "_GlowColor" ||
           property == "_GlowBrightness";
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    m_revision = NextDrawRevision();
    if (property == kMainTex)
        m_mainOffset = offset;
}
Vector2 Material::GetTextureOffset(std::string_view property) const {
    return property == kMainTex ? m_mainOffset : Vector2{};
}
void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    m_revision = NextDrawRevision();
    if (property == kMainTex)
        m_mainScale = scale;
}
Vector2 Material::GetTextureScale(std::string_view property) const {
    // Unscaled is 1, not 0, matching the initial value of the main texture's scale.
    return property == kMainTex ? m_mainScale : Vector2{1.f, 1.f};
}

}  // namespace engine
