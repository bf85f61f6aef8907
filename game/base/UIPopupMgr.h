#pragma once
#include <array>
#include <map>

#include "engine/core/Object.h"
#include "game/base/PopupType.h"
#include "game/base/SingletonDontDestroyed.h"
#include "game/base/UIPopup.h"

// The one place that loads, shows, tracks and closes the game's dialogs. A
// popup is loaded the first time its kind is shown in a scene, under the
// scene's UIRoot, and then hidden and shown again; it goes with its scene, and
// the next request after that loads a fresh one. Lives for the whole process.
class UIPopupMgr : public SingletonDontDestroyed<UIPopupMgr> {
public:
    // The order in which the back key closes popups: it ranks the kinds and
    // does not look at which popup is in front.
    static constexpr std::array<PopupType, 6> kBackKeyOrder = {PopupType::Msg,      PopupType::Option,
                                                               PopupType::PieceAds, PopupType::Continue,
                                                               PopupType::Notice,   PopupType::UsePiece};

    // Shows the popup of that kind, loading it when there is none (or the one
    // there was went with its scene), in front of every other popup. Returns
    // it as T, or null when it is not a T; null too when the kind cannot be
    // loaded (it has no path, or nothing is registered there).
    template <typename T = UIPopup>
    T* setShowPopup(PopupType eType) {
        return dynamic_cast<T*>(showPopup(eType));
    }

    // Whether a popup of that kind is loaded and shown.
    bool IsEnable(PopupType eType) const;
    // Runs the popup's closing, then hides it for reuse, or with bIsDestroy
    // destroys it and forgets it. Nothing when the kind was never shown.
    void ClosePopup(PopupType eType, bool bIsDestroy = false);
    // The back key: closes the highest-ranking shown popup (kBackKeyOrder) and
    // returns true; false when none is shown.
    bool IsOnTheTopClosePopup();
    // Loads a new popup object of that kind under the scene's UIRoot and keeps
    // it in place of any older one. Null (logged) when it cannot be loaded.
    UIPopup* setLoad_Popup(PopupType eType);

    // The loaded popup of a kind, shown or not; null when there is none.
    UIPopup* getPopup(PopupType eType) const;

private:
    UIPopup* showPopup(PopupType eType);

    std::map<PopupType, engine::Ref<UIPopup>> m_dicPopup;
};
