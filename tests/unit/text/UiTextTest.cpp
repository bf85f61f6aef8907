/*
 * Checks UiText, which writes numbers and labels into the Text on its own object and can then
 * shrink the font, widen the box or place an icon beside the text. Each setText call applies the
 * options set at that moment, so the tests set flags, box size and alignment first. Expected
 * widths are summed from the font's advances, so they hold for whatever glyph widths the font has.
 */
#include <cmath>
#include <filesystem>

#include "engine/ui/Text.h"
#include "game/screens/UiText.h"
#include "tests/unit/text/TextFixture.h"

using namespace engine;

namespace {

class UiTextTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        if (IsSkipped())
            return;
        if (!std::filesystem::exists(Resources::Root() / "Font" / "NotoSansCJK-Regular.otf"))
            GTEST_SKIP() << "the font is not built";
        RectTransform* canvas = MakeCanvas();
        box = RectTransform::CreateObject("Gold", canvas->transform());
        box->SetSizeDelta({300.f, 80.f});
        // The icon test uses this centre and the width of 300 as its X and B.
        box->SetAnchoredPosition({10.f, 0.f});
        txt = box->gameObject()->AddComponent<Text>();
        txt->SetFontSize(40);
        ui = box->gameObject()->AddComponent<UiText>();
    }

    // The width of `text` at `size` from the font's advances, measured here.
    float Width(const char* text, int size) const {
        float w = 0.f;
        for (char32_t ch : Text::DecodeUtf8(text))
            w += txt->GetCharacterAdvance(ch, size);
        return w;
    }

    RectTransform* box = nullptr;
    Text* txt = nullptr;
    UiText* ui = nullptr;
};

}  // namespace

TEST_F(UiTextTest, NumbersShowFormattedAndTheNumberIsKept) {
    ui->setText(1000);
    EXPECT_EQ(ui->getTxtStr(), "1,000");
    EXPECT_EQ(ui->getTxtInt(), 1000);
    ui->setText(-5);
    EXPECT_EQ(ui->getTxtStr(), "-5");
    ui->setText(0);
    EXPECT_EQ(ui->getTxtStr(), "0");
    // A label leaves the last number alone.
    ui->setText("Later");
    // This is the 0 of the call before; the label is not parsed.
    EXPECT_EQ(ui->getTxtInt(), 0);
    EXPECT_EQ(ui->getTxtStr(), "Later");
}

TEST_F(UiTextTest, WidthIsTheSumOfTheFontsAdvancesAtTheSize) {
    txt->SetText("1,234,567");
    EXPECT_NEAR(ui->getStrTotalWidth(40), Width("1,234,567", 40), 0.01f);
    // Advances scale evenly with the size, so half the size gives half the width, with no rounding
    // per character.
    EXPECT_NEAR(ui->getStrTotalWidth(20), Width("1,234,567", 40) / 2.f, 0.01f);
    EXPECT_GT(ui->getStrTotalWidth(40), 0.f);
}

TEST_F(UiTextTest, ShrinkStopsAtTheFirstSizeThatFitsAndNeverGrowsBack) {
    ui->m_bIsShrink = true;
    box->SetSizeDelta({200.f, 80.f});
    ui->setText(2147483647);
    const int size = txt->fontSize();
    ASSERT_LT(size, 40);
    EXPECT_LE(Width("2,147,483,647", size), 200.f);
    // One size larger must be too wide; otherwise the shrinking went further than needed.
    EXPECT_GT(Width("2,147,483,647", size + 1), 200.f);

    // A single digit would fit at 40 again, but the size found for the long number stays.
    ui->setText(7);
    EXPECT_EQ(txt->fontSize(), size);
}

TEST_F(UiTextTest, ShrinkInABoxOfNoWidthEndsAtSizeZero) {
    ui->m_bIsShrink = true;
    box->SetSizeDelta({0.f, 80.f});
    ui->setText("Rate Now");
    // Nothing fits a width of 0, so the search runs down to size 0 and has to end there.
    EXPECT_EQ(txt->fontSize(), 0);
}

TEST_F(UiTextTest, WidthFitStretchesTheBoxInsteadOfShrinking) {
    ui->m_bIsWidthFit = true;
    ui->m_bIsShrink = true;  // ignored while the box follows the text
    ui->setText(1234567890);
    EXPECT_EQ(txt->fontSize(), 40);
    EXPECT_NEAR(box->rect().width, Width("1,234,567,890", 40), 0.01f);
    EXPECT_FLOAT_EQ(box->rect().height, 80.f);
}

TEST_F(UiTextTest, TheIconSitsInFrontOfTheTextByItsAlignment) {
    // The icon shares the box's parent, so both positions are measured in the same space.
    RectTransform* icon = RectTransform::CreateObject("Coin", box->transform()->parent());
    icon->SetSizeDelta({50.f, 50.f});
    icon->transform()->SetLocalScale({2.f, 2.f, 1.f});  // 100 wide on screen
    ui->m_rectTrnIcon = icon;
    ui->m_fIconInterval = 5.f;
    const float X = 10.f, B = 300.f, i = 100.f, g = 5.f;
    const float W = Width("12,345", 40);

    // The x is the icon's centre: the left edge of the text, less the interval and half the icon.
    // For left alignment that is 10 - 150 - 50 - 5 = -195. Centred and right-aligned text begins
    // further in, depending on its width W. The vertical half of the anchor makes no difference.
    const struct {
        TextAnchor anchor;
        float x;
    } cases[] = {
        {TextAnchor::MiddleLeft, X - B / 2 - i / 2 - g},
        {TextAnchor::UpperLeft, X - B / 2 - i / 2 - g},
        {TextAnchor::MiddleCenter, X - W / 2 - i / 2 - g},
        {TextAnchor::LowerCenter, X - W / 2 - i / 2 - g},
        {TextAnchor::MiddleRight, X + B / 2 - W - i / 2 - g},
        {TextAnchor::UpperRight, X + B / 2 - W - i / 2 - g},
    };
    for (const auto& c : cases) {
        // Has to come before setText, which is what places the icon here.
        txt->SetAlignment(c.anchor);
        ui->setText(12345);
        EXPECT_NEAR(icon->transform()->localPosition().x, c.x, 0.01f) << static_cast<int>(c.anchor);
    }
}

TEST_F(UiTextTest, BehindTheTextOnlyACentredTextMovesTheIcon) {
    RectTransform* icon = RectTransform::CreateObject("Arrow", box->transform()->parent());
    icon->SetSizeDelta({40.f, 40.f});
    txt->SetText("Next");
    const float W = Width("Next", 40);

    txt->SetAlignment(TextAnchor::MiddleCenter);
    ui->setIconPos(icon, W, false);
    // The text's right edge, 10 + W / 2, plus half of the 40 wide icon; no interval is set in this
    // test.
    EXPECT_NEAR(icon->transform()->localPosition().x, 10.f + W / 2 + 20.f, 0.01f);

    // A place that no alignment would produce, so finding it unchanged shows that the call did not
    // move the icon.
    icon->SetAnchoredPosition({-77.f, 0.f});
    txt->SetAlignment(TextAnchor::MiddleLeft);
    ui->setIconPos(icon, W, false);
    EXPECT_FLOAT_EQ(icon->transform()->localPosition().x, -77.f);
}
