/*
 * Checks the two components that draw numbers from atlas glyphs: UI_ImageFont, which creates one
 * image per character and places it beside an optional icon, and spriteFont, which fills
 * ready-made digit slots. The fixtures wire up the fields by hand, since no scene is loaded here.
 * In both, setUp collects the glyphs into m_dicFontData and setText then draws from them, so setUp
 * has to run first. Expected positions are worked out from the built glyph widths, so a change of
 * the artwork's size changes them too.
 */
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/screens/UI_ImageFont.h"
#include "game/screens/spriteFont.h"
#include "tests/unit/text/TextFixture.h"

using namespace engine;

namespace {

// The built glyph sizes: digits of num2 are 73 wide, its comma 35.
constexpr float kDigit = 73.f;
constexpr float kComma = 35.f;

class ImageFontTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before the atlases are used.
        if (IsSkipped())
            return;
        canvas = MakeCanvas();
        font = Make(ED::FontType::num2, ED::SortType::Right, nullptr);
    }

    // Builds a holder with the component, a template image showing the set's 0 and, if iconSize is
    // given, an icon in front. It calls neither setUp nor setSort, so that a test can change scale
    // or type first.
    UI_ImageFont* Make(ED::FontType type, ED::SortType sort, Vector2* iconSize, float iconScale = 1.f) {
        RectTransform* holder = RectTransform::CreateObject("Number", canvas->transform());
        auto* f = holder->gameObject()->AddComponent<UI_ImageFont>();
        RectTransform* base = RectTransform::CreateObject("Base", holder->transform());
        auto* img = base->gameObject()->AddComponent<Image>();
        img->SetSprite(GLOBAL::getAtlas("Atlas_Font", std::string(EnumName(type)) + "_0"));
        // Gives the template the glyph's own width, 73 for num2; the Right case of the sort test
        // counts on it.
        img->SetNativeSize();
        f->m_imgBase = img;
        if (iconSize) {
            RectTransform* icon = RectTransform::CreateObject("Icon", holder->transform());
            icon->SetSizeDelta(*iconSize);
            icon->transform()->SetLocalScale({iconScale, iconScale, 1.f});
            f->m_rectTrnFrontIcon = icon;
        }
        f->m_eFontType = type;
        f->m_eSortType = sort;
        return f;
    }

    // Glyph x positions by key, and their sprites' names.
    static std::vector<float> Xs(const UI_ImageFont* f) {
        // Follows the container's order; the expected lists are written by rising key.
        std::vector<float> xs;
        for (const auto& [key, data] : f->m_dicTxtData)
            xs.push_back(data.m_fPosX);
        return xs;
    }
    // Throws for a key that has no glyph, and gives an empty name when the image or its sprite is
    // missing.
    static std::string SpriteOf(const UI_ImageFont* f, int key) {
        const auto& data = f->m_dicTxtData.at(key);
        auto* img = data.m_go->GetComponent<Image>();
        return img && img->sprite() ? img->sprite()->name() : "";
    }
    static float IconX(const UI_ImageFont* f) { return f->m_rectTrnFrontIcon->anchoredPosition().x; }

    RectTransform* canvas = nullptr;
    UI_ImageFont* font = nullptr;
};

}  // namespace

TEST_F(ImageFontTest, EveryGlyphSetHasItsDigitsAndFiveSigns) {
    for (ED::FontType type : {ED::FontType::num1, ED::FontType::num2, ED::FontType::num3, ED::FontType::num4,
                              ED::FontType::num5}) {
        UI_ImageFont* f = Make(type, ED::SortType::Left, nullptr);
        f->setUp();
        // Ten digits and the five signs looked up below.
        EXPECT_EQ(f->m_dicFontData.size(), 15u) << EnumName(type);
        const std::string set(EnumName(type));
        EXPECT_EQ(f->m_dicFontData.at("7")->name(), set + "_7");
        EXPECT_EQ(f->m_dicFontData.at("+")->name(), set + "_plus");
        EXPECT_EQ(f->m_dicFontData.at("g")->name(), set + "_get");
        EXPECT_EQ(f->m_dicFontData.at(":")->name(), set + "_colon");
        EXPECT_EQ(f->m_dicFontData.at(",")->name(), set + "_comma");
        EXPECT_EQ(f->m_dicFontData.at(".")->name(), set + "_dot");
    }
}

