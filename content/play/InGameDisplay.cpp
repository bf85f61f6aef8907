#include "content/play/InGameDisplay.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ToolkitContent.h"
#include "content/play/DisplayDecor.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimationProperties.h"
#include "game/base/PopupType.h"
#include "game/play/Popup_Continue.h"
#include "game/play/UI_InGame.h"
#include "game/screens/UiText.h"
#include "game/shell/ButtonBlock.h"

namespace content::play {

namespace {

using namespace engine;

constexpr const char* kInGameAtlas = "InGame Atlas";
// The shadow under the white numbers: the outline ink, softened.
constexpr Color kShade = Color(ui::kInk.r, ui::kInk.g, ui::kInk.b, 0.55f);

std::shared_ptr<engine::Sprite> InGame(const char* name) {
    return ui::Sprite(kInGameAtlas, name);
}

// A white label with a soft shadow a few units below; the shadow follows
// whatever text the label is given.
Text* ShadedLabel(const char* name, Transform* parent, Vector2 size, Vector2 position, int fontSize,
                  Color color, float drop) {
    RectTransform* holder = ui::Rect(name, parent, size, position);
    Text* shadow = ui::Label("Shadow", holder->transform(), size, {0.f, -drop}, fontSize, kShade);
    Text* txt = ui::Label("Text", holder->transform(), size, {}, fontSize, color);
    auto* echo = holder->gameObject()->AddComponent<TextEcho>();
    echo->m_txtSource = txt;
    echo->m_txtShadow = shadow;
    return txt;
}

using clips::Animate;
using clips::ClipBuilder;
using ui::Bind;

using KI = KeyInterpolation;

// The coin jumps when a coin lands in the counter.
std::shared_ptr<AnimationClip> CoinBumpClip() {
    return ClipBuilder("ingame_coin_bump", 0.24f)
        .Track("", "localScale.x", {{0.f, 1.f}, {0.07f, 1.32f, KI::EaseOut}, {0.16f, 0.92f}, {0.24f, 1.f}})
        .Track("", "localScale.y", {{0.f, 1.f}, {0.07f, 1.32f, KI::EaseOut}, {0.16f, 0.92f}, {0.24f, 1.f}})
        .clip;
}

// "+n" pops out beside the score, drifts up and fades.
std::shared_ptr<AnimationClip> AddScoreClip(float y) {
    return ClipBuilder("ingame_add_score", 1.f)
        .Track("", "CanvasGroup.alpha", {{0.f, 0.f}, {0.06f, 1.f}, {0.7f, 1.f}, {1.f, 0.f}})
        .Track("", "localScale.x", {{0.f, 0.3f}, {0.1f, 1.18f, KI::EaseOut}, {0.2f, 1.f}})
        .Track("", "localScale.y", {{0.f, 0.3f}, {0.1f, 1.18f, KI::EaseOut}, {0.2f, 1.f}})
        .Track("", "RectTransform.anchoredPosition.y",
               {{0.f, y - 30.f}, {0.2f, y, KI::EaseOut}, {1.f, y + 60.f}})
        .clip;
}

// The payout bubble bounces in under the score, stays a moment, floats off.
std::shared_ptr<AnimationClip> RewardClip(float y) {
    return ClipBuilder("ingame_reward50", 1.9f)
        .Track("", "CanvasGroup.alpha", {{0.f, 0.f}, {0.08f, 1.f}, {1.5f, 1.f}, {1.9f, 0.f}})
        .Track("", "localScale.x", {{0.f, 0.2f}, {0.14f, 1.2f, KI::EaseOut}, {0.26f, 0.95f}, {0.34f, 1.f}})
        .Track("", "localScale.y", {{0.f, 0.2f}, {0.14f, 1.2f, KI::EaseOut}, {0.26f, 0.95f}, {0.34f, 1.f}})
        .Track("", "RectTransform.anchoredPosition.y", {{0.f, y}, {1.5f, y}, {1.9f, y + 90.f, KI::EaseIn}})
        .clip;
}

// One number of the count after a pause: it pops in big and settles, then
// fades just before the next one (half a second each).
std::shared_ptr<AnimationClip> ResumeCountClip() {
    return ClipBuilder("ingame_resume_count", 0.5f)
        .Track("", "CanvasGroup.alpha", {{0.f, 0.f}, {0.06f, 1.f}, {0.38f, 1.f}, {0.5f, 0.f}})
        .Track("", "localScale.x", {{0.f, 1.7f}, {0.16f, 0.94f, KI::EaseOut}, {0.24f, 1.f}})
        .Track("", "localScale.y", {{0.f, 1.7f}, {0.16f, 0.94f, KI::EaseOut}, {0.24f, 1.f}})
        .clip;
}

void BuildGold(Transform* root, UI_InGame* ui) {
    Image* plate = ui::Picture("Gold", root, InGame("ingame_plate"), {200.f, -100.f}, {330.f, 112.f});
    plate->rectTransform()->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    plate->SetRaycastTarget(false);
    Transform* p = plate->transform();

    Image* coin = ui::Picture("Coin", p, InGame("ingame_coin"), {-112.f, 2.f}, {92.f, 92.f});
    coin->SetRaycastTarget(false);
    ui->m_aniCoinIcon = Animate(coin->gameObject(), CoinBumpClip());

    Text* gold = ui::Label("Text", p, {210.f, 96.f}, {40.f, 3.f}, 60, Color::white());
    gold->SetAlignment(TextAnchor::MiddleLeft);
    auto* txt = gold->gameObject()->AddComponent<UiText>();
    // A fortune of seven digits still fits the plate.
    txt->m_bIsShrink = true;
    ui->m_scrTxt_Gold = txt;

    // The piece of this run hangs under the gold once it is caught.
    Image* piece =
        ui::Picture("GetPiece", root, InGame("ingame_piece_mark"), {100.f, -232.f}, {116.f, 116.f});
    piece->rectTransform()->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    piece->SetRaycastTarget(false);
    ui->m_goGetPiece = piece->gameObject();
}

void BuildScore(Transform* root, UI_InGame* ui) {
    Text* score = ShadedLabel("Score", root, {980.f, 230.f}, {0.f, -330.f}, 210, Color::white(), 12.f);
    score->transform()->parent()->GetComponent<RectTransform>()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    auto* txt = score->gameObject()->AddComponent<UiText>();
    txt->m_bIsShrink = true;
    ui->m_scrTxt_Score = txt;

    // The bonus of a perfect chain, up and to the right of the score.
    constexpr float kBonusY = -175.f;
    RectTransform* bonus = ui::Rect("AddScore", root, {220.f, 110.f}, {235.f, kBonusY}, {0.5f, 1.f});
    bonus->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.f);
    Image* bubble =
        ui::Picture("Bubble", bonus->transform(), InGame("ingame_bonus_bubble"), {0.f, 0.f}, {220.f, 110.f});
    bubble->SetRaycastTarget(false);
    Text* add = ShadedLabel("Value", bonus->transform(), {200.f, 90.f}, {0.f, 9.f}, 66, Color::white(), 5.f);
    add->transform()->parent()->GetComponent<TextEcho>()->m_backing = bubble;
    auto* addTxt = add->gameObject()->AddComponent<UiText>();
    addTxt->m_bIsShrink = true;
    ui->m_scrTxt_AddScore = addTxt;
    ui->m_aniAddScore = Animate(bonus->gameObject(), AddScoreClip(kBonusY));

