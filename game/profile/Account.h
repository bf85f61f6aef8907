#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/Device.h"
#include "game/base/ED.h"
#include "game/base/SingletonDontDestroyed.h"
#include "game/profile/FileMgr.h"
#include "game/profile/cItemData.h"
#include "game/profile/cPictureData.h"
#include "game/profile/cRewardData.h"

class ItemTableRow;
class PieceTableRow;
class RewardTableRow;

// The player's profile: gold, pieces, scores, counters, settings and one-time
// flags, plus the inventory, the reward records and the owned picture pieces.
// Every number lives in the preference store under its own key and is written
// there the moment it changes; the collections go to the save files and are
// written whole, inventory then pictures, after every change.
//
// Loaded once per process by whichever scene starts first; until then every
// field holds its construction value.
class Account : public SingletonDontDestroyed<Account> {
public:
    // Local wall-clock time, to the millisecond: dates and stored times keep
    // whole seconds, the gold video's countdown runs between them.
    using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;
    // Where "now" comes from; tests move it.
    using Clock = std::function<LocalTime()>;

    // Preference keys. They are on players' devices: never rename one.
    static constexpr std::string_view kRegGold = "Reg_Gold";
    static constexpr std::string_view kRegPCoin = "Reg_PCoin";
    static constexpr std::string_view kRegAccuPCoin = "Reg_Accu_PCoin";
    static constexpr std::string_view kRegPCoinAddRatio = "Reg_PCoin_Add_Ratio";
    static constexpr std::string_view kRegInGameCount = "Reg_InGameCount";
    static constexpr std::string_view kRegBestScore = "Reg_BestScore";
    static constexpr std::string_view kRegAccuScore = "Reg_AccuScore";
    static constexpr std::string_view kRegRewardAdsPlayCount = "Reg_RewardAdsPlayCount";
    static constexpr std::string_view kRegConnectTime = "Reg_ConnectTime";
    static constexpr std::string_view kRegConnectCount = "Reg_ConnectCount";
    static constexpr std::string_view kRegReviewPopCheck = "Reg_ReviewPopCheck";
    static constexpr std::string_view kRegAdsGoldTime = "Reg_AdsGoldTime";
    static constexpr std::string_view kRegPieceInGameCount = "Reg_PieceInGameCount";
    static constexpr std::string_view kRegAchievment3Play = "Reg_Achievment_3_Play";
    static constexpr std::string_view kRegAchievment100Play = "Reg_Achievment_100_Play";
    static constexpr std::string_view kRegAchievment10000AccuScore = "Reg_Achievment_10000_AccuScore";
    static constexpr std::string_view kRegAchievment1000Score = "Reg_Achievment_1000_Score";
    static constexpr std::string_view kRegAchievment1Picture = "Reg_Achievment_1Picture";
    static constexpr std::string_view kRegTutorialDisable = "Reg_TutorialDisable";
    static constexpr std::string_view kRegLanguage = "Reg_Language";
    static constexpr std::string_view kRegVolume = "Reg_Volume";
    static constexpr std::string_view kRegMute = "Reg_Mute";
    static constexpr std::string_view kRegVibes = "Reg_Vibes";
    // A piece paid for whose piece may not be in the picture file yet: the
    // payment, its price and the pieces held before it (see setPayPiece).
    // Not one of AllKeys: it is there only between a payment and its piece.
    static constexpr std::string_view kRegPiecePurchase = "Reg_PiecePurchase";
    // Every key above, in the order of loading.
    static const std::array<std::string_view, 23>& AllKeys();

    // Base percentage chance of a piece box.
    static constexpr int32_t P_COIN_MIN_RATIO = 10;
    // The text form of a gold-video time.
    static constexpr std::string_view kDateFormat = "yyyy/MM/dd HH:mm:ss";

    Account();

    // ---- collections (inventory, rewards, pictures); absent until loaded ----
    std::optional<ItemDataMap> m_dicItemData;
    std::optional<RewardDataMap> m_dicRewardData;
    std::optional<PictureDataMap> m_dicPictureData;

