/*
 * Runs the option popup: sound, vibration, language, web links and moving the progress to and from
 * a file. setPlay draws everything from Account, and each switch changes Account first and then
 * redraws its own part. A language whose faces are not ready is held in m_eLanguageWaiting while a
 * routine waits for them, and is applied when they arrive. The screen behind is refreshed later,
 * on leaving the language page or the popup, with m_bIsLanguageChanged remembering that it is due.
 * Changes of page or of visible buttons end in setUp_Stack, which places the rows again.
 */
#include "game/screens/Popup_Option.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResourcePacks.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/base/GameFlow.h"
#include "game/base/UIPopupMgr.h"
#include "game/profile/Account.h"
#include "game/profile/SaveTransfer.h"
#include "game/screens/Popup_Msg.h"
#include "game/tables/LanguageFont.h"
#include "game/tables/TableData.h"
#include "game/toolkit/SoundMgr.h"

namespace {

void playClick() {
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::ButtonClick, 1.f, false);
}

// The native size is set after the sprite, because it comes from that sprite.
void setSprite(engine::Image* img, const char* name) {
    if (!img)
        return;
    img->SetSprite(GLOBAL::getAtlas("Atlas_Main", name));
    img->SetNativeSize();
}

void showMessage(const char* key) {
    if (auto* msg = UIPopupMgr::Instance()->setShowPopup<Popup_Msg>(PopupType::Msg))
        msg->setPlay(key, ED::PopupMsgType::Btn_One_Ok);
}

}  // namespace

// The lists need their exact lengths, since other methods index them directly or by enum value:
// two pages, two device types and one mark per language, with None serving as the number of
// languages. References left out of this check, such as the panel and the homepage button, are
// tested where they are used.
bool Popup_Option::IsWired() {
    const auto all = [](const auto& list, size_t count) {
        if (list.size() != count)
            return false;
        for (const auto& ref : list) {
            if (!ref)
                return false;
        }
        return true;
    };
    const bool pages = all(m_goPage, 2);
    const bool deviceTypes = all(m_goDeviceType, 2);
    const bool languageMarks = all(m_goLanguage, static_cast<size_t>(ED::LanguageType::None));
    return RequireReferences({ENGINE_REF(pages), ENGINE_REF(deviceTypes), ENGINE_REF(languageMarks),
                              ENGINE_REF(m_txtVersion), ENGINE_REF(m_goBtnPrivate),
                              ENGINE_REF(m_imgSoundMute), ENGINE_REF(m_imgSoundToggleOnOffBG),
                              ENGINE_REF(m_imgSoundTogglePoint), ENGINE_REF(m_imgVibes),
                              ENGINE_REF(m_imgVibesToggleOnOffBG), ENGINE_REF(m_imgVibesTogglePoint)});
}

void Popup_Option::setPlay() {
    // The popup's wiring, checked where it is first used.
    if (!IsWired())
        return;
    m_goDeviceType[0]->SetActive(true);
    m_goDeviceType[1]->SetActive(false);
    // Places the rows once already; setUp_Language below does it again after it has decided which
    // buttons show.
    setUp_Page(PageType::Main);
    setUp_Sound();
    setUp_Vibes();
    setUp_Language();
    setUp_Labels();
    m_txtVersion->SetText(fmt::format("ver_{}", engine::Device::Get().versionText()));
}

void Popup_Option::setUp_Labels() {
    for (const auto& [txt, key] : m_listLabel) {
        if (txt)
            txt->SetText(TableData::getStringData(key).value_or(key));
    }
}

void Popup_Option::setUp_Page(PageType eType) {
    // Stored before setUp_Stack, which reads it to choose between stacking rows and the plain
    // panel height.
    m_eType = eType;
    for (size_t i = 0; i < m_goPage.size(); ++i) {
        m_goPage[i]->SetActive(i == static_cast<size_t>(eType));
    }
    setUp_Stack();
}

