/*
 * Puts one string-table word into a text label, at once if the tables are loaded, otherwise from a
 * routine that checks again each frame until they are.
 */
#include "game/screens/TextKey.h"

#include "engine/ui/Text.h"
#include "game/tables/TableData.h"
#include "game/tables/TableMgr.h"

void TextKey::Start() {
    if (TableMgr::Instance()->bIsLoadCheck())
        setRefresh();
    else
        StartRoutine(coWaitForTables());
}

void TextKey::setRefresh() {
    if (m_txt)
        m_txt->SetText(TableData::getStringData(m_strKey).value_or(m_strKey));
}

engine::Routine TextKey::coWaitForTables() {
    while (!TableMgr::Instance()->bIsLoadCheck())
        co_await engine::NextFrame();
    setRefresh();
}