    // The gold paid every fifty points; the bubble carries its own coin.
    constexpr float kRewardY = -560.f;
    RectTransform* reward = ui::Rect("Reward50", root, {360.f, 160.f}, {0.f, kRewardY}, {0.5f, 1.f});
    reward->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.f);
    Image* rewardBubble = ui::Picture("Bubble", reward->transform(), InGame("ingame_reward_bubble"));
    rewardBubble->SetRaycastTarget(false);
    Text* plus = ui::Label("Plus", reward->transform(), {60.f, 110.f}, {-28.f, 8.f}, 72, ui::kInk);
    plus->SetText("+");
    Text* amount = ui::Label("Value", reward->transform(), {190.f, 110.f}, {90.f, 6.f}, 80, ui::kInk);
    amount->SetAlignment(TextAnchor::MiddleLeft);
    auto* amountTxt = amount->gameObject()->AddComponent<UiText>();
    amountTxt->m_bIsShrink = true;
    ui->m_scrTxt_50Reward = amountTxt;
    ui->m_ani50Reward = Animate(reward->gameObject(), RewardClip(kRewardY));
}

void BuildPause(Transform* root, UI_InGame* ui) {
    Image* pause = ui::Picture("Pause", root, InGame("ingame_btn_pause"), {-95.f, -100.f}, {132.f, 132.f});
    pause->rectTransform()->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    Bind(pause->gameObject(), ui, &UI_InGame::Event_Pause);
    ui->m_goPause = pause->gameObject();

    // While paused the whole screen is the release button: a tap anywhere
    // plays on, and no tap reaches the run underneath.
    RectTransform* cover = ui::ScreenCover("PauseRelease", root);
    auto* dim = cover->gameObject()->AddComponent<Image>();
    dim->SetSprite(InGame("ingame_dim"));
    dim->SetType(Image::Type::Sliced);
    // The sprite is the ink at about half strength already.
    dim->SetColor(Color::white());
    Bind(cover->gameObject(), ui, &UI_InGame::Event_Pause_Release);
    Image* play = ui::Picture("Play", cover->transform(), InGame("ingame_btn_release"), {0.f, 60.f});
    play->SetRaycastTarget(false);

    // The count back into play, in the score's lettering, in the middle of
    // the screen: each number pops in large and settles.
    RectTransform* count = ui::Rect("ResumeCount", root, {600.f, 420.f}, {0.f, 120.f});
    count->gameObject()->AddComponent<CanvasGroup>();
    Text* digit = ShadedLabel("Digit", count->transform(), {600.f, 420.f}, {}, 330, Color::white(), 16.f);
    auto* digitTxt = digit->gameObject()->AddComponent<UiText>();
    ui->m_scrTxt_ResumeCount = digitTxt;
    ui->m_aniResumeCount = Animate(count->gameObject(), ResumeCountClip());
    count->gameObject()->SetActive(false);
    ui->m_goBtnPauseRelease = cover->gameObject();
}

