#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableRow.h"

// PieceTableRow: one piece of a gallery picture.
class PieceTableRow : public BaseTableRow {
public:
    static constexpr std::size_t kColumns = 3;

    // Piece index; the key. Saved in the player's picture when owned, so never 0.
    int32_t m_UniqueIndex = 0;
    // The picture it belongs to.
    int32_t m_PictureIndex = 0;
    // Slot within the picture, 0 up to the piece count - 1.
    int32_t m_Sort = 0;

    bool DoField(std::string_view line) override;
    // A field-by-field copy.
    std::unique_ptr<PieceTableRow> Clone() const;
};
