#include "game/shell/ProcessData.h"

#include "game/base/GLOBAL.h"
#include "game/profile/Account.h"
#include "game/profile/FileUtils.h"
#include "game/tables/TableMgr.h"
#include "game/toolkit/SoundMgr.h"

engine::Routine coLoadProcessData() {
    // Under the tables and the atlases, so the account's first save does not wait for it.
    FileUtils::PrepareCipher();
    co_await TableMgr::Instance()->coSetUp();
    GLOBAL::loadAtlas();
    Account* account = Account::Instance();
    account->setLoad();
    SoundMgr* sound = SoundMgr::Instance();
    sound->setUp();
    sound->VolumeFX(account->VOLUME());
}
