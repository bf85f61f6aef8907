/*
 * Saves one inventory entry as a JSON object and loads it again, with the member names as the keys
 * in both directions.
 */
#include "game/profile/cItemData.h"

void cItemData::ToJson(SaveJson::Out& object) const {
    object["m_nViewItemIndex"] = m_nViewItemIndex;
    object["m_nUniqueIndex"] = m_nUniqueIndex;
    object["m_nIsSelect"] = m_nIsSelect;
    object["m_nGrade"] = m_nGrade;
    object["m_nGetState"] = m_nGetState;
}

// The && chain stops at the first field that fails, so fields read before it may already hold new
// values.
bool cItemData::FromJson(const SaveJson::In& object, std::string* why) {
    return SaveJson::ReadInt(object, "m_nViewItemIndex", m_nViewItemIndex, why) &&
           SaveJson::ReadInt(object, "m_nUniqueIndex", m_nUniqueIndex, why) &&
           SaveJson::ReadInt(object, "m_nIsSelect", m_nIsSelect, why) &&
           SaveJson::ReadInt(object, "m_nGrade", m_nGrade, why) &&
           SaveJson::ReadInt(object, "m_nGetState", m_nGetState, why);
}