TEST_F(ImageFontTest, RightAlignmentEndsAtZeroAndPutsTheIconLeftOfTheFirstCharacter) {
    Vector2 icon{100.f, 100.f};
    font = Make(ED::FontType::num2, ED::SortType::Right, &icon);
    font->setSize(0.5f);
    font->setUp();
    // Drawn as "1,234". At scale 0.5 a digit takes 36.5 and the comma 17.5, so the glyphs stand at
    // 0, -36.5, -73, -109.5 and -127.
    font->setText(1234);
    const float s = 0.5f;
    // Keys count the glyphs from the right: 4, 3, 2, the comma, 1.
    EXPECT_EQ(Xs(font), (std::vector<float>{0.f, -kDigit * s, -2 * kDigit * s, -3 * kDigit * s,
                                            -(3 * kDigit + kComma) * s}));
    EXPECT_EQ(SpriteOf(font, 0), "num2_4");
    EXPECT_EQ(SpriteOf(font, 3), "num2_comma");
    EXPECT_EQ(SpriteOf(font, 4), "num2_1");
    // -(20 + 127 + 36.5) = -183.5. The width of the 1 is added because its position is its right
    // edge, and 20 is the gap to the icon.
    EXPECT_FLOAT_EQ(IconX(font), -(20.f + (3 * kDigit + kComma) * s + kDigit * s));
    // Every glyph hangs from its right edge at the scale of the set.
    auto* glyph = font->m_dicTxtData.at(4).m_go->GetComponent<RectTransform>();
    EXPECT_EQ(glyph->pivot(), Vector2(1.f, 0.5f));
    EXPECT_FLOAT_EQ(glyph->transform()->localScale().x, s);
    EXPECT_EQ(font->getTextStr(), "1,234");
}

TEST_F(ImageFontTest, CentredGlyphsStepByTheirWidthAroundTheIconsHalf) {
    Vector2 icon{100.f, 80.f};
    font = Make(ED::FontType::num2, ED::SortType::Center, &icon);
    font->setUp();
    font->setText("12");
    const float c = 50.f;
    // Half the icon's width moves the pair to the right: key 0 stands at 50 + 36.5 = 86.5 and key
    // 1 at 50 - 36.5 = 13.5.
    EXPECT_EQ(Xs(font), (std::vector<float>{c + kDigit / 2, c - kDigit / 2}));
    // 13.5 - 50 - (30 + 20) = -86.5: half the icon, then three tenths of its width and a fixed 20.
    EXPECT_FLOAT_EQ(IconX(font), (c - kDigit / 2) - 50.f - (0.3f * 100.f + 20.f));
}

TEST_F(ImageFontTest, LeftAlignmentStartsAfterTheIconAndSkipsMissingCharacters) {
    Vector2 icon{100.f, 80.f};
    font = Make(ED::FontType::num2, ED::SortType::Left, &icon);
    font->setUp();
    font->setText("1a2");
    // Keys are the characters' places; the one without a glyph leaves no gap.
    ASSERT_EQ(font->m_dicTxtData.size(), 2u);
    EXPECT_FLOAT_EQ(font->m_dicTxtData.at(0).m_fPosX, 100.f);
    // The 2 keeps key 2 but stands only one digit on, at 173, as though the "a" were not in the
    // text.
    EXPECT_FLOAT_EQ(font->m_dicTxtData.at(2).m_fPosX, 100.f + kDigit);
    EXPECT_FLOAT_EQ(IconX(font), -20.f);
}

TEST_F(ImageFontTest, SortSetsAnchorsPivotsAndTheTemplatePlace) {
    Vector2 icon{100.f, 80.f};
    // With m_fScale at 0.5 and an icon 100 wide at scale 2, Left puts the template at 50. Center
    // puts it at 25 and the icon at 25 - 100 - (15 + 20) = -110. Right puts the icon at -(20 +
    // 36.5) = -56.5. The icon's own scale enters only the Center sum.
    const struct {
        ED::SortType sort;
        Vector2 p;
        float baseX, iconX;
    } cases[] = {
        {ED::SortType::Left, {0.f, 0.5f}, 100.f * 0.5f, -20.f},
        {ED::SortType::Center, {0.5f, 0.5f}, 25.f, 25.f - 100.f * 2.f / 2.f - (0.3f * 100.f * 0.5f + 20.f)},
        {ED::SortType::Right, {1.f, 0.5f}, 0.f, -(20.f + kDigit * 0.5f)},
    };
    for (const auto& c : cases) {
        UI_ImageFont* f = Make(ED::FontType::num2, ED::SortType::Left, &icon, 2.f);
        // Set before setSort, which works the scale into the places it gives the template and the
        // icon.
        f->m_fScale = 0.5f;
        f->setSort(c.sort);
        RectTransform* base = f->m_imgBase->rectTransform();
        EXPECT_EQ(base->pivot(), c.p);
        EXPECT_EQ(base->anchorMin(), c.p);
        EXPECT_EQ(f->m_rectTrnFrontIcon->pivot(), c.p);
        auto* own = f->GetComponent<RectTransform>();
        EXPECT_EQ(own->anchorMax(), c.p);
        EXPECT_EQ(own->sizeDelta(), Vector2(0.f, 0.f));
        EXPECT_FLOAT_EQ(base->anchoredPosition().x, c.baseX) << static_cast<int>(c.sort);
        EXPECT_FLOAT_EQ(IconX(f), c.iconX) << static_cast<int>(c.sort);
    }
}

