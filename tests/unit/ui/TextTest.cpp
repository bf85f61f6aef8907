#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"

using namespace engine;

namespace {

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

TEST(TextDecode, BrokenUtf8BecomesOneUnknownCharacterPerBadByte) {
    EXPECT_EQ(Text::DecodeUtf8("A\xEC\x95\x88"), (std::u32string{U'A', 0xC548}));
    EXPECT_EQ(Text::DecodeUtf8("\xF0\x9F\x98\x80"), (std::u32string{0x1F600}));
    EXPECT_EQ(Text::DecodeUtf8("\xEC\x95"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
    EXPECT_EQ(Text::DecodeUtf8("\xFFz"), (std::u32string{0xFFFD, U'z'}));
    EXPECT_EQ(Text::DecodeUtf8("\xC3(x"), (std::u32string{0xFFFD, U'(', U'x'}));
}

class TextTest : public UiTest {
protected:
    Text* MakeText(const std::string& s, Vector2 size, int fontSize = 40) {
        RectTransform* rt = MakeRect("Text", MakeCanvas()->transform(), size);
        Text* t = rt->gameObject()->AddComponent<Text>();
        t->SetFontSize(fontSize);
        t->SetText(s);
        return t;
    }
};

TEST_F(TextTest, AdvancesAreLinearInSizeAndAddUpToThePreferredWidth) {
    SKIP_WITHOUT_FONT();
    Text* t = MakeText("Hello 1,234", {2000, 100});
    ASSERT_TRUE(t->font());
    const float a20 = t->GetCharacterAdvance(U'W', 20), a40 = t->GetCharacterAdvance(U'W', 40);
    EXPECT_GT(a20, 5.f);
    EXPECT_NEAR(a40, 2.f * a20, 1e-4f);
    float sum = 0.f;
    for (char32_t c : std::u32string(U"Hello 1,234"))
        sum += t->GetCharacterAdvance(c, 40);
    EXPECT_NEAR(t->preferredWidth(), sum, 1e-3f);
    // Each of the five languages has its glyphs; a CJK character is about one em wide.
    for (char32_t c : {U'확', U'キ', U'确', U'確', U'A'}) {
        EXPECT_TRUE(t->font()->HasCharacter(c));
        EXPECT_GT(t->GetCharacterAdvance(c, 40), 10.f);
    }
    EXPECT_NEAR(t->GetCharacterAdvance(U'确', 40), 40.f, 1.f);
}

TEST_F(TextTest, LinesBreakAtNewlinesAtSpacesAndBetweenCjkCharacters) {
    SKIP_WITHOUT_FONT();
    Text* t = MakeText("one\ntwo three", {5000, 400});
    auto lines = t->LayoutLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, U"one");
    EXPECT_EQ(lines[1].text, U"two three");

    // Narrower than "two three": it breaks at the space, which is not drawn at the line's end.
    const float twoThree = t->GetPreferredWidth("two three");
    t->rectTransform()->SetSizeDelta({twoThree - 1.f, 400});
    lines = t->LayoutLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, U"two ");
    EXPECT_NEAR(lines[1].width, t->GetPreferredWidth("two"), 1e-3f);
    EXPECT_EQ(lines[2].text, U"three");

    // CJK text without spaces breaks between characters, each line within the width.
    t->SetText("ゲームを終了しますか？ゲームを終了しますか？");
    t->rectTransform()->SetSizeDelta({200, 1000});
    lines = t->LayoutLines();
    EXPECT_GE(lines.size(), 4u);
    for (const auto& l : lines)
        EXPECT_LE(l.width, 200.f + 1e-3f);

    // A word longer than the line is cut where it has to be.
    t->SetText("Supercalifragilistic");
    t->rectTransform()->SetSizeDelta({100, 1000});
    lines = t->LayoutLines();
    EXPECT_GE(lines.size(), 2u);
    std::u32string joined;
    for (const auto& l : lines)
        joined += l.text;
    EXPECT_EQ(joined, U"Supercalifragilistic");

    // Overflowing horizontally it stays on one line.
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(t->LayoutLines().size(), 1u);
}

TEST_F(TextTest, AlignmentPlacesTheGlyphsAndTruncationDropsLinesThatDoNotFit) {
    SKIP_WITHOUT_FONT();
    Text* t = MakeText("III", {600, 300}, 40);
    auto bounds = [&](TextAnchor a) {
        t->SetAlignment(a);
        const VertexHelper& vh = t->GetMesh(1.f);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& v : vh.vertices()) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        return Rect::MinMax(x0, y0, x1, y1);
    };
    const Rect upperLeft = bounds(TextAnchor::UpperLeft);
    const Rect middleCenter = bounds(TextAnchor::MiddleCenter);
    const Rect lowerRight = bounds(TextAnchor::LowerRight);
    EXPECT_LT(upperLeft.x, -280.f);
    EXPECT_GT(upperLeft.yMax(), 110.f);
    EXPECT_NEAR(middleCenter.center().x, 0.f, 4.f);
    EXPECT_NEAR(middleCenter.center().y, 0.f, 20.f);
    EXPECT_GT(lowerRight.xMax(), 280.f);
    EXPECT_LT(lowerRight.y, -110.f);
    EXPECT_EQ(t->GetMesh(1.f).vertexCount(), 3 * 4);

