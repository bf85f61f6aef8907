#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/base/ED.h"

// The kinds of dialog the popup manager shows. The numbers are the game's
// own (5 was dropped long ago and stays free).
// clang-format off
#define POPUP_TYPE(X) \
    X(None, 0) X(PieceAds, 1) X(Continue, 2) X(Option, 3) X(Msg, 4) X(Notice, 6) X(UsePiece, 7)
// clang-format on
enum class PopupType : uint8_t { POPUP_TYPE(SKYHOP_ENUM_VALUE) };
SKYHOP_ENUM_NAMES(PopupType, POPUP_TYPE)
#undef POPUP_TYPE

// The resource path each kind's popup is registered under: "[UI]/[Prefab]/"
// followed by the name of its class.
struct PathAttribute {
    std::string_view Path;

    // The path of a kind; nothing for None or a number that names no kind.
    static constexpr std::optional<PathAttribute> Of(PopupType value) {
        switch (value) {
            case PopupType::PieceAds:
                return PathAttribute{"[UI]/[Prefab]/Popup_PieceAds"};
            case PopupType::Continue:
                return PathAttribute{"[UI]/[Prefab]/Popup_Continue"};
            case PopupType::Option:
                return PathAttribute{"[UI]/[Prefab]/Popup_Option"};
            case PopupType::Msg:
                return PathAttribute{"[UI]/[Prefab]/Popup_Msg"};
            case PopupType::Notice:
                return PathAttribute{"[UI]/[Prefab]/Popup_Notice"};
            case PopupType::UsePiece:
                return PathAttribute{"[UI]/[Prefab]/Popup_UsePiece"};
            case PopupType::None:
                break;
        }
        return std::nullopt;
    }
    static constexpr std::optional<std::string_view> GetPath(PopupType value) {
        if (auto attribute = Of(value))
            return attribute->Path;
        return std::nullopt;
    }
};