// Places the active rows from the top down and grows the panel to hold them; hidden rows take no
// space and no gap. With a top margin of 100, a gap of 10, a bottom margin of 20 and rows 60 and
// 40 high, the rows get y -130 and -190, the last one ends at -210, and the panel is 230 high
// unless m_fPanelHeight is larger. On the language page the panel keeps m_fPanelHeight.
void Popup_Option::setUp_Stack() {
    engine::RectTransform* panel = m_rectTrnPanel.get();
    if (!panel)
        return;
    float height = m_fPanelHeight;
    if (m_eType == PageType::Main) {
        float top = -m_fStackTop;
        float bottom = top;
        for (const auto& ref : m_listStack) {
            engine::RectTransform* rt = ref.get();
            if (!rt || !rt->gameObject()->activeSelf())
                continue;
            const float h = rt->sizeDelta().y;
            // Y is the row's middle: its top edge less half its height.
            rt->SetAnchoredPosition({rt->anchoredPosition().x, top - h * 0.5f});
            bottom = top - h;
            top = bottom - m_fStackGap;
        }
        height = std::max(height, -bottom + m_fStackBottom);
    }
    panel->SetSizeDelta({panel->sizeDelta().x, height});
}

void Popup_Option::drawSwitch(const SwitchLook& look, engine::Image* icon, engine::Image* track,
                              engine::Image* knob) {
    setSprite(icon, look.icon);
    setSprite(track, look.track);
    setSprite(knob, look.knob);
    if (knob) {
        // The scale is separate from the native size that setSprite has just given the knob, so
        // both apply.
        knob->transform()->SetLocalScale({look.knobScale, look.knobScale, 1.f});
        knob->rectTransform()->SetAnchoredPosition({look.knobX, 0.f});
    }
}

void Popup_Option::setUp_Sound() {
    Account* account = Account::Instance();
    drawSwitch(account->IsMute() ? kSoundOff : kSoundOn, m_imgSoundMute.get(), m_imgSoundToggleOnOffBG.get(),
               m_imgSoundTogglePoint.get());
    // More than drawing: this hands the stored mute state to the sound manager, so a change of the
    // switch takes effect here.
    SoundMgr::Instance()->setMute(account->IsMute());
}

void Popup_Option::setUp_Vibes() {
    drawSwitch(Account::Instance()->IsVibes() ? kVibesOn : kVibesOff, m_imgVibes.get(),
               m_imgVibesToggleOnOffBG.get(), m_imgVibesTogglePoint.get());
}

void Popup_Option::setUp_Language() {
    const ED::LanguageType language = Account::Instance()->LANGUAGE();
    // One mark shows at most; a value outside the list hides them all.
    for (size_t i = 0; i < m_goLanguage.size(); ++i) {
        m_goLanguage[i]->SetActive(i == static_cast<size_t>(language));
    }
    if (m_txtLanguage) {
        // The key is the prefix followed by the enum's name, and is itself shown if the table has
        // no such row.
        const std::string key = "Lang_" + std::string(EnumName(language));
        m_txtLanguage->SetText(TableData::getStringData(key).value_or(key));
    }
    // The privacy-policy link is offered to Korean players only; a link whose
    // address the settings do not give is not offered at all.
    m_goBtnPrivate->SetActive(language == ED::LanguageType::Korean &&
                              GLOBAL::IsLinkSet(GLOBAL::kPrivacyUrlKey));
    if (m_goBtnHomepage)
        m_goBtnHomepage->SetActive(GLOBAL::IsLinkSet(GLOBAL::kHomepageUrlKey));
    if (m_goTransfer)
        m_goTransfer->SetActive(engine::Device::Get().canTransferFiles());
    // The buttons above may have come or gone, which changes the rows to be stacked.
    setUp_Stack();
}

// Closing from the language page only goes back to the main page; from the main page it closes the
// popup. The flag is cleared once the screen behind is refreshed, so OnExit does not do it a
// second time.
void Popup_Option::setClosed() {
    if (m_eType == PageType::Language) {
        if (m_bIsLanguageChanged)
            refreshScreenBehind();
        m_bIsLanguageChanged = false;
        setPlay();
        return;
    }
    ClosePopup(false);
}

