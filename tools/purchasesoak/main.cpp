// Buys gallery pieces one after another on a data folder, as a player would:
// the offer on the current card, paid with gold or a piece coin, the reveal
// waited out, the next card once a picture is finished. scripts/soak-purchase.sh
// kills it at random moments and starts it again with --check.
//
// Which coin pays follows the number of pieces held before the purchase, so
// the purse a folder must hold is a function of its pieces alone:
//   skyhop_purchase_soak --assets A --data-dir D --fund    a full purse, once
//   skyhop_purchase_soak --assets A --data-dir D --buy     buy until killed
//   skyhop_purchase_soak --assets A --data-dir D --check   does the purse match?
// Exit codes: 0 done (or consistent), 1 the purse does not match the pieces,
// 2 bad input or the gallery did not open, 3 every piece is bought.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/ContentRegistry.h"
#include "content/demo/DemoScenes.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "game/base/UIPopupMgr.h"
#include "game/profile/Account.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/Popup_UsePiece.h"
#include "game/screens/UI_Gallery.h"

namespace {

constexpr int32_t kFundGold = 2'000'000'000;
constexpr int32_t kFundCoins = 1'000'000;

// Every third piece is paid with a piece coin.
bool PaysWithCoin(int32_t heldBefore) {
    return heldBefore % 3 == 2;
}

struct Purse {
    int64_t gold = kFundGold;
    int64_t coins = kFundCoins;
};

// What the purse holds after `pieces` purchases by the rule above.
Purse Expected(int32_t pieces) {
    Purse p;
    for (int32_t k = 0; k < pieces; ++k) {
        if (PaysWithCoin(k))
            p.coins -= Popup_UsePiece::Use_Piece;
        else
            p.gold -= 100 + 30 * static_cast<int64_t>(k);
    }
    return p;
}

int Check(const Account& account) {
    const int32_t pieces = account.getBuyedPieceCount();
    const Purse want = Expected(pieces);
    std::printf("pieces %d gold %d coins %d%s\n", pieces, account.GOLD(), account.P_COIN(),
                account.IsPiecePurchasePending() ? " (a purchase is open)" : "");
    if (account.GOLD() != want.gold || account.P_COIN() != want.coins) {
        std::fprintf(stderr, "purchase soak: %d pieces should leave %lld gold and %lld coins\n", pieces,
                     static_cast<long long>(want.gold), static_cast<long long>(want.coins));
        return 1;
    }
    return 0;
}

bool AllBought(UI_Gallery& gallery) {
    for (int i = 0; i < gallery.getItemCount(); ++i) {
        const GalleryItem* card = gallery.getItem(i);
        if (!card || !card->DATA() || !card->DATA()->IsAllComplete())
            return false;
    }
    return true;
}

int Buy(engine::HeadlessApp& app, UI_Gallery& gallery, Account& account) {
    UIPopupMgr* popups = UIPopupMgr::Instance();
    const int n = gallery.getItemCount();
    while (!AllBought(gallery)) {
        GalleryItem* card = gallery.getItem(gallery.getCurPage());
        if (card->DATA() && card->DATA()->IsAllComplete()) {
            gallery.cbSelect(gallery.getItem((gallery.getCurPage() + 1) % n));
            if (!app.StepUntil([&] { return !gallery.m_bIsTouchBlock; }, 120))
                return 2;
            continue;
        }
        gallery.cbSelect(card);
        auto* offer = dynamic_cast<Popup_UsePiece*>(popups->getPopup(PopupType::UsePiece));
        if (!offer || !popups->IsEnable(PopupType::UsePiece)) {
            std::fprintf(stderr, "purchase soak: the offer did not open\n");
            return 2;
        }
        if (PaysWithCoin(account.getBuyedPieceCount()))
            offer->Event_UsePiece();
        else
            offer->Event_UseGold();
        if (!app.StepUntil([&] { return !gallery.IsPieceEffectPlaying(); }, 900))
            return 2;
        app.Step();
    }
    std::printf("every piece is bought\n");
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Buys gallery pieces in a loop on a data folder, for the purchase soak"};
    std::string assets, data;
    bool fund = false, buy = false, check = false;
    cli.add_option("--assets", assets, "The built resource folder")->required();
    cli.add_option("--data-dir", data, "The data folder")->required();
    auto* f = cli.add_flag("--fund", fund, "Fill the purse (a fresh folder)");
    auto* b = cli.add_flag("--buy", buy, "Buy pieces until every one is bought or the program is killed");
    auto* c = cli.add_flag("--check", check, "Check that the purse matches the pieces");
    f->excludes(b)->excludes(c);
    b->excludes(c);
    CLI11_PARSE(cli, argc, argv);
    if (!fund && !buy && !check) {
        std::fprintf(stderr, "purchase soak: say --fund, --buy or --check\n");
        return 2;
    }

    content::RegisterAll();
    // The buyer plays on the gallery scene made for trying it on its own.
    content::demo::RegisterAll();
    engine::HeadlessApp::Config config;
    config.dataDir = data;
    config.assetsDir = assets;
    engine::HeadlessApp app(config);
    if (!app.LoadScene("GalleryDemo") ||
        !app.StepUntil([] { return UI_Gallery::HasInstance() && UI_Gallery::Instance()->m_bIsPlay; }, 600)) {
        std::fprintf(stderr, "purchase soak: the gallery did not open on %s\n", data.c_str());
        return 2;
    }
    UI_Gallery& gallery = *UI_Gallery::Instance();
    Account& account = *Account::Instance();
    if (fund) {
        account.setGold(kFundGold);
        account.setPCoin(kFundCoins);
        return Check(account);
    }
    // The start has settled any purchase a kill cut short: the purse must
    // match the pieces before anything more is bought.
    if (const int code = Check(account); code != 0 || check)
        return code;
    std::fflush(stdout);
    return Buy(app, gallery, account);
}
