#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/ED.h"
#include "game/tables/ItemTableRow.h"
#include "game/tables/PictureTableRow.h"
#include "game/tables/PieceTableRow.h"
#include "game/tables/RewardTableRow.h"

// Every question the game asks of the loaded tables. Rows come back as the
// loaded rows themselves, shared and read-only; nothing found is null or an
// empty list, never an error. Lists are made fresh on every call: they are
// asked for when a screen is set up or the player acts, never per frame.
class TableData {
public:
    TableData() = delete;

    // The item with that index, or null.
    static const ItemTableRow* getItemRow(int32_t nUniqueIndex);
    // The first item in file order of that type and grade, or null.
    static const ItemTableRow* getItemRow(ED::ItemType eType, ED::ItemGrade eGrade);
    // The first reward in file order that gives the item, or null.
    static const RewardTableRow* getRewardRow2(int32_t nRewardIndex);
    // The picture with that index, or null.
    static const PictureTableRow* getPictureRow(int32_t nUniqueIndex);
    // Every picture in gallery order (m_Sort ascending).
    static std::vector<const PictureTableRow*> getPictureRow();
    // The picture's pieces in slot order; as many as the picture has pieces.
    static std::vector<const PieceTableRow*> getPieceRowList(int32_t nPictureIndex);
    // The first piece in file order of that picture and slot, or null.
    static const PieceTableRow* getPieceRow(int32_t nPictureIndex, int32_t nSortIndex);

    // A picture title or caption in the player's language (the account's),
    // exactly as the table holds it; nullopt when the key has no row.
    static std::optional<std::string> getItemStrData(int32_t nItemNameIndex);
    // An interface text in the player's language with each "$$" turned into a
    // line break; nullopt when the key (matched exactly) has no row.
    static std::optional<std::string> getStringData(std::string_view strKey);

    // The same two in a given language rather than the player's. An empty cell
    // is an empty text: there is no falling back to another language.
    static std::optional<std::string> getItemStrData(int32_t nItemNameIndex, ED::LanguageType eLanguage);
    static std::optional<std::string> getStringData(std::string_view strKey, ED::LanguageType eLanguage);

    // Where "the player's language" comes from. The profile, above the
    // tables, names it (the account's language) when the game is loaded; a
    // process without a profile reads the English column.
    using LanguageSource = ED::LanguageType (*)();
    static void setPlayerLanguageSource(LanguageSource source);
    static ED::LanguageType PlayerLanguage();

private:
    static inline LanguageSource s_playerLanguage = nullptr;
};