TEST_F(ImageFontTest, AnEmptyTextOnlyClearsTheGlyphs) {
    font->setUp();
    font->setText(98765);
    // Five digits and one comma.
    ASSERT_EQ(font->m_dicTxtData.size(), 6u);
    // Kept because the map is about to lose it. It may be read until the frame below runs, not
    // after.
    GameObject* old = font->m_dicTxtData.at(0).m_go;
    font->setText("");
    EXPECT_TRUE(font->m_dicTxtData.empty());
    EXPECT_EQ(font->getTextStr(), "");
    EXPECT_FALSE(old->activeSelf());
    // The cleared glyphs are switched off at once but leave the hierarchy only with the frame, so
    // the children are counted after it.
    Engine::Frame(1.0 / 60.0);
    // Only the template stays under the component.
    EXPECT_EQ(font->transform()->childCount(), 1);
}

TEST_F(ImageFontTest, ASetMissingFromTheAtlasDrawsNothing) {
    font->m_eFontType = static_cast<ED::FontType>(9);
    font->setUp();
    font->setText(42);
    // With no glyphs collected, setText has to pass over the 4 and the 2 instead of failing on the
    // lookup.
    EXPECT_TRUE(font->m_dicFontData.empty());
    EXPECT_TRUE(font->m_dicTxtData.empty());
}

namespace {

// The reward marker's digits: a layout per digit count with its slots.
class SpriteFontTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        if (IsSkipped())
            return;
        GameObject* go = GameObject::Create("Reward");
        sf = go->AddComponent<spriteFont>();
        // Layouts are added by rising digit count, so m_goType[count - 1] has count slots. The
        // single digit has a plain field, while the longer layouts fill a list in slot order.
        for (int count = 1; count <= 4; ++count) {
            GameObject* layout = GameObject::Create("Type" + std::to_string(count), go->transform());
            sf->m_goType.push_back(layout);
            for (int slot = 0; slot < count; ++slot) {
                auto* sr = GameObject::Create("Digit", layout->transform())->AddComponent<SpriteRenderer>();
                if (count == 1)
                    sf->m_sr01 = sr;
                else
                    (count == 2 ? sf->m_sr02 : count == 3 ? sf->m_sr03 : sf->m_sr04).push_back(sr);
            }
        }
        // Runs once the layouts are in place, because it also hides them all: the first test
        // expects none to show before a text is set.
        sf->setUp();
    }
    // One flag per layout in the order of m_goType, so a true in second place means that two
    // digits are showing.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (const auto& go : sf->m_goType)
            out.push_back(go->activeSelf());
        return out;
    }
    static std::string Name(const Ref<SpriteRenderer>& sr) {
        return sr->sprite() ? sr->sprite()->name() : "";
    }
    spriteFont* sf = nullptr;
};

}  // namespace

TEST_F(SpriteFontTest, OneDigitShowsTheFirstLayout) {
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
    // Digits only; this component collects no signs, unlike the 15 entries of UI_ImageFont.
    EXPECT_EQ(sf->m_dicFontData.size(), 10u);
    sf->setText(7);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Name(sf->m_sr01), "num1_7");
}

TEST_F(SpriteFontTest, SlotZeroHoldsTheRightmostDigit) {
    sf->setText(42);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(Name(sf->m_sr02[0]), "num1_2");
    EXPECT_EQ(Name(sf->m_sr02[1]), "num1_4");
    // Slots 0 to 3 receive 1, 5, 0 and 9, and the two-digit layout left from 42 has to go off.
    sf->setText(9051);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Name(sf->m_sr04[0]), "num1_1");
    EXPECT_EQ(Name(sf->m_sr04[3]), "num1_9");
}

TEST_F(SpriteFontTest, TooManyDigitsShowNoLayoutAndEmptyTextChangesNothing) {
    sf->setText(42);
    sf->setText("");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
    // There is no layout for five digits, so the one showing 42 is hidden and none takes its
    // place.
    sf->setText(12345);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
}
