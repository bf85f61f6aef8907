/*
 * Keeps the list of enabled renderers that the pipeline walks and supplies what they share:
 * sorting, material ownership and copying. Enabling adds a renderer to the list; disabling or
 * destroying it takes it out.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {
std::vector<Renderer*>& registry() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

struct RendererRegistryAccess {
    static void Add(Renderer* r) {
        if (r->m_registryIndex >= 0)
            return;
        r->m_registryIndex = static_cast<int>(registry().size());
        registry().push_back(r);
    }
    // Fills the gap with the last entry, so removal takes constant time but changes the order:
    // removing B from A, B, C leaves A, C.
    static void Remove(Renderer* r) {
        if (r->m_registryIndex < 0)
            return;
        auto& list = registry();
        Renderer* last = list.back();
        list[r->m_registryIndex] = last;
        last->m_registryIndex = r->m_registryIndex;
        list.pop_back();
        // Comes after the last entry's index is updated, since that entry may be this same
        // renderer.
        r->m_registryIndex = -1;
    }
};

// The registry index is not copied and stays -1, so the copy joins the list when it is enabled
// itself.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      m_sortingLayerName(other.m_sortingLayerName),
      m_sortingLayerValue(other.m_sortingLayerValue),
      m_sortingOrder(other.m_sortingOrder),
      // A copied object gets its own copy of an own material, as the original had.
      m_material(other.m_ownsMaterial && other.m_material ? other.m_material->Clone() : other.m_material),
      m_ownsMaterial(other.m_ownsMaterial),
      m_layerCacheStamp(other.m_layerCacheStamp) {}

Renderer::~Renderer() {
    RendererRegistryAccess::Remove(this);
}

void Renderer::SetSortingLayerName(std::string name) {
    m_sortingLayerName = std::move(name);
    m_layerCacheStamp = -1;
}

Material* Renderer::material() {
    if (!m_ownsMaterial) {
        m_material = m_material ? m_material->Clone() : Material::Create(ShaderKind::Sprite);
        m_ownsMaterial = true;
    }
    return m_material.get();
}

void Renderer::OnEnable() {
    RendererRegistryAccess::Add(this);
}
void Renderer::OnDisable() {
    RendererRegistryAccess::Remove(this);
}

// This is the live list: enabling or disabling a renderer while walking it can invalidate the
// iteration.
const std::vector<Renderer*>& Renderer::all() {
    return registry();
}

int Renderer::sortingLayerValue() const {
    // The name is looked up again only when the layers' version differs from the stamp;
    // SetSortingLayerName sets the stamp to -1 to force that.
    if (m_layerCacheStamp != SortingLayer::version()) {
        m_sortingLayerValue = SortingLayer::GetLayerValueFromName(m_sortingLayerName);
        m_layerCacheStamp = SortingLayer::version();
    }
    return m_sortingLayerValue;
}

SortKey Renderer::MakeSortKey(const RenderView&) const {
    SortKey key;
    key.bucket = SortKey::kWorldBucket;
    key.layer = sortingLayerValue();
    key.order = m_sortingOrder;
    // Cameras look along +z: a larger z is farther away, whichever camera looks.
    key.depth = transform()->position().z;
    return key;
}

}  // namespace engine