    // ---- single numbers, in the order of the preference table ----
    int32_t m_nGold = 0;
    // Bonus percentage added to the chance of a piece box.
    int32_t m_nPCoin_AddRatio = 0;
    // Collected pieces not yet used.
    int32_t m_nPCoin = 0;
    // Running total that moves with every change of m_nPCoin.
    int32_t m_nAccuPCoin = 0;
    // Effects volume in tenths, 0-10.
    int32_t m_nVolume = 1;
    int32_t m_nIsMute = 0;
    // ED::LanguageType.
    int32_t m_nLanguage = 0;
    int32_t m_nVibes = 0;
    // Finished runs.
    int32_t m_nInGameCount = 0;
    int32_t m_nBestScore = 0;
    // The total of the scores of all finished runs.
    int32_t m_nAccuScore = 0;
    // Gold videos watched on the main screen.
    int32_t m_nRewardAdsPlayCount = 0;
    // Calendar days on which the game was started.
    int32_t m_nConnectCount = 0;
    int32_t m_nReviewPopCheck = 0;
    // Minutes between two gold videos.
    int32_t m_nAdsGoldDelayTime = 30;
    // Local time of the last gold video; "long ago" until one pays out.
    LocalTime m_dateAdsGold = MinDate();
    // m_nInGameCount when the player last obtained a piece.
    int32_t m_nPieceInGameCount = 0;
    int32_t m_nAchievment_3Play = 0;
    int32_t m_nAchievment_100Play = 0;
    int32_t m_nAchievment_10000AccuScore = 0;
    int32_t m_nAchievment_1000Score = 0;
    int32_t m_nAchievment_1Picture = 0;
    // 1 = the start-up notice is shown, 0 = the player switched it off.
    int32_t m_nNoticeDisable = 1;

    // ---- read-only properties ----
    // True when loading found no saved inventory (a first start, or a lost or
    // damaged inventory file). The main scene clears it on its first arrival.
    bool IsFirstConnect() const { return m_bIsFirstConnect; }
    void setFirstConnect(bool bIsFirstConnect) { m_bIsFirstConnect = bIsFirstConnect; }
    int32_t GOLD() const { return m_nGold; }
    int32_t P_COIN() const { return m_nPCoin; }
    int32_t ACCU_P_COIN() const { return m_nAccuPCoin; }
    int32_t P_COIN_ADD_RATIO() const { return m_nPCoin_AddRatio; }
    int32_t INGAME_COUNT() const { return m_nInGameCount; }
    int32_t BEST_SCORE() const { return m_nBestScore; }
    int32_t ACCU_SCORE() const { return m_nAccuScore; }
    int32_t REWARD_ADS_PLAY_COUNT() const { return m_nRewardAdsPlayCount; }
    int32_t CONNECT_COUNT() const { return m_nConnectCount; }
    int32_t PIECE_INGAME_COUNT() const { return m_nPieceInGameCount; }
    int32_t Achievment_3Play() const { return m_nAchievment_3Play; }
    int32_t Achievment_100Play() const { return m_nAchievment_100Play; }
    int32_t Achievment_10000AccuScore() const { return m_nAchievment_10000AccuScore; }
    int32_t Achievment_1000Score() const { return m_nAchievment_1000Score; }
    int32_t Achievment_1Picture() const { return m_nAchievment_1Picture; }
    // The effects volume, 0 to 1.
    float VOLUME() const { return static_cast<float>(m_nVolume) * 0.1f; }
    bool IsMute() const { return m_nIsMute != 0; }
    bool IsVibes() const { return m_nVibes != 0; }
    bool IsReviewPop() const { return m_nReviewPopCheck != 0; }
    bool IsNoticeDisable() const { return m_nNoticeDisable != 1; }
    // The language; None is resolved from the device (and stored) first.
    ED::LanguageType LANGUAGE();

    // ---- changes; each writes its key at once. Sums stop at the ends of a
    // 32-bit integer instead of wrapping; callers check before they spend. ----
    void setGold(int32_t n);
    void setAddGold(int32_t n);
    void setPCoin(int32_t n);
    void setAddPCoin(int32_t n);
    void setPCoinAddRatio_Init();
    void setAddPCoinIncrease();
    // fVolume 0 to 1, kept in tenths (truncated); volume 0 also mutes.
    void setVolume(float fVolume, bool bIsSave);
    // Writes "Reg_Mute" whatever bIsSave says.
    void setMute(bool bIsMute, bool bIsSave);
    void setLanguage(ED::LanguageType eType);
    void setVibes(bool bIsVibes);
    void setInGameCount(int32_t n);
    void setInGameCount_Increase();
    void setBestScore(int32_t n);
    void setAccuScore(int32_t n);
    void setAddAccuScore(int32_t n);
    void setRewardAdsPlayCount(int32_t n);
    void setRewardAdsPlayCount_Increase();
    void setConnectCount(int32_t n);
    // Writes today's local date number (yyyymmdd) to "Reg_ConnectTime".
    void setConnectTime();
    void setReviewPopComplete();
    // The gold video paid out now.
    void setAdsGoldDateSave();
    // True when the last gold video is at least m_nAdsGoldDelayTime minutes ago.
    bool IsAdsGoldPlay() const;
    // Time left until the next gold video; negative once it is available.
    std::chrono::milliseconds getAdsGoldRemainTime() const;
    void setPieceInGameCountSave();
    void setAchievment_3Play_Save();
    void setAchievment_100Play_Save();
    void setAchievment_10000AccuScore_Save();
    void setAchievment_1000Score_Save();
    void SetAchievment_1Picture_Save();
    void setNoticeDisable_Save(bool bIsDisable);

