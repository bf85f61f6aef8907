/*
 * Saves one reward record as a JSON object and loads it again, with the member names as the keys
 * in both directions.
 */
#include "game/profile/cRewardData.h"

void cRewardData::ToJson(SaveJson::Out& object) const {
    object["m_nUniqueIndex"] = m_nUniqueIndex;
    object["m_nRewardResult"] = m_nRewardResult;
    object["m_nPopEnable"] = m_nPopEnable;
    object["m_nRewardType"] = m_nRewardType;
    object["m_nItemType"] = m_nItemType;
}

// On false, fields before the failing one may already be overwritten, while the later ones were
// not read.
bool cRewardData::FromJson(const SaveJson::In& object, std::string* why) {
    return SaveJson::ReadInt(object, "m_nUniqueIndex", m_nUniqueIndex, why) &&
           SaveJson::ReadInt(object, "m_nRewardResult", m_nRewardResult, why) &&
           SaveJson::ReadInt(object, "m_nPopEnable", m_nPopEnable, why) &&
           SaveJson::ReadInt(object, "m_nRewardType", m_nRewardType, why) &&
           SaveJson::ReadInt(object, "m_nItemType", m_nItemType, why);
}