void Popup_Option::Event_Close() {
    playClick();
    setClosed();
}

void Popup_Option::Event_SoundMute() {
    Account* account = Account::Instance();
    account->setMute(!account->IsMute(), true);
    setUp_Sound();
    // After the switch, so that the click is heard when the sound comes back on.
    playClick();
}

void Popup_Option::Event_Vibration() {
    playClick();
    Account* account = Account::Instance();
    account->setVibes(!account->IsVibes());
    setUp_Vibes();
    // Buzzes only when vibration has just been switched on, as a sample of the setting.
    if (account->IsVibes())
        engine::Device::Get().Vibrate(kVibrationMs);
}

void Popup_Option::Event_Language() {
    playClick();
    setUp_Page(PageType::Language);
}

// Takes a pick in one of three ways: a running wait is pointed at the new language, faces not yet
// ready start a wait, and ready ones are applied at once. Indexes below zero or from None upwards
// are ignored.
void Popup_Option::Event_LanguageChanged(int index) {
    if (index < 0 || index >= static_cast<int>(ED::LanguageType::None))
        return;
    const auto eType = static_cast<ED::LanguageType>(index);
    const bool waiting = m_eLanguageWaiting != ED::LanguageType::None;
    // Picking the language in use does nothing unless a wait is running; then it has to go
    // through, because it is how the player takes back the earlier pick.
    if (!waiting && Account::Instance()->LANGUAGE() == eType)
        return;
    playClick();
    if (waiting) {
        // The running wait takes the new pick (the one in use ends it).
        m_eLanguageWaiting = eType;
        LanguageFont::setRequest(eType);
        return;
    }
    if (!LanguageFont::IsReady(eType)) {
        // Set before the routine starts, because the routine reads its language from this member,
        // and a second pick is recognised by it.
        m_eLanguageWaiting = eType;
        LanguageFont::setRequest(eType);
        m_coLanguageWait = StartRoutine(coWaitForLanguage());
        return;
    }
    setChangeLanguage(eType);
}

void Popup_Option::setChangeLanguage(ED::LanguageType eType) {
    // Stored first, because setUp_Language reads the language back from Account.
    Account::Instance()->setLanguage(eType);
    setUp_Language();
    // The popup's own words follow at once; the screen behind follows when
    // the language page is closed.
    setUp_Labels();
    m_bIsLanguageChanged = true;
}

// Waits frame by frame while the progress is from 0 up to but not including 1. A negative value
// means the faces failed to arrive, and 1 or more that they are there: 0.4 waits on, 1 applies the
// language, -1 leaves the old one. The member is read again in each round, so a pick made
// meanwhile is followed without a second routine.
engine::Routine Popup_Option::coWaitForLanguage() {
    float progress = LanguageFont::getProgress(m_eLanguageWaiting);
    while (progress >= 0.f && progress < 1.f) {
        engine::ResourcePacks::ShowWaiting(progress);
        co_await engine::NextFrame();
        progress = LanguageFont::getProgress(m_eLanguageWaiting);
    }
    // A negative figure takes the waiting display away; it is needed after success and failure
    // alike.
    engine::ResourcePacks::ShowWaiting(-1.f);
    // Copied and then cleared before the outcome is handled, so that the next pick counts as a new
    // one and OnExit finds no wait to stop.
    const ED::LanguageType eType = m_eLanguageWaiting;
    m_eLanguageWaiting = ED::LanguageType::None;
    if (progress < 0.f) {
        // Words without their glyphs would be empty boxes: the language stays
        // as it was, and a later pick asks for the faces again.
        engine::Debug::LogWarning("Popup_Option: the faces of {} did not arrive; the language stays {}",
                                  EnumName(eType), EnumName(Account::Instance()->LANGUAGE()));
        co_return;
    }
    // The pick may have gone back to the language in use, and then there is nothing to change or
    // refresh.
    if (Account::Instance()->LANGUAGE() != eType)
        setChangeLanguage(eType);
}

