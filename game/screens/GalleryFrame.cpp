/*
 * Collects the covers of a frame from the object hierarchy and hides each one whose piece is
 * owned. setUp(true) has to run first, because it fills the list that the other calls index; a
 * cover's position in that list is its slot number.
 */
#include "game/screens/GalleryFrame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void GalleryFrame::setUp(bool bIsEnable) {
    gameObject()->SetActive(bIsEnable);
    // Cleared even when hiding, so a hidden frame has no covers.
    m_listPiece.clear();
    if (!bIsEnable)
        return;
    engine::Transform* area = transform()->Find("Piece");
    m_rectTrnArea = area ? area->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (area) {
        for (engine::Transform* child : area->children()) {
            if (child->gameObject()->name() == "Rotation") {
                // Children A, Rotation(B, C), D become slots 0 to 3 as A, B, C, D.
                for (engine::Transform* inner : child->children())
                    m_listPiece.emplace_back(inner->gameObject());
            } else {
                m_listPiece.emplace_back(child->gameObject());
            }
        }
    }
    engine::Transform* line = transform()->Find("Line");
    obj_line = line ? line->gameObject() : nullptr;
}

void GalleryFrame::setPlay(const std::vector<int32_t>* opened) {
    for (size_t i = 0; i < m_listPiece.size(); ++i) {
        engine::GameObject* cover = m_listPiece[i].get();
        if (!cover)
            continue;
        // Covers beyond the end of a shorter progress array count as missing.
        const bool missing = !opened || i >= opened->size() || (*opened)[i] == 0;
        cover->SetActive(missing);
    }
}

void GalleryFrame::EnableLine(bool bIsEnable) {
    if (engine::GameObject* line = obj_line.get())
        line->SetActive(bIsEnable);
}

engine::GameObject* GalleryFrame::GetPieceObject(int nSlot) const {
    if (nSlot < 0 || nSlot >= MaxCount())
        return nullptr;
    return m_listPiece[static_cast<size_t>(nSlot)].get();
}
