/*
 * Places sprites in the world rather than on a canvas. Find and Picture differ in where the sprite
 * comes from, an atlas in hand or the SpriteManager, and Place does the building for Picture and
 * for callers of Find.
 */
#include <string>

#include "content/ToolkitContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewCover.h"
#include "game/base/SpriteManager.h"

namespace content::world {

using namespace engine;

// A missing atlas gives a null sprite, which can go straight into Place.
std::shared_ptr<engine::Sprite> Find(const std::shared_ptr<SpriteAtlas>& atlas, std::string_view name) {
    return atlas ? atlas->GetSprite(std::string(name)) : nullptr;
}

// Position and scale are local to the parent. The object is made even for a null sprite, so the
// result can be used without a check.
SpriteRenderer* Place(const std::shared_ptr<engine::Sprite>& sprite, const char* name, Vector3 position,
                      const char* layer, int order, Vector3 scale, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
}

SpriteRenderer* Picture(const char* name, Transform* parent, const std::string& sprite, Vector3 at,
                        const char* layer, int order, Vector3 scale) {
    return Place(SpriteManager::Instance()->GetSprite(sprite), name, at, layer, order, scale, parent);
}

// A null backdrop is skipped. The camera is kept as given for the component to follow.
void Cover(SpriteRenderer* backdrop, Camera* camera, bool reachBottom) {
    if (!backdrop)
        return;
    auto* cover = backdrop->gameObject()->AddComponent<ViewCover>();
    cover->camera = camera;
    cover->reachBottom = reachBottom;
}

}  // namespace content::world