void Popup_Option::Event_MakerHomepage() {
    playClick();
    GLOBAL::setOpenWebPage(GLOBAL::getLinkUrl(GLOBAL::kHomepageUrlKey));
}

void Popup_Option::Event_Private() {
    playClick();
    GLOBAL::setOpenWebPage(GLOBAL::getLinkUrl(GLOBAL::kPrivacyUrlKey));
}

// Two steps can fail, building the text and offering it as a download. The player sees the same
// message for both, while the log tells them apart; a successful offer is only logged.
void Popup_Option::Event_SaveToFile() {
    playClick();
    engine::DeviceServices& device = engine::Device::Get();
    std::string why;
    const std::optional<std::string> text =
        SaveTransfer::Export(device.persistentDataPath(), device.versionText(), why);
    if (!text) {
        engine::Debug::LogWarning("Popup_Option: the progress cannot be saved to a file: {}", why);
        showMessage("Msg_SaveFile_Failed");
        return;
    }
    if (!device.OfferFileDownload(kTransferFileName, *text)) {
        engine::Debug::LogWarning("Popup_Option: this device cannot hand the player a file");
        showMessage("Msg_SaveFile_Failed");
        return;
    }
    engine::Debug::Log("Popup_Option: the progress was offered as {} ({} bytes)", kTransferFileName,
                       text->size());
}

void Popup_Option::Event_LoadFromFile() {
    playClick();
    // A false result means the picking could not be started, so the message comes from here.
    // Otherwise the outcome reaches LoadPickedFile, which uses no member of the popup and so does
    // not need it to be open still.
    if (!engine::Device::Get().PickFileToLoad(SaveTransfer::kMaxBytes, &Popup_Option::LoadPickedFile))
        showMessage("Msg_LoadFile_Failed");
}

// Goes in three steps, each needing the one before: bytes were picked, Import accepted them, and
// the game restarts on the new data. A refused import ends with a message and without a restart.
void Popup_Option::LoadPickedFile(std::optional<std::string> bytes) {
    if (!bytes) {
        // A player who closed the picker needs no message.
        engine::Debug::Log("Popup_Option: no file was loaded");
        return;
    }
    engine::DeviceServices& device = engine::Device::Get();
    std::string why;
    if (!SaveTransfer::Import(device.persistentDataPath(), *bytes, why)) {
        engine::Debug::LogWarning("Popup_Option: the picked file was not loaded: {}; nothing was changed",
                                  why);
        showMessage("Msg_LoadFile_Failed");
        return;
    }
    engine::Debug::Log("Popup_Option: progress loaded from a file; the game starts again on it");
    // What the running game holds in memory is the old progress: it must not
    // write again before it has read the new one.
    if (!device.RestartFromSavedData())
        engine::Debug::LogWarning(
            "Popup_Option: the game could not restart; the loaded progress shows at the next start");
}

// A callback set on the popup takes the place of the general refresh; the two are not both run.
void Popup_Option::refreshScreenBehind() {
    if (m_cbRefreshScreen) {
        m_cbRefreshScreen();
        return;
    }
    GameFlow::Get().setRefreshScreen();
}

void Popup_Option::OnExit() {
    UIPopup::OnExit();
    // A pick still waiting for its faces is dropped with the popup, and so is
    // its figure.
    if (m_eLanguageWaiting != ED::LanguageType::None) {
        m_eLanguageWaiting = ED::LanguageType::None;
        // Stopped so that the routine cannot change the language after the popup has gone.
        StopRoutine(m_coLanguageWait);
        engine::ResourcePacks::ShowWaiting(-1.f);
    }
    // However the popup goes (the back key closes it from the language page
    // too), the screens behind must not stay in the old language.
    if (m_bIsLanguageChanged) {
        // Cleared before the refresh, so that one change of language leads to one refresh here.
        m_bIsLanguageChanged = false;
        refreshScreenBehind();
    }
}
