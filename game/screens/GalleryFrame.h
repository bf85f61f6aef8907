#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// One frame shape of a gallery card: the area the picture fills ("Piece"),
// one puzzle-shaped cover per piece under it (covers grouped under a
// "Rotation" child count in its place, in child order) and the outline
// ("Line") shown while the picture is unfinished.
class GalleryFrame : public engine::Behaviour {
public:
    GalleryFrame() = default;
    GalleryFrame(const GalleryFrame& other) = default;

    engine::Ref<engine::RectTransform> m_rectTrnArea;
    // The covers, by slot.
    std::vector<engine::Ref<engine::GameObject>> m_listPiece;
    engine::Ref<engine::GameObject> obj_line;

    // Shows or hides the frame; when showing, reads the covers and the outline
    // again from the hierarchy.
    void setUp(bool bIsEnable);
    // Cover i shows while slot i is missing (0); every cover shows without slots.
    void setPlay(const std::vector<int32_t>* opened);
    void EnableLine(bool bIsEnable);
    // The cover of a slot; null past the last one.
    engine::GameObject* GetPieceObject(int nSlot) const;

    engine::RectTransform* rectTrnArea() const { return m_rectTrnArea.get(); }
    int MaxCount() const { return static_cast<int>(m_listPiece.size()); }
};