    // Five lines in a box three lines high: the last two are not drawn.
    t->SetText("1\n2\n3\n4\n5");
    t->SetLineSpacing(1.f);
    const float line = t->font()->LineHeight(40.f);
    t->rectTransform()->SetSizeDelta({600, line * 3.f});
    t->SetAlignment(TextAnchor::UpperLeft);
    EXPECT_EQ(t->GetMesh(1.f).vertexCount(), 3 * 4);
    t->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(t->GetMesh(1.f).vertexCount(), 5 * 4);
}

TEST_F(TextTest, MissingGlyphsDrawNothingAndTheAtlasFillsOnDemand) {
    SKIP_WITHOUT_FONT();
    Text* t = MakeText("", {1000, 200});
    auto font = t->font();
    ASSERT_TRUE(font);
    const int before = font->glyphCount();
    // U+10FFFD is in no font's subset; an unknown byte neither.
    t->SetText(Utf8(U"A\U0010FFFDB") + "\xFF");
    EXPECT_EQ(t->GetCharacterAdvance(0x10FFFD, 40), 0.f);
    const VertexHelper& vh = t->GetMesh(1.f);
    EXPECT_EQ(vh.vertexCount(), 2 * 4);
    EXPECT_GT(font->glyphCount(), before);
    const int after = font->glyphCount();
    t->SetVerticesDirty();
    t->GetMesh(1.f);
    EXPECT_EQ(font->glyphCount(), after);  // the same glyphs again come from the atlas
    // A bigger screen rasterises bigger glyphs, laid out in the same canvas units.
    const float width = t->preferredWidth();
    t->GetMesh(2.f);
    EXPECT_GT(font->glyphCount(), after);
    EXPECT_FLOAT_EQ(t->preferredWidth(), width);
}

TEST_F(TextTest, AMissingFontDrawsNothing) {
    Text* t = MakeText("Hello", {400, 100});
    t->SetFont("Font/NoSuchFont");
    EXPECT_FALSE(t->font());
    EXPECT_EQ(t->GetMesh(1.f).vertexCount(), 0);
    EXPECT_EQ(t->GetCharacterAdvance(U'H', 40), 0.f);
}

namespace {

// What a text draws: each glyph's corners on the canvas and the coverage its
// texture rectangle holds in the atlas, so a quad whose coordinates point at
// the wrong texels (or at texels that lost their glyph) shows up.
struct DrawnGlyph {
    Vector2 bottomLeft, topRight;
    std::vector<uint8_t> coverage;
    bool operator==(const DrawnGlyph& o) const {
        return bottomLeft.x == o.bottomLeft.x && bottomLeft.y == o.bottomLeft.y &&
               topRight.x == o.topRight.x && topRight.y == o.topRight.y && coverage == o.coverage;
    }
};

std::vector<DrawnGlyph> Drawn(Text* t) {
    const VertexHelper& vh = t->GetMesh(1.f);
    const Font& font = *t->font();
    const std::vector<uint8_t>& pixels = font.texture()->GetPixels();
    const int aw = font.atlasWidth(), ah = font.atlasHeight();
    std::vector<DrawnGlyph> out;
    for (size_t q = 0; q + 3 < vh.vertices().size(); q += 4) {
        const auto& lo = vh.vertices()[q];
        const auto& hi = vh.vertices()[q + 2];
        DrawnGlyph g{lo.position, hi.position, {}};
        const int x0 = static_cast<int>(std::lround(lo.uv.x * aw)),
                  x1 = static_cast<int>(std::lround(hi.uv.x * aw));
        const int top = static_cast<int>(std::lround(hi.uv.y * ah)),
                  bottom = static_cast<int>(std::lround(lo.uv.y * ah));
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x)
                g.coverage.push_back(pixels[(static_cast<size_t>(y) * aw + x) * 4 + 3]);
        out.push_back(std::move(g));
    }
    return out;
}

