#include "game/profile/Account.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "game/tables/LanguageFont.h"
#include "game/tables/TableData.h"
#include "game/tables/TableMgr.h"

namespace {

using engine::PlayerPrefs;

// The tables' texts without a language are in the account's, which settles
// an unset language from the device's on first use. Named as the library
// loads, before any scene asks for a text.
[[maybe_unused]] const bool kTextsInAccountLanguage =
    (TableData::setPlayerLanguageSource([] { return Account::Instance()->LANGUAGE(); }), true);

// Counters stop at the ends of their type: gold, pieces or a score that
// turned negative past the top would cost the player everything at once.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + int64_t{b};
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

std::optional<ED::ItemType> ToItemType(int32_t value) {
    if (value == static_cast<int32_t>(ED::ItemType::Unit))
        return ED::ItemType::Unit;
    if (value == static_cast<int32_t>(ED::ItemType::Box))
        return ED::ItemType::Box;
    return std::nullopt;
}

bool IsRewardType(const RewardTableRow* row, ED::RewardType type) {
    return row && row->m_RewardType == static_cast<int32_t>(type);
}

// A number from the store; when the key is missing, the default, written
// back when the key table says so.
int32_t LoadInt(std::string_view key, int32_t missing, bool writeWhenMissing) {
    if (PlayerPrefs::HasKey(key))
        return PlayerPrefs::GetInt(key, missing);
    if (writeWhenMissing)
        PlayerPrefs::SetInt(key, missing);
    return missing;
}

// A picture that gained pieces in a table update keeps the player's pieces
// and gets empty slots for the new ones; a record is never shortened, so a
// table that lost a piece costs nobody what they hold.
void GrowToPieceCount(cPictureData& record, int32_t pieceCount) {
    if (pieceCount > 0 && record.m_aryHavedPiece.size() < static_cast<std::size_t>(pieceCount))
        record.m_aryHavedPiece.resize(static_cast<std::size_t>(pieceCount), 0);
}

// The purchase record: "gold 130 4" is 130 gold paid with 4 pieces held.
struct PiecePurchase {
    Account::PiecePayment payment = Account::PiecePayment::Gold;
    int32_t price = 0;
    int32_t heldBefore = 0;
};

std::string FormatPurchase(const PiecePurchase& p) {
    return fmt::format("{} {} {}", p.payment == Account::PiecePayment::Gold ? "gold" : "pcoin", p.price,
                       p.heldBefore);
}

std::optional<PiecePurchase> ParsePurchase(const std::string& text) {
    char kind[8] = {};
    long long price = -1, held = -1;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%7s %lld %lld %c", kind, &price, &held, &tail) != 3)
        return std::nullopt;
    PiecePurchase p;
    if (std::string_view(kind) == "gold")
        p.payment = Account::PiecePayment::Gold;
    else if (std::string_view(kind) == "pcoin")
        p.payment = Account::PiecePayment::PCoin;
    else
        return std::nullopt;
    if (price < 0 || price > std::numeric_limits<int32_t>::max() || held < 0 ||
        held > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    p.price = static_cast<int32_t>(price);
    p.heldBefore = static_cast<int32_t>(held);
    return p;
}

}  // namespace

const std::array<std::string_view, 23>& Account::AllKeys() {
    static const std::array<std::string_view, 23> keys = {
        kRegGold,
        kRegPCoin,
        kRegAccuPCoin,
        kRegPCoinAddRatio,
        kRegInGameCount,
        kRegBestScore,
        kRegAccuScore,
        kRegRewardAdsPlayCount,
        kRegConnectTime,
        kRegConnectCount,
        kRegReviewPopCheck,
        kRegAdsGoldTime,
        kRegPieceInGameCount,
        kRegAchievment3Play,
        kRegAchievment100Play,
        kRegAchievment10000AccuScore,
        kRegAchievment1000Score,
        kRegAchievment1Picture,
        kRegTutorialDisable,
        kRegLanguage,
        kRegVolume,
        kRegMute,
        kRegVibes,
    };
    return keys;
}

Account::Account() : m_clock(&Account::SystemNow) {}

// ---------------------------------------------------------------- numbers

ED::LanguageType Account::LANGUAGE() {
    // A stored None (or anything we cannot show) is settled the first time a
    // text is wanted, and kept, so every screen agrees from then on.
    if (m_nLanguage < 0 || m_nLanguage >= static_cast<int32_t>(ED::LanguageType::None))
        setLanguage(ED::LanguageType::None);
    return static_cast<ED::LanguageType>(m_nLanguage);
}

void Account::setGold(int32_t n) {
    m_nGold = n;
    PlayerPrefs::SetInt(kRegGold, m_nGold);
}

void Account::setAddGold(int32_t n) {
    setGold(SaturatingAdd(m_nGold, n));
}

void Account::setPCoin(int32_t n) {
    m_nPCoin = n;
    PlayerPrefs::SetInt(kRegPCoin, m_nPCoin);
    PlayerPrefs::SetInt(kRegAccuPCoin, m_nAccuPCoin);
}

void Account::setAddPCoin(int32_t n) {
    m_nAccuPCoin = SaturatingAdd(m_nAccuPCoin, n);
    setPCoin(SaturatingAdd(m_nPCoin, n));
}

void Account::setPCoinAddRatio_Init() {
    m_nPCoin_AddRatio = 0;
    PlayerPrefs::SetInt(kRegPCoinAddRatio, m_nPCoin_AddRatio);
}

void Account::setAddPCoinIncrease() {
    m_nPCoin_AddRatio = SaturatingAdd(m_nPCoin_AddRatio, 1);
    PlayerPrefs::SetInt(kRegPCoinAddRatio, m_nPCoin_AddRatio);
}

void Account::setVolume(float fVolume, bool bIsSave) {
    // Tenths, truncated toward zero, computed in float as the slider gives it:
    // 0.25 keeps 2, 0.05 keeps 0 and mutes.
    const float tenths = fVolume * 10.0f;
    if (!std::isfinite(tenths))
        m_nVolume = 0;
    else if (tenths >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        m_nVolume = std::numeric_limits<int32_t>::max();
    else if (tenths <= static_cast<float>(std::numeric_limits<int32_t>::min()))
        m_nVolume = std::numeric_limits<int32_t>::min();
    else
        m_nVolume = static_cast<int32_t>(tenths);
    setMute(m_nVolume == 0, false);
    if (bIsSave)
        PlayerPrefs::SetInt(kRegVolume, m_nVolume);
}

void Account::setMute(bool bIsMute, bool /*bIsSave*/) {
    // Mute is always kept, whatever the caller asks: a muted game that came
    // back loud after a restart would be worse than an extra write.
    m_nIsMute = bIsMute ? 1 : 0;
    PlayerPrefs::SetInt(kRegMute, m_nIsMute);
}

void Account::setLanguage(ED::LanguageType eType) {
    if (eType == ED::LanguageType::None ||
        static_cast<int32_t>(eType) > static_cast<int32_t>(ED::LanguageType::None))
        eType = ResolveLanguage(engine::Device::Get().systemLanguage());
    m_nLanguage = static_cast<int32_t>(eType);
    PlayerPrefs::SetInt(kRegLanguage, m_nLanguage);
    LanguageFont::setUse(eType);
}

void Account::setVibes(bool bIsVibes) {
    m_nVibes = bIsVibes ? 1 : 0;
    PlayerPrefs::SetInt(kRegVibes, m_nVibes);
}

void Account::setInGameCount(int32_t n) {
    m_nInGameCount = n;
    PlayerPrefs::SetInt(kRegInGameCount, m_nInGameCount);
}

void Account::setInGameCount_Increase() {
    setInGameCount(SaturatingAdd(m_nInGameCount, 1));
}

void Account::setBestScore(int32_t n) {
    m_nBestScore = n;
    PlayerPrefs::SetInt(kRegBestScore, m_nBestScore);
}

void Account::setAccuScore(int32_t n) {
    m_nAccuScore = n;
    PlayerPrefs::SetInt(kRegAccuScore, m_nAccuScore);
}

void Account::setAddAccuScore(int32_t n) {
    setAccuScore(SaturatingAdd(m_nAccuScore, n));
}

void Account::setRewardAdsPlayCount(int32_t n) {
    m_nRewardAdsPlayCount = n;
    PlayerPrefs::SetInt(kRegRewardAdsPlayCount, m_nRewardAdsPlayCount);
}

void Account::setRewardAdsPlayCount_Increase() {
    setRewardAdsPlayCount(SaturatingAdd(m_nRewardAdsPlayCount, 1));
}

void Account::setConnectCount(int32_t n) {
    m_nConnectCount = n;
    PlayerPrefs::SetInt(kRegConnectCount, m_nConnectCount);
}

void Account::setConnectTime() {
    PlayerPrefs::SetInt(kRegConnectTime, DateNumber(Now()));
}

void Account::setReviewPopComplete() {
    m_nReviewPopCheck = 1;
    PlayerPrefs::SetInt(kRegReviewPopCheck, m_nReviewPopCheck);
}

void Account::setAdsGoldDateSave() {
    // Whole seconds, as the stored text holds it: the wait is the same
    // before and after a restart.
    m_dateAdsGold = std::chrono::floor<std::chrono::seconds>(Now());
    PlayerPrefs::SetString(kRegAdsGoldTime, FormatDate(m_dateAdsGold));
}

bool Account::IsAdsGoldPlay() const {
    return m_dateAdsGold + std::chrono::minutes(m_nAdsGoldDelayTime) <= Now();
}

std::chrono::milliseconds Account::getAdsGoldRemainTime() const {
    return (m_dateAdsGold + std::chrono::minutes(m_nAdsGoldDelayTime)) - Now();
}

void Account::setPieceInGameCountSave() {
    m_nPieceInGameCount = m_nInGameCount;
    PlayerPrefs::SetInt(kRegPieceInGameCount, m_nPieceInGameCount);
}

void Account::setAchievment_3Play_Save() {
    m_nAchievment_3Play = 1;
    PlayerPrefs::SetInt(kRegAchievment3Play, 1);
}

void Account::setAchievment_100Play_Save() {
    m_nAchievment_100Play = 1;
    PlayerPrefs::SetInt(kRegAchievment100Play, 1);
}

void Account::setAchievment_10000AccuScore_Save() {
    m_nAchievment_10000AccuScore = 1;
    PlayerPrefs::SetInt(kRegAchievment10000AccuScore, 1);
}

void Account::setAchievment_1000Score_Save() {
    m_nAchievment_1000Score = 1;
    PlayerPrefs::SetInt(kRegAchievment1000Score, 1);
}

void Account::SetAchievment_1Picture_Save() {
    m_nAchievment_1Picture = 1;
    PlayerPrefs::SetInt(kRegAchievment1Picture, 1);
}

void Account::setNoticeDisable_Save(bool bIsDisable) {
    m_nNoticeDisable = bIsDisable ? 0 : 1;
    PlayerPrefs::SetInt(kRegTutorialDisable, m_nNoticeDisable);
}

// ---------------------------------------------------------------- loading

void Account::setLoad() {
    // A first start sets a default for every key: the file is written once.
    // With the save files beside it, the data folder is flushed once, after
    // the last of them (the batch of preferences ends first).
    engine::FileUtil::FolderSyncBatch folderSyncs;
    PlayerPrefs::WriteBatch batch;
    // The collections first: the numbers below never depend on them, but the
    // start scene asks IsFirstConnect as soon as loading is over.
    setLoadItemData();
    setLoadRewardData();
    setLoadPictureData();

    setDropMistypedKeys();

    m_nGold = LoadInt(kRegGold, 0, true);
    // Pieces: the running total of an old save that never had one starts
    // from the pieces in hand, and is written with the next change of pieces.
    const bool pcoinMissing = !PlayerPrefs::HasKey(kRegPCoin);
    m_nPCoin = LoadInt(kRegPCoin, 0, false);
    m_nAccuPCoin = LoadInt(kRegAccuPCoin, m_nPCoin, false);
    if (pcoinMissing)
        setPCoin(0);
    m_nPCoin_AddRatio = LoadInt(kRegPCoinAddRatio, 0, false);
    // With the pieces and the purse both read, a purchase cut short settles.
    setLoadPiecePurchase();
    m_nInGameCount = LoadInt(kRegInGameCount, 0, true);
    m_nBestScore = LoadInt(kRegBestScore, 0, true);
    m_nAccuScore = LoadInt(kRegAccuScore, 0, true);
    m_nRewardAdsPlayCount = LoadInt(kRegRewardAdsPlayCount, 0, true);

    setLoadConnectDays();

    m_nReviewPopCheck = LoadInt(kRegReviewPopCheck, 0, false);
    if (PlayerPrefs::HasKey(kRegAdsGoldTime)) {
        const std::string text = PlayerPrefs::GetString(kRegAdsGoldTime, "");
        if (std::optional<LocalTime> parsed = ParseDate(text)) {
            m_dateAdsGold = *parsed;
        } else {
            // Decided: a time we cannot read counts as long ago, so the video
            // is available. Holding it back forever (or for a guessed time)
            // would punish the player for a damaged value.
            m_dateAdsGold = MinDate();
            engine::Debug::LogWarning("Account: \"{}\" is not a time; the gold video counts as long ago",
                                      kRegAdsGoldTime);
        }
    }
    m_nPieceInGameCount = LoadInt(kRegPieceInGameCount, 0, false);

    m_nAchievment_3Play = LoadInt(kRegAchievment3Play, 0, false);
    m_nAchievment_100Play = LoadInt(kRegAchievment100Play, 0, false);
    m_nAchievment_10000AccuScore = LoadInt(kRegAchievment10000AccuScore, 0, false);
    m_nAchievment_1000Score = LoadInt(kRegAchievment1000Score, 0, false);
    m_nAchievment_1Picture = LoadInt(kRegAchievment1Picture, 0, false);

    // The notice is off only when the player switched it off (a stored 0).
    setNoticeDisable_Save(PlayerPrefs::HasKey(kRegTutorialDisable) &&
                          PlayerPrefs::GetInt(kRegTutorialDisable, 1) == 0);

    setLoadLanguage();
    setLoadVolume();
    m_nIsMute = LoadInt(kRegMute, 0, false);
    m_nVibes = PlayerPrefs::HasKey(kRegVibes) ? PlayerPrefs::GetInt(kRegVibes, 1) : (setVibes(true), 1);

    setSaveCollections();
}

void Account::setDropMistypedKeys() {
    // Every key but the gold-video time holds a number. A text where a number
    // belongs (or the other way round) is damage, not a silent 0: the store
    // keeps its file aside and the key starts again as on a first start.
    std::vector<std::string> mistyped;
    for (std::string_view key : AllKeys()) {
        const bool wantsText = key == kRegAdsGoldTime;
        if (PlayerPrefs::HasKey(key) && PlayerPrefs::HasInt(key) == wantsText)
            mistyped.emplace_back(key);
    }
    if (!mistyped.empty())
        PlayerPrefs::DropDamagedKeys(mistyped, "hold a value of the wrong type");
}

void Account::setLoadConnectDays() {
    const int32_t today = DateNumber(Now());
    if (!PlayerPrefs::HasKey(kRegConnectTime)) {
        setConnectTime();
        setConnectCount(1);
        return;
    }
    if (PlayerPrefs::HasKey(kRegConnectCount))
        m_nConnectCount = PlayerPrefs::GetInt(kRegConnectCount, 1);
    else
        setConnectCount(1);
    // Several starts on one day count once; a clock set back counts nothing
    // and keeps the later date, so winding the clock back and forth cannot
    // farm days.
    if (today <= PlayerPrefs::GetInt(kRegConnectTime, 0))
        return;
    setConnectTime();
    setConnectCount(SaturatingAdd(m_nConnectCount, 1));
}

void Account::setLoadLanguage() {
    if (!PlayerPrefs::HasKey(kRegLanguage)) {
        setLanguage(ED::LanguageType::None);
        return;
    }
    const int32_t stored = PlayerPrefs::GetInt(kRegLanguage, -1);
    if (stored < 0 || stored > static_cast<int32_t>(ED::LanguageType::None)) {
        // Decided: a number that names no language (or a text) is resolved
        // again from the device and written back, as on a first start. 5, the
        // stored "not chosen yet", stays and is resolved when a text is wanted.
        engine::Debug::LogWarning("Account: \"{}\" holds no language; taking the device's", kRegLanguage);
        setLanguage(ED::LanguageType::None);
        return;
    }
    m_nLanguage = stored;
    if (stored < static_cast<int32_t>(ED::LanguageType::None))
        LanguageFont::setUse(static_cast<ED::LanguageType>(stored));
}

void Account::setLoadVolume() {
    if (!PlayerPrefs::HasKey(kRegVolume)) {
        // Full volume; this also writes mute off.
        setVolume(1.0f, true);
        return;
    }
    m_nVolume = PlayerPrefs::GetInt(kRegVolume, 10);
}

void Account::setDataIniaialize() {
    PlayerPrefs::DeleteAll();
    FileMgr::setDataDeleteAll();
}

// ---------------------------------------------------------------- collections

cItemData Account::MakeSpecialUnitEntry(int32_t nUniqueIndex, int32_t nGrade, int32_t nGetState) {
    cItemData entry;
    entry.m_nIsSelect = 0;
    entry.m_nViewItemIndex = nUniqueIndex;
    entry.m_nUniqueIndex = nUniqueIndex;
    entry.m_nGetState = nGetState;
    entry.m_nGrade = nGrade;
    return entry;
}

void Account::setLoadItemData() {
    m_dicItemData.emplace();
    ItemDataMap& items = *m_dicItemData;
    const ItemTableRow* special = TableData::getItemRow(ED::ItemType::Unit, ED::ItemGrade::Special);

    std::optional<std::vector<cItemData>> saved = FileMgr::getItemDataLoad();
    // Without the item table nothing in the save can be told apart from an
    // item that was taken out of the game, and repairing against an empty
    // table would write an empty inventory over the player's. So the save is
    // left exactly as it is for this session.
    if (saved && TableMgr::Instance()->ItemTable().Count() == 0) {
        engine::Debug::LogError(
            "Account: the item table did not load; the saved inventory is kept and not rewritten");
        m_bIsItemSaveLocked = true;
        m_bIsFirstConnect = false;
        return;
    }
    if (saved) {
        bool hasSpecial = false;
        for (cItemData& entry : *saved) {
            const ItemTableRow* row = TableData::getItemRow(entry.m_nUniqueIndex);
            const std::optional<ED::ItemType> type = row ? ToItemType(row->m_ItemType) : std::nullopt;
            if (!type) {
                // An item that a later build took out of the tables: nothing
                // could show it, so it is left out (and out of the next save).
                engine::Debug::LogWarning("Account: saved item {} is not in the item table; dropped",
                                          entry.m_nUniqueIndex);
                continue;
            }
            if (entry.m_nGrade == 0)
                entry.m_nGrade = row->m_ItemGrade;
            hasSpecial = hasSpecial || row == special;
            items[*type].push_back(entry);
        }
        if (!items.empty()) {
            m_bIsFirstConnect = false;
            if (special && !hasSpecial)
                items[ED::ItemType::Unit].push_back(
                    MakeSpecialUnitEntry(special->m_UniqueIndex, special->m_ItemGrade, 2));
            setRepairWorn();
            return;
        }
        // Nothing in the file names an item we still have: start afresh.
    }

    m_bIsFirstConnect = true;
    for (const ItemTableRow& row : TableMgr::Instance()->ItemTable().m_Data) {
        const RewardTableRow* reward = TableData::getRewardRow2(row.m_UniqueIndex);
        if (!reward)
            continue;
        const std::optional<ED::ItemType> type = ToItemType(row.m_ItemType);
        if (!type)
            continue;
        const bool isSpecial = &row == special;
        cItemData entry;
        if (IsRewardType(reward, ED::RewardType::Basic_Offer)) {
            entry.m_nIsSelect = 1;
            entry.m_nViewItemIndex = row.m_UniqueIndex;
        } else if (IsRewardType(reward, ED::RewardType::Basic_Rand)) {
            entry.m_nIsSelect = 0;
            entry.m_nViewItemIndex = 0;
        } else if (isSpecial) {
            entry.m_nIsSelect = 0;
            entry.m_nViewItemIndex = row.m_UniqueIndex;
        } else {
            continue;
        }
        entry.m_nUniqueIndex = row.m_UniqueIndex;
        entry.m_nGetState = isSpecial ? 2 : 1;
        const ItemTableRow* given = TableData::getItemRow(reward->m_RewardIndex);
        entry.m_nGrade = given ? given->m_ItemGrade : row.m_ItemGrade;
        items[*type].push_back(entry);
    }
    setRepairWorn();
}

void Account::setRepairWorn() {
    for (auto& [type, list] : *m_dicItemData) {
        cItemData* firstWorn = nullptr;
        bool repaired = false;
        for (cItemData& entry : list) {
            if (entry.m_nIsSelect != 1)
                continue;
            if (!firstWorn) {
                firstWorn = &entry;
            } else {
                entry.m_nIsSelect = 0;
                repaired = true;
            }
        }
        if (!firstWorn && !list.empty()) {
            // Nothing worn: the type's offered item, as on a first start.
            cItemData* pick = &list.front();
            for (cItemData& entry : list) {
                if (IsRewardType(TableData::getRewardRow2(entry.m_nUniqueIndex),
                                 ED::RewardType::Basic_Offer)) {
                    pick = &entry;
                    break;
                }
            }
            pick->m_nIsSelect = 1;
            if (pick->m_nViewItemIndex == 0)
                pick->m_nViewItemIndex = pick->m_nUniqueIndex;
            repaired = true;
        }
        if (repaired)
            engine::Debug::LogWarning(
                "Account: the saved {} inventory did not wear exactly one item; repaired", EnumName(type));
    }
}

void Account::setLoadRewardData() {
    m_dicRewardData.emplace();
    RewardDataMap& rewards = *m_dicRewardData;
    if (std::optional<std::vector<cRewardData>> saved = FileMgr::getRewardDataLoad()) {
        for (const cRewardData& record : *saved) {
            if (const std::optional<ED::ItemType> type = ToItemType(record.m_nItemType))
                rewards[*type].push_back(record.Clone());
        }
        return;
    }
    for (const RewardTableRow& row : TableMgr::Instance()->RewardTable().m_Data) {
        if (!IsRewardType(&row, ED::RewardType::Basic_Offer) &&
            !IsRewardType(&row, ED::RewardType::Basic_Rand))
            continue;
        const std::optional<ED::ItemType> type = ToItemType(row.m_ItemType);
        if (!type)
            continue;
        cRewardData record;
        record.m_nUniqueIndex = row.m_UniqueIndex;
        record.m_nRewardType = row.m_RewardType;
        record.m_nItemType = row.m_ItemType;
        record.m_nRewardResult = 2;
        record.m_nPopEnable = 0;
        rewards[*type].push_back(record);
    }
}

void Account::setLoadPictureData() {
    m_dicPictureData.emplace();
    if (std::optional<std::vector<cPictureData>> saved = FileMgr::getPictureDataLoad()) {
        for (const cPictureData& record : *saved) {
            cPictureData copy = record.Clone();
            // Grown now, not at its next piece: a record shorter than its
            // picture would read as complete and its new pieces could never
            // be bought.
            GrowToPieceCount(copy,
                             static_cast<int32_t>(TableData::getPieceRowList(copy.m_nUniqueIndex).size()));
            m_dicPictureData->Set(copy.m_nUniqueIndex, std::move(copy));
        }
    }
}

bool Account::setSaveCollections() {
    if (!m_bIsItemSaveLocked)
        FileMgr::setItemDataSave(m_dicItemData ? &*m_dicItemData : nullptr);
    return FileMgr::setPictureDataSave(m_dicPictureData ? &*m_dicPictureData : nullptr);
}

// ---------------------------------------------------------------- buying pieces
//
// The payment lives in the preference store and the piece in the picture
// file: two files, written one after the other, and a kill can fall between
// them. The payment therefore goes together with a record of the purchase
// (one write of the store); the record goes once the picture file holds the
// piece. A start that finds the record looks at the pieces: one more than
// were held at the payment means the piece landed, otherwise the price is
// given back. Only purchases add pieces, so the count tells.

bool Account::setPayPiece(PiecePayment ePay, int32_t nPrice) {
    if (nPrice < 0)
        return false;
    if (IsPiecePurchasePending()) {
        // An earlier piece is in memory but its file write failed: it must
        // reach the file before another payment replaces its record.
        if (!setSaveCollections()) {
            engine::Debug::LogWarning(
                "Account: the picture file cannot be written; no piece is sold until it can");
            return false;
        }
        PlayerPrefs::DeleteKey(kRegPiecePurchase);
    }
    if ((ePay == PiecePayment::Gold ? m_nGold : m_nPCoin) < nPrice)
        return false;
    PlayerPrefs::WriteBatch batch;
    if (ePay == PiecePayment::Gold)
        setAddGold(-nPrice);
    else
        setAddPCoin(-nPrice);
    PlayerPrefs::SetString(kRegPiecePurchase, FormatPurchase({ePay, nPrice, getBuyedPieceCount()}));
    return true;
}

bool Account::IsPiecePurchasePending() const {
    return PlayerPrefs::HasKey(kRegPiecePurchase);
}

void Account::setRefundPiece() {
    if (!IsPiecePurchasePending())
        return;
    const std::optional<PiecePurchase> purchase =
        ParsePurchase(PlayerPrefs::GetString(kRegPiecePurchase, ""));
    PlayerPrefs::WriteBatch batch;
    if (purchase) {
        if (purchase->payment == PiecePayment::Gold)
            setAddGold(purchase->price);
        else
            setAddPCoin(purchase->price);
    }
    PlayerPrefs::DeleteKey(kRegPiecePurchase);
}

void Account::setLoadPiecePurchase() {
    if (!IsPiecePurchasePending())
        return;
    const std::string text = PlayerPrefs::GetString(kRegPiecePurchase, "");
    const std::optional<PiecePurchase> purchase = ParsePurchase(text);
    if (!purchase) {
        engine::Debug::LogWarning("Account: \"{}\" holds \"{}\", not a purchase; it is dropped",
                                  kRegPiecePurchase, text);
        PlayerPrefs::DeleteKey(kRegPiecePurchase);
        return;
    }
    if (getBuyedPieceCount() > purchase->heldBefore) {
        PlayerPrefs::DeleteKey(kRegPiecePurchase);
        return;
    }
    engine::Debug::LogWarning(
        "Account: a piece bought for {} {} was not given before the game stopped; the price "
        "goes back",
        purchase->price, purchase->payment == PiecePayment::Gold ? "gold" : "piece coins");
    setRefundPiece();
}

cItemData* Account::getCurSelectItem(ED::ItemType eType) {
    if (!m_dicItemData)
        return nullptr;
    std::vector<cItemData>* list = m_dicItemData->Find(eType);
    if (!list)
        return nullptr;
    for (cItemData& entry : *list) {
        if (entry.m_nIsSelect == 1)
            return &entry;
    }
    return nullptr;
}

cItemData* Account::getItem(ED::ItemType eType, ED::ItemGrade eGrade) {
    const ItemTableRow* row = TableData::getItemRow(eType, eGrade);
    if (!row || !m_dicItemData)
        return nullptr;
    std::vector<cItemData>* list = m_dicItemData->Find(eType);
    if (!list)
        return nullptr;
    for (cItemData& entry : *list) {
        if (entry.m_nUniqueIndex == row->m_UniqueIndex)
            return &entry;
    }
    return nullptr;
}

const ItemTableRow* Account::setItemChange(ED::ItemType eType, const RewardTableRow* cChangeRewardRow) {
    cItemData* worn = getCurSelectItem(eType);
    const ItemTableRow* result = nullptr;
    if (cChangeRewardRow) {
        std::vector<cItemData>* list = m_dicItemData ? m_dicItemData->Find(eType) : nullptr;
        cItemData* found = nullptr;
        if (list) {
            for (cItemData& entry : *list) {
                if (entry.m_nUniqueIndex == cChangeRewardRow->m_RewardIndex) {
                    found = &entry;
                    break;
                }
            }
        }
        if (!found)
            return nullptr;
        // Off first, then on: re-wearing the worn entry leaves it worn.
        if (worn)
            worn->m_nIsSelect = 0;
        found->m_nIsSelect = 1;
        if (IsRewardType(cChangeRewardRow, ED::RewardType::Basic_Rand)) {
            result = getRandItem(eType);
            if (result)
                found->m_nViewItemIndex = result->m_UniqueIndex;
        } else {
            result = TableData::getItemRow(cChangeRewardRow->m_RewardIndex);
        }
    } else {
        if (!worn)
            return nullptr;
        const bool randomLook =
            IsRewardType(TableData::getRewardRow2(worn->m_nUniqueIndex), ED::RewardType::Basic_Rand);
        result = TableData::getItemRow(randomLook ? worn->m_nViewItemIndex : worn->m_nUniqueIndex);
    }
    setSaveCollections();
    return result;
}

bool Account::setItemChange(ED::ItemType eType, ED::ItemGrade eGrade) {
    const ItemTableRow* item = TableData::getItemRow(eType, eGrade);
    if (!item)
        return false;
    return setItemChange(eType, TableData::getRewardRow2(item->m_UniqueIndex)) != nullptr;
}

const ItemTableRow* Account::getRandItem(ED::ItemType eType) {
    std::vector<cItemData>* list = m_dicItemData ? m_dicItemData->Find(eType) : nullptr;
    if (!list)
        return nullptr;
    std::vector<const cItemData*> candidates;
    for (const cItemData& entry : *list) {
        if (entry.m_nIsSelect != 1 && entry.IsGetItem())
            candidates.push_back(&entry);
    }
    if (candidates.empty())
        return nullptr;
    if (candidates.size() == 1)
        return TableData::getItemRow(candidates.front()->m_nUniqueIndex);
    // Never the look shown now when there is a choice. Drawing among the
    // others is the same as drawing again until the draw differs, without the
    // endless loop a save with a repeated entry would give.
    const cItemData* worn = getCurSelectItem(eType);
    const int32_t shown = worn ? worn->m_nViewItemIndex : 0;
    std::vector<const cItemData*> others;
    for (const cItemData* entry : candidates) {
        if (entry->m_nUniqueIndex != shown)
            others.push_back(entry);
    }
    const std::vector<const cItemData*>& pool = others.empty() ? candidates : others;
    const int drawn = engine::Random::Range(0, static_cast<int>(pool.size()));
    return TableData::getItemRow(pool[static_cast<std::size_t>(drawn)]->m_nUniqueIndex);
}

const cPictureData* Account::getPictureData(int32_t nUniqueIndex) const {
    return m_dicPictureData ? m_dicPictureData->Find(nUniqueIndex) : nullptr;
}

bool Account::setRewardPieceComplete(const PieceTableRow& cPieceRow) {
    if (!m_dicPictureData)
        m_dicPictureData.emplace();
    const PictureTableRow* picture = TableData::getPictureRow(cPieceRow.m_PictureIndex);
    if (!picture) {
        engine::Debug::LogWarning("Account: piece {} names picture {}, which is not in the picture table",
                                  cPieceRow.m_UniqueIndex, cPieceRow.m_PictureIndex);
        return false;
    }
    const auto pieceCount = static_cast<int32_t>(TableData::getPieceRowList(picture->m_UniqueIndex).size());
    if (cPieceRow.m_Sort < 0 || cPieceRow.m_Sort >= pieceCount) {
        engine::Debug::LogWarning("Account: piece {} has slot {}, outside the {} slots of picture {}",
                                  cPieceRow.m_UniqueIndex, cPieceRow.m_Sort, pieceCount,
                                  picture->m_UniqueIndex);
        return false;
    }
    const auto slot = static_cast<std::size_t>(cPieceRow.m_Sort);
    if (cPictureData* record = m_dicPictureData->Find(picture->m_UniqueIndex)) {
        GrowToPieceCount(*record, pieceCount);
        record->m_aryHavedPiece[slot] = cPieceRow.m_UniqueIndex;
    } else {
        cPictureData fresh;
        fresh.m_nUniqueIndex = picture->m_UniqueIndex;
        fresh.m_aryHavedPiece.assign(static_cast<std::size_t>(pieceCount), 0);
        fresh.m_aryHavedPiece[slot] = cPieceRow.m_UniqueIndex;
        m_dicPictureData->Set(fresh.m_nUniqueIndex, std::move(fresh));
    }
    if (setSaveCollections() && IsPiecePurchasePending())
        PlayerPrefs::DeleteKey(kRegPiecePurchase);
    return true;
}

int32_t Account::getBuyedPieceCount() const {
    int32_t count = 0;
    if (m_dicPictureData) {
        for (const auto& [index, record] : *m_dicPictureData)
            count += record.getHavedCount();
    }
    return count;
}

// ---------------------------------------------------------------- time and language

void Account::setClock(Clock clock) {
    m_clock = clock ? std::move(clock) : Clock(&Account::SystemNow);
}

Account::LocalTime Account::Now() const {
    return m_clock ? m_clock() : SystemNow();
}

Account::LocalTime Account::SystemNow() {
    using namespace std::chrono;
    const auto wall = system_clock::now();
    const std::time_t now = system_clock::to_time_t(floor<seconds>(wall));
    const auto subsecond = duration_cast<milliseconds>(wall - floor<seconds>(wall));
    std::tm local{};
    localtime_r(&now, &local);
    const local_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                         std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    // tm_sec may be 60 in a leap second; the clock just reads a second later.
    return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec} + subsecond;
}

Account::LocalTime Account::MinDate() {
    using namespace std::chrono;
    return local_days{year{1} / January / 1};
}

int32_t Account::DateNumber(LocalTime time) {
    using namespace std::chrono;
    const year_month_day ymd{floor<days>(time)};
    return static_cast<int32_t>(ymd.year()) * 10000 +
           static_cast<int32_t>(static_cast<unsigned>(ymd.month())) * 100 +
           static_cast<int32_t>(static_cast<unsigned>(ymd.day()));
}

std::string Account::FormatDate(LocalTime time) {
    using namespace std::chrono;
    const local_days day = floor<days>(time);
    const year_month_day ymd{day};
    const hh_mm_ss hms{time - day};
    return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       hms.hours().count(), hms.minutes().count(), hms.seconds().count());
}

std::optional<Account::LocalTime> Account::ParseDate(std::string_view text) {
    // "yyyy/MM/dd HH:mm:ss", nothing more or less.
    constexpr std::string_view pattern = "dddd/dd/dd dd:dd:dd";
    if (text.size() != pattern.size())
        return std::nullopt;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i])
            return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    using namespace std::chrono;
    const year_month_day ymd{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                             day{static_cast<unsigned>(number(8, 2))}};
    const int h = number(11, 2), m = number(14, 2), s = number(17, 2);
    if (ymd.year() < year{1} || !ymd.ok() || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return local_days{ymd} + hours{h} + minutes{m} + seconds{s};
}

ED::LanguageType Account::ResolveLanguage(engine::SystemLanguage language) {
    switch (language) {
        case engine::SystemLanguage::Korean:
            return ED::LanguageType::Korean;
        case engine::SystemLanguage::Japanese:
            return ED::LanguageType::Japanese;
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified:
            return ED::LanguageType::China_S;
        case engine::SystemLanguage::ChineseTraditional:
            return ED::LanguageType::China_T;
        default:
            return ED::LanguageType::English;
    }
}
