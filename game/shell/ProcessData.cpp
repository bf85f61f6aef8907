#include "game/shell/ProcessData.h"

#include "game/profile/Account.h"
#include "game/shell/GLOBAL.h"
#include "game/tables/TableMgr.h"
#include "game/toolkit/SoundMgr.h"

engine::Routine coLoadProcessData() {
    co_await TableMgr::Instance()->coSetUp();
    GLOBAL::loadAtlas();
    Account* account = Account::Instance();
    account->setLoad();
    SoundMgr* sound = SoundMgr::Instance();
    sound->setUp();
    sound->VolumeFX(account->VOLUME());
}
