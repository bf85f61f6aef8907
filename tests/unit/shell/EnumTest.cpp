#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/base/ED.h"
#include "game/base/ExtensionMethods.h"
#include "game/base/GLOBAL.h"

namespace {

// Every name must lead back to its own value, and every value to its name,
// or clip names, tags and saved numbers would silently map to the wrong thing.
template <typename T>
void ExpectNamesRoundTrip() {
    for (const auto& [value, name] : EnumInfo<T>::entries) {
        EXPECT_EQ(EnumName(value), name);
        EXPECT_EQ(ExtensionMethods::ToEnum<T>(name), value) << name;
    }
}

}  // namespace

TEST(EnumNames, EveryNameRoundTrips) {
    ExpectNamesRoundTrip<ED::StartType>();
    ExpectNamesRoundTrip<ED::FlowState>();
    ExpectNamesRoundTrip<ED::InGameState>();
    ExpectNamesRoundTrip<ED::LanguageType>();
    ExpectNamesRoundTrip<ED::UnitAni>();
    ExpectNamesRoundTrip<ED::DirectionType>();
    ExpectNamesRoundTrip<ED::TagType>();
    ExpectNamesRoundTrip<ED::FontType>();
    ExpectNamesRoundTrip<ED::SortType>();
    ExpectNamesRoundTrip<ED::PopupMsgType>();
    ExpectNamesRoundTrip<ED::ItemType>();
    ExpectNamesRoundTrip<ED::ItemGrade>();
    ExpectNamesRoundTrip<ED::RewardType>();
    ExpectNamesRoundTrip<ED::RewardAdsType>();
    ExpectNamesRoundTrip<ED::SoundType>();
    ExpectNamesRoundTrip<ED::BoxPattern>();
    ExpectNamesRoundTrip<ED::ObjectColor>();
    ExpectNamesRoundTrip<GLOBAL::ScreenRatio>();
}

// The numbers are stored in tables and saves; the ones with gaps or a
// negative start are where a slip in the lists would show.
TEST(EnumNames, StoredNumbersKeepTheirNames) {
    EXPECT_EQ(EnumName(static_cast<ED::SoundType>(22)), "Game_Start");
    EXPECT_EQ(EnumName(static_cast<ED::SoundType>(21)), "");
    EXPECT_EQ(EnumName(static_cast<ED::SoundType>(34)), "End");
    EXPECT_EQ(EnumName(static_cast<ED::RewardType>(8)), "ConnectCount");
    EXPECT_EQ(EnumName(static_cast<ED::RewardType>(7)), "");
    EXPECT_EQ(EnumName(static_cast<ED::BoxPattern>(-1)), "None");
    EXPECT_EQ(EnumName(static_cast<ED::BoxPattern>(24)), "PATTERN24");
    EXPECT_EQ(EnumName(static_cast<ED::ObjectColor>(2)), "PUPPLE");
    EXPECT_EQ(EnumName(static_cast<ED::ItemGrade>(2)), "Special");
    EXPECT_EQ(EnumName(static_cast<ED::TagType>(6)), "Inven_Slider_Area");
    EXPECT_EQ(EnumName(static_cast<ED::UnitAni>(10)), "landing");
}

TEST(ToEnum, NamesAreExactAndEverythingElseIsZero) {
    struct Case {
        std::string_view text;
        ED::SoundType expected;
    };
    const Case cases[] = {
        {"BGM_Main", ED::SoundType::BGM_Main},
        {"Jump_Perfect_08", ED::SoundType::Jump_Perfect_08},
        {"End", ED::SoundType::End},
        {"bgm_main", ED::SoundType::ButtonClick},
        {"BGM_MAIN", ED::SoundType::ButtonClick},
        {"BGM_Main ", ED::SoundType::ButtonClick},
        {"BGM_Mai", ED::SoundType::ButtonClick},
        {"27", ED::SoundType::ButtonClick},
        {"", ED::SoundType::ButtonClick},
        {"NoSuchClip", ED::SoundType::ButtonClick},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionMethods::ToEnum<ED::SoundType>(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ToEnum, ZeroValueIsTheNumberZeroNotTheFirstName) {
    // BoxPattern lists None (-1) first; the zero value is PATTERN0.
    EXPECT_EQ(ExtensionMethods::ToEnum<ED::BoxPattern>("nope"), ED::BoxPattern::PATTERN0);
    EXPECT_EQ(ExtensionMethods::ToEnum<ED::BoxPattern>("None"), ED::BoxPattern::None);
    // ItemGrade has no value 0 at all; an unknown name still gives 0.
    EXPECT_EQ(static_cast<int>(ExtensionMethods::ToEnum<ED::ItemGrade>("Rare")), 0);
    // A name of one enumeration means nothing to another.
    EXPECT_EQ(ExtensionMethods::ToEnum<ED::FlowState>("Gacha"), ED::FlowState::Gacha);
    EXPECT_EQ(ExtensionMethods::ToEnum<ED::InGameState>("Gacha"), ED::InGameState::None);
}
