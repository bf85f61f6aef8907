#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Camera;
class Material;
struct RenderView;

// Base of everything drawn in the world (sprites, masks, particles): a
// sorting layer and order, an optional material, and the bounds the frame
// culls by. Enabled renderers on active objects are the ones drawn; each
// keeps its place in a list so collecting them costs nothing per object.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(std::string name);
    // The layer's position among the sorting layers.
    int sortingLayerValue() const;
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // Shared: changing it changes every renderer that uses it. Null draws with
    // the default sprite material.
    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
    // This renderer's own material: the shared one is copied on first use.
    Material* material();

    // The world-space rectangle it covers; false when there is nothing to draw.
    virtual bool GetWorldBounds(Rect& out) const = 0;
    // Adds its draws to a camera's queue (after culling passed).
    virtual void Submit(const RenderView& view, RenderQueue& queue) const = 0;

    // Every enabled renderer on an active object, in no particular order.
    static const std::vector<Renderer*>& all();

    // Subclasses that override these call them: they keep the list of renderers.
    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);
    SortKey MakeSortKey(const RenderView& view) const;

private:
    std::string m_sortingLayerName = "Default";
    mutable int m_sortingLayerValue = 0;  // resolved on first use and when the layers change
    int m_sortingOrder = 0;
    std::shared_ptr<Material> m_material;
    bool m_ownsMaterial = false;
    int m_registryIndex = -1;
    mutable int m_layerCacheStamp = -1;
    friend struct RendererRegistryAccess;
};

}  // namespace engine
