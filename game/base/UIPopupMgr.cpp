#include "game/base/UIPopupMgr.h"

#include "engine/core/Debug.h"
#include "engine/ui/Canvas.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIRoot.h"

UIPopup* UIPopupMgr::getPopup(PopupType eType) const {
    auto it = m_dicPopup.find(eType);
    return it == m_dicPopup.end() ? nullptr : it->second.get();
}

UIPopup* UIPopupMgr::showPopup(PopupType eType) {
    UIPopup* popup = getPopup(eType);
    // An entry whose object is gone went with the scene it was loaded in.
    if (!popup)
        popup = setLoad_Popup(eType);
    if (!popup)
        return nullptr;
    popup->setInit(eType);
    return popup;
}

bool UIPopupMgr::IsEnable(PopupType eType) const {
    const UIPopup* popup = getPopup(eType);
    return popup && popup->IsEnable();
}

void UIPopupMgr::ClosePopup(PopupType eType, bool bIsDestroy) {
    auto it = m_dicPopup.find(eType);
    if (it == m_dicPopup.end())
        return;
    UIPopup* popup = it->second.get();
    if (!popup) {
        m_dicPopup.erase(it);
        return;
    }
    popup->OnExit();
    // A popup's closing may hand its answer to code that shows the same kind
    // again at once (one message leading to the next); that showing stands.
    if (popup->IsEnable())
        return;
    popup->gameObject()->SetActive(false);
    if (bIsDestroy) {
        // Taken off the screen now; the object itself goes at the end of the frame.
        engine::Object::Destroy(popup->gameObject());
        m_dicPopup.erase(eType);
    }
}

bool UIPopupMgr::IsOnTheTopClosePopup() {
    for (PopupType eType : kBackKeyOrder) {
        if (IsEnable(eType)) {
            ClosePopup(eType, false);
            return true;
        }
    }
    return false;
}

UIPopup* UIPopupMgr::setLoad_Popup(PopupType eType) {
    const auto path = PathAttribute::GetPath(eType);
    if (!path) {
        engine::Debug::LogWarning("UIPopupMgr: the popup kind {} has no resource path",
                                  static_cast<int>(eType));
        return nullptr;
    }
    engine::GameObject* root = UIRoot::Instance()->goThis();
    if (!root->GetComponentInParent<engine::Canvas>())
        engine::Debug::LogWarning("UIPopupMgr: {} goes under a UIRoot that no canvas draws", *path);
    engine::GameObject* go = GLOBAL::getObjectLoad(*path, root);
    if (!go)
        return nullptr;
    UIPopup* popup = go->GetComponent<UIPopup>();
    if (!popup) {
        engine::Debug::LogError("UIPopupMgr: {} holds no popup", *path);
        engine::Object::Destroy(go);
        return nullptr;
    }
    m_dicPopup[eType] = popup;
    return popup;
}
