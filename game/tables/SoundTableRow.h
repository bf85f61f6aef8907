#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableRow.h"

// SoundTableRow: one sound.
class SoundTableRow : public BaseTableRow {
public:
    static constexpr std::size_t kColumns = 4;

    // Sound index; the key.
    int32_t m_UniqueIndex = 0;
    // Audio clip loaded from "[Sound]/{0}".
    std::string m_FileName;
    // Name of the ED::SoundType that plays this clip, spelled exactly.
    std::string m_KeyWord;
    int32_t m_Type = 0;

    bool DoField(std::string_view line) override;
    // A field-by-field copy.
    std::unique_ptr<SoundTableRow> Clone() const;
};
