#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/profile/SaveJson.h"

// The pieces the player owns of one gallery picture.
class cPictureData {
public:
    // Picture table key.
    int32_t m_nUniqueIndex = 0;
    // One slot per piece of the picture, by the piece's slot number: the
    // piece's index once it is owned, else 0. Its length is fixed when the
    // record is made.
    std::vector<int32_t> m_aryHavedPiece;

    // True when no slot is 0 (a record without slots counts as complete).
    bool IsAllComplete() const;
    // How many slots are owned.
    int32_t getHavedCount() const;
    cPictureData Clone() const { return *this; }

    void ToJson(SaveJson::Out& object) const;
    bool FromJson(const SaveJson::In& object, std::string* why);

    bool operator==(const cPictureData&) const = default;
};