    // Loads everything: collections, numbers, connect days, settings; then
    // writes the inventory and picture files.
    void setLoad();
    // Development reset: deletes every preference and every save file.
    void setDataIniaialize();

    // ---- inventory, rewards and pictures ----
    // The worn entry of the type, or null.
    cItemData* getCurSelectItem(ED::ItemType eType);
    // The entry of the first item row of that type and grade, or null.
    cItemData* getItem(ED::ItemType eType, ED::ItemGrade eGrade);
    // Wears the item of the reward row (null: keeps the worn one) and returns
    // the item row whose look is now worn; null, with nothing changed, when
    // the inventory has no entry for the row's item.
    const ItemTableRow* setItemChange(ED::ItemType eType, const RewardTableRow* cChangeRewardRow);
    // Wears the first item of that type and grade; true when it could.
    bool setItemChange(ED::ItemType eType, ED::ItemGrade eGrade);
    // Draws a look for an item of random look among the owned, unworn entries
    // of the type, never the look shown now when there is a choice. Null only
    // when the type has no such entry.
    const ItemTableRow* getRandItem(ED::ItemType eType);
    // The picture's record, or null when no piece of it is owned.
    const cPictureData* getPictureData(int32_t nUniqueIndex) const;
    // Marks the piece as owned and writes both files; false when the piece
    // does not fit its picture (nothing changes). Settles a paid purchase
    // once the picture file holds the piece.
    bool setRewardPieceComplete(const PieceTableRow& cPieceRow);

    // What a piece is paid with.
    enum class PiecePayment : uint8_t { Gold, PCoin };
    // Pays nPrice for one piece and notes the purchase in the same write of
    // the preference store, so that a game killed before the piece reaches
    // the picture file gives the price back on its next start: a purchase
    // ends with both the payment and the piece, or neither. False, with
    // nothing paid, when the account cannot pay.
    bool setPayPiece(PiecePayment ePay, int32_t nPrice);
    // The piece paid for cannot be given: the price goes back at once.
    void setRefundPiece();
    // A payment is waiting for its piece to be written.
    bool IsPiecePurchasePending() const;
    // Owned pieces over all pictures.
    int32_t getBuyedPieceCount() const;
    // Gold price of opening one more piece.
    int32_t Use_Gold() const { return 100 + 30 * getBuyedPieceCount(); }

    // ---- clock and helpers ----
    void setClock(Clock clock);
    LocalTime Now() const;
    // year * 10000 + month * 100 + day of the local date.
    static int32_t DateNumber(LocalTime time);
    // "yyyy/MM/dd HH:mm:ss".
    static std::string FormatDate(LocalTime time);
    // Strictly that form and a real date and time, or nullopt.
    static std::optional<LocalTime> ParseDate(std::string_view text);
    // The smallest date the text form can hold: 0001/01/01 00:00:00.
    static LocalTime MinDate();
    // The game language for a device language.
    static ED::LanguageType ResolveLanguage(engine::SystemLanguage language);
    // The local time of the system clock.
    static LocalTime SystemNow();

private:
    void setLoadItemData();
    void setLoadRewardData();
    void setLoadPictureData();
    // Drops (as damaged) the account's keys that hold the wrong type of value.
    void setDropMistypedKeys();
    void setLoadConnectDays();
    void setLoadLanguage();
    void setLoadVolume();
    // Two worn entries or none in a type: keeps the first, or wears one.
    void setRepairWorn();
    // Writes the inventory file, then the picture file; true when the
    // picture file now holds the pieces.
    bool setSaveCollections();
    // A purchase interrupted on an earlier run: settled when its piece is in
    // the picture file, else its price goes back.
    void setLoadPiecePurchase();
    static cItemData MakeSpecialUnitEntry(int32_t nUniqueIndex, int32_t nGrade, int32_t nGetState);

    bool m_bIsFirstConnect = false;
    // Set when the saved inventory could not be read against the item table:
    // the inventory file is then never written in this session.
    bool m_bIsItemSaveLocked = false;
    Clock m_clock;
};
