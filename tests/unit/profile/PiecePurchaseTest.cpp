// Buying a piece touches two files, the preference store (the price) and the
// picture file (the piece). A game killed between them must start again with
// both or neither; these tests stop the "game" at each point of a purchase
// and start it again on the same folder.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "game/tables/TableData.h"

namespace {

using profiletest::ProfileTest;
using Pay = Account::PiecePayment;

class PiecePurchaseTest : public ProfileTest {
protected:
    // Gold and coins in the purse, as a start after some runs would hold them.
    Account& Funded(int32_t gold, int32_t coins) {
        Account& account = LoadAccount();
        account.setGold(gold);
        account.setAddPCoin(coins);
        return account;
    }
};

TEST_F(PiecePurchaseTest, AKillBetweenPaymentAndPieceGivesThePriceBackOnTheNextStart) {
    struct Case {
        const char* what;
        Pay pay;
        int32_t price;
        bool pieceWritten;   // the picture file got the piece before the kill
        bool recordCleared;  // ... and the purchase record was cleared too
        int32_t gold, coins, accuCoins, pieces;
    };
    // Purse before: 500 gold, 3 coins (3 accumulated).
    const Case cases[] = {
        {"gold, killed before the piece", Pay::Gold, 130, false, false, 500, 3, 3, 0},
        {"coin, killed before the piece", Pay::PCoin, 1, false, false, 500, 3, 3, 0},
        {"gold, killed after the piece", Pay::Gold, 130, true, false, 370, 3, 3, 1},
        {"coin, killed after the piece", Pay::PCoin, 1, true, false, 500, 2, 2, 1},
        {"gold, finished", Pay::Gold, 130, true, true, 370, 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a folder as a first start leaves it.
        engine::PlayerPrefs::DeleteAll();
        std::filesystem::remove(pictureFile());
        Restart();
        Account& account = Funded(500, 3);
        ASSERT_TRUE(account.setPayPiece(c.pay, c.price));
        EXPECT_TRUE(account.IsPiecePurchasePending());
        const std::string record = engine::PlayerPrefs::GetString(Account::kRegPiecePurchase);
        if (c.pieceWritten) {
            ASSERT_TRUE(account.setRewardPieceComplete(*TableData::getPieceRow(1, 2)));
            EXPECT_FALSE(account.IsPiecePurchasePending()) << "the written piece settles the purchase";
            // A kill after the picture file, before the record went.
            if (!c.recordCleared)
                engine::PlayerPrefs::SetString(Account::kRegPiecePurchase, record);
        }
        Restart();
        Account& again = LoadAccount();
        EXPECT_EQ(again.GOLD(), c.gold);
        EXPECT_EQ(again.P_COIN(), c.coins);
        EXPECT_EQ(again.ACCU_P_COIN(), c.accuCoins);
        EXPECT_EQ(again.getBuyedPieceCount(), c.pieces);
        EXPECT_FALSE(again.IsPiecePurchasePending());
        // Settled once: a third start changes nothing more.
        Restart();
        EXPECT_EQ(LoadAccount().GOLD(), c.gold);
    }
}

TEST_F(PiecePurchaseTest, APaymentIsRefusedWithoutTheMeansAndNothingIsNoted) {
    Account& account = Funded(129, 0);
    EXPECT_FALSE(account.setPayPiece(Pay::Gold, 130));
    EXPECT_FALSE(account.setPayPiece(Pay::PCoin, 1));
    EXPECT_FALSE(account.setPayPiece(Pay::Gold, -5));
    EXPECT_FALSE(account.IsPiecePurchasePending());
    EXPECT_EQ(account.GOLD(), 129);
    EXPECT_TRUE(account.setPayPiece(Pay::Gold, 129));
    EXPECT_EQ(account.GOLD(), 0);
    // No piece to give after all: the price comes straight back.
    account.setRefundPiece();
    EXPECT_EQ(account.GOLD(), 129);
    EXPECT_FALSE(account.IsPiecePurchasePending());
}

TEST_F(PiecePurchaseTest, APieceWhoseFileCannotBeWrittenIsPaidBackOnTheNextStart) {
    Account& account = Funded(500, 0);
    ASSERT_TRUE(account.setPayPiece(Pay::Gold, 100));
    // The picture file's place is taken (a full or broken disk in miniature):
    // the piece is shown this session but never reaches the file.
    std::filesystem::remove(pictureFile());
    std::filesystem::create_directory(pictureFile());
    testsupport::LogCapture log;
    EXPECT_TRUE(account.setRewardPieceComplete(*TableData::getPieceRow(1, 0)));
    EXPECT_TRUE(account.IsPiecePurchasePending()) << "an unwritten piece leaves the purchase open";
    // Nothing more is sold on a folder that cannot keep what was bought.
    EXPECT_FALSE(account.setPayPiece(Pay::Gold, 130));
    EXPECT_EQ(account.GOLD(), 400);

    std::filesystem::remove(pictureFile());
    Restart();
    Account& again = LoadAccount();
    EXPECT_EQ(again.GOLD(), 500);
    EXPECT_EQ(again.getBuyedPieceCount(), 0);
    EXPECT_FALSE(again.IsPiecePurchasePending());
}

TEST_F(PiecePurchaseTest, ADamagedPurchaseRecordIsDroppedWithoutTouchingThePurse) {
    Funded(500, 2);
    for (const char* text :
         {"", "gold", "gold 130", "silver 1 0", "gold -4 0", "gold 1 2 3", "gold 99999999999 0"}) {
        SCOPED_TRACE(text);
        engine::PlayerPrefs::SetString(Account::kRegPiecePurchase, text);
        Restart();
        testsupport::LogCapture log;
        Account& again = LoadAccount();
        EXPECT_EQ(log.Count("not a purchase"), 1);
        EXPECT_EQ(again.GOLD(), 500);
        EXPECT_EQ(again.P_COIN(), 2);
        EXPECT_FALSE(again.IsPiecePurchasePending());
    }
}

}  // namespace
