#pragma once
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

// The game's shared vocabulary. Every enumeration is written once, as a list of
// (name, value) pairs; the enumeration itself and its table of names are both
// made from that list, so a name can never drift from its value. The values
// are stored in the data tables, the save files and the preference store, so
// they never change once shipped.

// Names of an enumeration's values, in declaration order. Specialised for every
// enumeration made with SKYHOP_ENUM_NAMES.
template <typename T>
struct EnumInfo;

template <typename T>
concept NamedEnum = std::is_enum_v<T> && requires {
    EnumInfo<T>::entries;
};

namespace enum_detail {

template <typename T, std::size_t N>
constexpr bool EnumNamesAreUnique(const std::array<std::pair<T, std::string_view>, N>& entries) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (entries[i].second == entries[j].second || entries[i].first == entries[j].first)
                return false;
        }
    }
    return true;
}

}  // namespace enum_detail

// A list is a macro taking X and writing X(name, value) for each value. Inside an
// enumeration's braces, LIST(SKYHOP_ENUM_VALUE) declares the values;
// SKYHOP_ENUM_ENTRY is the table row that SKYHOP_ENUM_NAMES writes from the same list.
#define SKYHOP_ENUM_VALUE(name, value) name = value,
#define SKYHOP_ENUM_ENTRY(name, value) std::pair<Enum, std::string_view>{Enum::name, #name},
// Makes the name table of an enumeration from the same list it was declared with.
#define SKYHOP_ENUM_NAMES(Type, LIST)                                                                \
    template <>                                                                                      \
    struct EnumInfo<Type> {                                                                          \
        using Enum = Type;                                                                           \
        static constexpr std::array entries{LIST(SKYHOP_ENUM_ENTRY)};                                \
        static_assert(enum_detail::EnumNamesAreUnique(entries), #Type " repeats a name or a value"); \
    };

// The name of a value; empty for a number that names no value.
template <NamedEnum T>
constexpr std::string_view EnumName(T value) {
    for (const auto& [v, name] : EnumInfo<T>::entries) {
        if (v == value)
            return name;
    }
    return {};
}

// The value whose name is exactly `text` (case matters), if there is one.
template <NamedEnum T>
constexpr std::optional<T> EnumParse(std::string_view text) {
    for (const auto& [v, name] : EnumInfo<T>::entries) {
        if (name == text)
            return v;
    }
    return std::nullopt;
}

// clang-format off
#define ED_START_TYPE(X) X(Begin, 0) X(Main, 1) X(InGame, 2) X(Inventory, 3) X(End, 4)
#define ED_FLOW_STATE(X) \
    X(None, 0) X(Begin, 1) X(Main, 2) X(InGame, 3) X(Inventory, 4) X(Gacha, 5) X(Story, 6) X(Gallery, 7)
#define ED_IN_GAME_STATE(X) X(None, 0) X(Ready, 1) X(Play, 2) X(Result, 3) X(Reward, 4) X(Fail, 5)
#define ED_LANGUAGE_TYPE(X) \
    X(Korean, 0) X(Japanese, 1) X(English, 2) X(China_S, 3) X(China_T, 4) X(None, 5)
#define ED_UNIT_ANI(X)                                                                          \
    X(idle_normal, 0) X(idle_ex, 1) X(idle_fever, 2) X(jump_normal, 3) X(jump_ex, 4)            \
    X(landing_left, 5) X(landing_right, 6) X(fail_left, 7) X(fail_right, 8) X(fall, 9)          \
    X(landing, 10) X(End, 11)
#define ED_DIRECTION_TYPE(X) X(Left, 0) X(Right, 1)
#define ED_TAG_TYPE(X)                                                                         \
    X(Untagged, 0) X(Player, 1) X(BoxItem_Base, 2) X(BoxItem_Add, 3) X(BoxItem_Side_R, 4)      \
    X(BoxItem_Side_L, 5) X(Inven_Slider_Area, 6)
#define ED_FONT_TYPE(X) X(num1, 0) X(num2, 1) X(num3, 2) X(num4, 3) X(num5, 4)
#define ED_SORT_TYPE(X) X(Left, 0) X(Center, 1) X(Right, 2)
#define ED_POPUP_MSG_TYPE(X) X(Btn_One_Ok, 0) X(Btn_One_Close, 1) X(Btn_Two_Ok_Cancel, 2) X(RateUs, 3)
#define ED_ITEM_TYPE(X) X(Unit, 0) X(Box, 1) X(End, 2)
#define ED_ITEM_GRADE(X) X(Normal, 1) X(Special, 2)
#define ED_REWARD_TYPE(X)                                                                       \
    X(Score, 0) X(AccuScore, 1) X(PlayCount, 2) X(AdsCount, 3) X(Gacha, 4) X(GachaCount, 5)     \
    X(PresentBox, 6) X(ConnectCount, 8) X(AdsPlay, 9) X(Basic_Offer, 10) X(Coupon, 11)          \
    X(Basic_Rand, 12) X(End, 13)
#define ED_REWARD_ADS_TYPE(X) X(Piece, 1) X(Gold, 2) X(Continue, 3)
// The names are the audio clips' names; 21 was retired and stays unused.
#define ED_SOUND_TYPE(X)                                                                        \
    X(ButtonClick, 0) X(Main_Unit_Fall, 1) X(Main_Unit_Fall_Finish, 2) X(Main_Go_Finish, 3)     \
    X(Main_Wave, 4) X(Reward_Ads_Finish_Gold, 5) X(Jump_Normal_Start, 6) X(Jump_Finish, 7)      \
    X(InGame_GetCoin, 8) X(Jump_Perfect_01, 9) X(Jump_Perfect_02, 10) X(Jump_Perfect_03, 11)    \
    X(Jump_Perfect_04, 12) X(Jump_Perfect_05, 13) X(Jump_Perfect_06, 14)                        \
    X(Jump_Perfect_07, 15) X(Jump_Perfect_08, 16) X(Jump_Fever, 17) X(InGame_BestScore, 18)     \
    X(Damage_Box, 19) X(Jump_GiftBox_Finish, 20) X(Game_Start, 22) X(Piece_Get_Start, 23)       \
    X(Piece_Get_End, 24) X(Title_Begin, 25) X(Title_Hit, 26) X(BGM_Main, 27) X(Piece_Start, 28) \
    X(Piece_Finish, 29) X(Piece_Unlock, 30) X(BGM_Gallery, 31) X(BGM_Play, 32)                  \
    X(BGM_Story, 33) X(End, 34)
#define ED_BOX_PATTERN(X)                                                                       \
    X(None, -1) X(PATTERN0, 0) X(PATTERN1, 1) X(PATTERN2, 2) X(PATTERN3, 3) X(PATTERN4, 4)      \
    X(PATTERN5, 5) X(PATTERN6, 6) X(PATTERN7, 7) X(PATTERN8, 8) X(PATTERN9, 9)                  \
    X(PATTERN10, 10) X(PATTERN11, 11) X(PATTERN12, 12) X(PATTERN13, 13) X(PATTERN14, 14)        \
    X(PATTERN15, 15) X(PATTERN16, 16) X(PATTERN17, 17) X(PATTERN18, 18) X(PATTERN19, 19)        \
    X(PATTERN20, 20) X(PATTERN21, 21) X(PATTERN22, 22) X(PATTERN23, 23) X(PATTERN24, 24)        \
    X(Count, 25)
#define ED_OBJECT_COLOR(X) X(None, -1) X(RED, 0) X(BLUE, 1) X(PUPPLE, 2) X(YELLOW, 3) X(Count, 4)
// clang-format on

// Holder of the shared enumerations; never instantiated.
class ED {
public:
    ED() = delete;

    // Which scene the process was launched in; End until the first scene starts.
    enum class StartType : uint8_t { ED_START_TYPE(SKYHOP_ENUM_VALUE) };
    // The screen the player is in.
    enum class FlowState : uint8_t { ED_FLOW_STATE(SKYHOP_ENUM_VALUE) };
    // Phase of the play scene; Reward is never entered.
    enum class InGameState : uint8_t { ED_IN_GAME_STATE(SKYHOP_ENUM_VALUE) };
    // Display language; None until the player (or the device) chose one.
    enum class LanguageType : uint8_t { ED_LANGUAGE_TYPE(SKYHOP_ENUM_VALUE) };
    // The character's animation clips, by name.
    enum class UnitAni : uint8_t { ED_UNIT_ANI(SKYHOP_ENUM_VALUE) };
    // Side a box slides in from.
    enum class DirectionType : uint8_t { ED_DIRECTION_TYPE(SKYHOP_ENUM_VALUE) };
    // Object tags; the name is the tag text.
    enum class TagType : uint8_t { ED_TAG_TYPE(SKYHOP_ENUM_VALUE) };
    // Image-font styles; the name is the font's resource name.
    enum class FontType : uint8_t { ED_FONT_TYPE(SKYHOP_ENUM_VALUE) };
    // Alignment of image-font text.
    enum class SortType : uint8_t { ED_SORT_TYPE(SKYHOP_ENUM_VALUE) };
    // Button layout of the message popup.
    enum class PopupMsgType : uint8_t { ED_POPUP_MSG_TYPE(SKYHOP_ENUM_VALUE) };
    // Kind of inventory item; End is the count.
    enum class ItemType : uint8_t { ED_ITEM_TYPE(SKYHOP_ENUM_VALUE) };
    // Grade of a unit; there is no 0.
    enum class ItemGrade : uint8_t { ED_ITEM_GRADE(SKYHOP_ENUM_VALUE) };
    // Type column of the reward table; 7 is unused.
    enum class RewardType : uint8_t { ED_REWARD_TYPE(SKYHOP_ENUM_VALUE) };
    // What a rewarded video pays for.
    enum class RewardAdsType : uint8_t { ED_REWARD_ADS_TYPE(SKYHOP_ENUM_VALUE) };
    // Sound effects and music; the name is the audio clip's name.
    enum class SoundType : uint8_t { ED_SOUND_TYPE(SKYHOP_ENUM_VALUE) };
    // Box spawning patterns.
    enum class BoxPattern : int32_t { ED_BOX_PATTERN(SKYHOP_ENUM_VALUE) };
    // Colour of a landing effect.
    enum class ObjectColor : int32_t { ED_OBJECT_COLOR(SKYHOP_ENUM_VALUE) };
};

SKYHOP_ENUM_NAMES(ED::StartType, ED_START_TYPE)
SKYHOP_ENUM_NAMES(ED::FlowState, ED_FLOW_STATE)
SKYHOP_ENUM_NAMES(ED::InGameState, ED_IN_GAME_STATE)
SKYHOP_ENUM_NAMES(ED::LanguageType, ED_LANGUAGE_TYPE)
SKYHOP_ENUM_NAMES(ED::UnitAni, ED_UNIT_ANI)
SKYHOP_ENUM_NAMES(ED::DirectionType, ED_DIRECTION_TYPE)
SKYHOP_ENUM_NAMES(ED::TagType, ED_TAG_TYPE)
SKYHOP_ENUM_NAMES(ED::FontType, ED_FONT_TYPE)
SKYHOP_ENUM_NAMES(ED::SortType, ED_SORT_TYPE)
SKYHOP_ENUM_NAMES(ED::PopupMsgType, ED_POPUP_MSG_TYPE)
SKYHOP_ENUM_NAMES(ED::ItemType, ED_ITEM_TYPE)
SKYHOP_ENUM_NAMES(ED::ItemGrade, ED_ITEM_GRADE)
SKYHOP_ENUM_NAMES(ED::RewardType, ED_REWARD_TYPE)
SKYHOP_ENUM_NAMES(ED::RewardAdsType, ED_REWARD_ADS_TYPE)
SKYHOP_ENUM_NAMES(ED::SoundType, ED_SOUND_TYPE)
SKYHOP_ENUM_NAMES(ED::BoxPattern, ED_BOX_PATTERN)
SKYHOP_ENUM_NAMES(ED::ObjectColor, ED_OBJECT_COLOR)

#undef ED_START_TYPE
#undef ED_FLOW_STATE
#undef ED_IN_GAME_STATE
#undef ED_LANGUAGE_TYPE
#undef ED_UNIT_ANI
#undef ED_DIRECTION_TYPE
#undef ED_TAG_TYPE
#undef ED_FONT_TYPE
#undef ED_SORT_TYPE
#undef ED_POPUP_MSG_TYPE
#undef ED_ITEM_TYPE
#undef ED_ITEM_GRADE
#undef ED_REWARD_TYPE
#undef ED_REWARD_ADS_TYPE
#undef ED_SOUND_TYPE
#undef ED_BOX_PATTERN
#undef ED_OBJECT_COLOR
