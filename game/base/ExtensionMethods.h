#pragma once
#include <string_view>

#include "game/base/ED.h"

// Small conversions the game needs in many places.
class ExtensionMethods {
public:
    ExtensionMethods() = delete;

    // The value of T named exactly `text` (case matters). Anything else gives
    // T's zero value, so an unknown clip name becomes SoundType::ButtonClick.
    template <NamedEnum T>
    static T ToEnum(std::string_view text) {
        return EnumParse<T>(text).value_or(static_cast<T>(0));
    }
};
