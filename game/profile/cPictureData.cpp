/*
 * Measures how far a gallery picture is pieced together by its zero and nonzero slots, and saves
 * or loads the record as its key and slot array.
 */
#include "game/profile/cPictureData.h"

#include <algorithm>

// Slots {7, 0, 9} give false here and 2 from getHavedCount.
bool cPictureData::IsAllComplete() const {
    return std::none_of(m_aryHavedPiece.begin(), m_aryHavedPiece.end(),
                        [](int32_t slot) { return slot == 0; });
}

int32_t cPictureData::getHavedCount() const {
    return static_cast<int32_t>(std::count_if(m_aryHavedPiece.begin(), m_aryHavedPiece.end(),
                                              [](int32_t slot) { return slot != 0; }));
}

void cPictureData::ToJson(SaveJson::Out& object) const {
    object["m_nUniqueIndex"] = m_nUniqueIndex;
    object["m_aryHavedPiece"] = m_aryHavedPiece;
}

bool cPictureData::FromJson(const SaveJson::In& object, std::string* why) {
    return SaveJson::ReadInt(object, "m_nUniqueIndex", m_nUniqueIndex, why) &&
           SaveJson::ReadIntArray(object, "m_aryHavedPiece", m_aryHavedPiece, why);
}
