#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableRow.h"

// StringTableRow: an interface text keyed by name ("Wrd_Ok") in every language.
class StringTableRow : public BaseTableRow {
public:
    static constexpr std::size_t kColumns = 6;

    // Text key, matched exactly.
    std::string m_Name;
    // Korean.
    std::string m_Kor;
    // Japanese.
    std::string m_Jap;
    // English.
    std::string m_Eng;
    // Simplified Chinese.
    std::string m_Ch_S;
    // Traditional Chinese.
    std::string m_Ch_T;

    bool DoField(std::string_view line) override;
    // A field-by-field copy.
    std::unique_ptr<StringTableRow> Clone() const;
};