bool AllHaveInk(const std::vector<DrawnGlyph>& glyphs) {
    for (const DrawnGlyph& g : glyphs)
        if (std::none_of(g.coverage.begin(), g.coverage.end(), [](uint8_t a) { return a > 0; }))
            return false;
    return !glyphs.empty();
}

}  // namespace

TEST_F(TextTest, TheDrawnGlyphsFollowTheTextThroughChangesAndAtlasGrowth) {
    SKIP_WITHOUT_FONT();
    Text* t = MakeText("Score 1,234", {2000, 300});
    const auto score = Drawn(t);
    ASSERT_EQ(score.size(), 10u);  // the space draws nothing
    EXPECT_TRUE(AllHaveInk(score));

    t->SetText("Gold 56");
    const auto gold = Drawn(t);
    EXPECT_EQ(gold.size(), 6u);
    EXPECT_TRUE(AllHaveInk(gold));
    EXPECT_NE(gold, std::vector<DrawnGlyph>(score.begin(), score.begin() + 6));
    t->SetText("Score 1,234");
    EXPECT_EQ(Drawn(t), score);

    // Large glyphs fill the atlas until it grows under the text's glyphs: the
    // text is laid out again and still draws the same coverage in the same places.
    std::shared_ptr<Font> font = t->font();
    const uint32_t generation = font->generation();
    const int height = font->atlasHeight();
    for (char32_t c = U'A'; c <= U'z' && font->generation() == generation; ++c)
        font->GetGlyph(c, 160);
    ASSERT_NE(font->generation(), generation) << "the atlas never grew";
    EXPECT_GT(font->atlasHeight(), height);
    EXPECT_EQ(Drawn(t), score);
    t->SetText("Gold 56");
    EXPECT_EQ(Drawn(t), gold);
}

namespace {

// A resource folder with the whole face and one language's cut beside it (the
// bold face stands in for the cut: another file, so another font).
class FaceSetTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        if (FontFile().empty())
            return;
        root = std::filesystem::temp_directory_path() / ("skyhop-faceset-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Font" / "English");
        whole = root / "Font" / "NotoSansCJK-Regular.otf";
        cut = root / "Font" / "English" / "NotoSansCJK-Regular.otf";
        std::filesystem::copy_file(FontFile(), whole, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(FontFile().parent_path() / "NotoSansCJK-Bold.otf", cut,
                                   std::filesystem::copy_options::overwrite_existing);
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Font::SetFaceSet("");
        TextTest::TearDown();
        if (!root.empty())
            std::filesystem::remove_all(root);
    }
    std::filesystem::path root, whole, cut;
};

}  // namespace

TEST_F(FaceSetTest, TextsTakeTheSetsCutWhereThereIsOneAndRedrawWhenTheSetChanges) {
    SKIP_WITHOUT_FONT();
    Text* t = MakeText("Score 1,234", {2000, 300});
    EXPECT_EQ(t->font(), Font::FromFile(whole));
    ASSERT_TRUE(AllHaveInk(Drawn(t)));

    const uint32_t generation = Font::faceSetGeneration();
    Font::SetFaceSet("English");
    EXPECT_NE(Font::faceSetGeneration(), generation);
    // The text already built takes the cut and lays itself out in its atlas:
    // quads left pointing into the whole face's atlas would draw no ink here.
    EXPECT_EQ(t->font(), Font::FromFile(cut));
    const auto drawn = Drawn(t);
    EXPECT_EQ(drawn.size(), 10u);
    EXPECT_TRUE(AllHaveInk(drawn));
    // A face the set has no cut of, and a set with no folder at all, take the whole face.
    Text* bold = MakeText("Gold", {400, 100});
    bold->SetFont("Font/NotoSansCJK-Bold");
    EXPECT_FALSE(bold->font()) << "no whole bold face in this folder, and no cut of it";
    Font::SetFaceSet("Korean");
    EXPECT_EQ(t->font(), Font::FromFile(whole));
    EXPECT_TRUE(AllHaveInk(Drawn(t)));

    // The same set again changes nothing.
    const uint32_t korean = Font::faceSetGeneration();
    Font::SetFaceSet("Korean");
    EXPECT_EQ(Font::faceSetGeneration(), korean);
}