// The testing row along the bottom of a play scene started on its own.
void BuildTestButtons(Transform* root, UI_InGame* ui) {
    auto button = [&](const char* name, const char* sprite, float x, const char* label,
                      void (UI_InGame::*handler)()) {
        Image* img = ui::Picture(name, root, ui::Sprite("Atlas_Main", sprite), {x, 130.f}, {300.f, 120.f});
        img->rectTransform()->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
        Bind(img->gameObject(), ui, handler);
        Text* txt = ui::Label("Label", img->transform(), {270.f, 100.f}, {0.f, 4.f}, 46, ui::kInk);
        txt->SetText(label);
        return std::pair{img->gameObject(), txt};
    };
    ui->m_goInGameStartBtn =
        button("TestStart", "button_green", -330.f, "Start", &UI_InGame::Event_Test_InGame_Start).first;
    auto [autoGo, autoTxt] =
        button("TestAuto", "button_blue", 0.f, UI_InGame::kLabelPlayAuto, &UI_InGame::Event_Test_Auto);
    ui->m_gotestAuto = autoGo;
    ui->m_txtTestAuto = autoTxt;
    ui->m_goTestBtnPerfectAuto =
        button("TestPerfect", "button_5", 330.f, "Perfect", &UI_InGame::Event_Test_PerfectAuto).first;
}

