#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableRow.h"

// PictureTableRow: one gallery picture.
class PictureTableRow : public BaseTableRow {
public:
    static constexpr std::size_t kColumns = 7;

    // Picture index; the key. Pieces and saved pictures name it.
    int32_t m_UniqueIndex = 0;
    // Title text in the item string table.
    int32_t m_NameIndex = 0;
    // Caption text in the item string table.
    int32_t m_InfoIndex = 0;
    // Atlas holding the picture.
    std::string m_Resources;
    // Sprite name of the picture; the part between its first two underscores is the name it is saved under on
    // the phone.
    std::string m_FileName;
    // Position in the gallery, ascending.
    int32_t m_Sort = 0;
    // Frame layout that shows the picture's pieces.
    std::string m_Frame;

    bool DoField(std::string_view line) override;
    // A field-by-field copy.
    std::unique_ptr<PictureTableRow> Clone() const;
};
