#pragma once
#include <cstdint>
#include <string>

#include "game/profile/SaveJson.h"

// One entry of the player's inventory: a unit or a box skin they own.
class cItemData {
public:
    // The item whose look is shown for this entry: the entry's own item, or for
    // an item of random look the one drawn for it (0 until the first draw).
    int32_t m_nViewItemIndex = 0;
    // The item itself (item table key).
    int32_t m_nUniqueIndex = 0;
    // 1 for the worn entry of its item type, else 0.
    int32_t m_nIsSelect = 0;
    // ED::ItemGrade of the item; 0 until filled in from the item table on load.
    int32_t m_nGrade = 0;
    // 0 not owned, 1 owned from the first start, 2 received later.
    int32_t m_nGetState = 0;

    bool IsGetItem() const { return m_nGetState == 1 || m_nGetState == 2; }
    cItemData Clone() const { return *this; }

    void ToJson(SaveJson::Out& object) const;
    bool FromJson(const SaveJson::In& object, std::string* why);

    bool operator==(const cItemData&) const = default;
};