GameObject* BuildPopupContinue() {
    RegisterUiAnimationProperties();
    RectTransform* root = RectTransform::CreateObject("Popup_Continue");
    auto* popup = root->gameObject()->AddComponent<Popup_Continue>();
    popup->m_canvasGroup = root->gameObject()->AddComponent<CanvasGroup>();
    UIPopup::setUp_CanvasFullScreen(root);

    // The dim keeps the run behind from hearing taps while the offer is open.
    RectTransform* dimRt = ui::ScreenCover("Dim", root->transform());
    auto* dim = dimRt->gameObject()->AddComponent<Image>();
    dim->SetSprite(InGame("ingame_dim"));
    dim->SetType(Image::Type::Sliced);
    dim->SetColor(Color::white());
    dimRt->gameObject()->AddComponent<ButtonBlock>();

    Image* panel =
        ui::Picture("Panel", root->transform(), InGame("popup_panel"), {0.f, 60.f}, {860.f, 720.f});
    Transform* p = panel->transform();
    // The hero tumbling over the panel's top edge: this is the fall being undone.
    ui::Picture("Hero", p, ui::Sprite("Unit Atlas", "skyhop_normal_fail_left0"), {-20.f, 380.f},
                {288.f, 278.f})
        ->SetRaycastTarget(false);

    Text* title = ui::Label("Title", p, {760.f, 130.f}, {0.f, 170.f}, 92, ui::kInk);
    popup->m_txtTitle = title;

    // The gauge drains from the right; its ends stay round.
    constexpr float kGaugeWidth = 640.f;
    Image* back =
        ui::Picture("GaugeBack", p, InGame("popup_gauge_bg"), {0.f, 10.f}, {kGaugeWidth + 32.f, 78.f});
    back->SetRaycastTarget(false);
    RectTransform* fillRt =
        ui::Rect("Gauge", back->transform(), {kGaugeWidth, 46.f}, {-kGaugeWidth / 2.f, 2.f});
    fillRt->SetPivot({0.f, 0.5f});
    auto* fill = fillRt->gameObject()->AddComponent<Image>();
    fill->SetSprite(InGame("popup_gauge_fill"));
    fill->SetType(Image::Type::Sliced);
    fill->SetRaycastTarget(false);
    auto* width = fillRt->gameObject()->AddComponent<GaugeWidth>();
    width->m_img = fill;
    width->m_fFullWidth = kGaugeWidth;
    width->m_fMinWidth = 46.f;
    popup->m_imgGage = fill;

    Image* video = ui::Picture("BtnPlayAds", p, InGame("popup_btn_continue"), {0.f, -190.f});
    Bind(video->gameObject(), popup, &Popup_Continue::Event_PlayAds);

    Image* close = ui::Picture("BtnClose", p, InGame("popup_btn_close"), {375.f, 305.f}, {116.f, 116.f});
    Bind(close->gameObject(), popup, &Popup_Continue::Event_Close);
    popup->m_goBtnClose = close->gameObject();
    close->gameObject()->SetActive(false);

    // Hidden until the manager shows it.
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace

UI_InGame* BuildInGameDisplay(Transform* canvas) {
    RegisterUiAnimationProperties();
    // The buttons and numbers keep clear of a notch and a home bar.
    RectTransform* holder = ui::SafeStretch(kInGameDisplayName, canvas);
    auto* ui = holder->gameObject()->AddComponent<UI_InGame>();
    RectTransform* root = ui::Stretch("Root", holder->transform());
    ui->m_goRoot = root->gameObject();
    Transform* r = root->transform();
    // Back to front: the numbers, the buttons, then the cover of the pause.
    BuildScore(r, ui);
    BuildGold(r, ui);
    BuildTestButtons(r, ui);
    BuildPause(r, ui);
    // As a scene that is not set up yet would show it: no run, no testing.
    ui->m_goGetPiece->SetActive(false);
    ui->m_goBtnPauseRelease->SetActive(false);
    ui->m_goInGameStartBtn->SetActive(false);
    ui->m_gotestAuto->SetActive(false);
    ui->m_goTestBtnPerfectAuto->SetActive(false);
    return ui;
}

void RegisterContinuePopup() {
    Prefabs::Register(std::string(*PathAttribute::GetPath(PopupType::Continue)), BuildPopupContinue);
}

void RegisterPlayDisplay() {
    RegisterContinuePopup();
}

}  // namespace content::play
