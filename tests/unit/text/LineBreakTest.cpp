// Every text of the shipped tables, in each of the five languages, wrapped at
// the widths the screens give it: Korean breaks only between words, Japanese
// and Chinese between characters but never with a closing mark at a line's
// start or an opening one at its end, and nothing is lost or runs past the edge.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "TextFixture.h"
#include "content/ToolkitContent.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;

struct LanguageColumn {
    const char* name;
    size_t column;
    bool wordsBySpaces;  // breaks only where a space is
};
const LanguageColumn kLanguages[] = {
    {"Korean", 1, true},   {"Japanese", 2, false}, {"English", 3, true},
    {"China_S", 4, false}, {"China_T", 5, false},
};

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// The cells of one language in both text tables, as the screens show them.
std::vector<std::string> TableTexts(const fs::path& data, size_t column) {
    std::vector<std::string> texts;
    for (const char* table : {"StringTable", "ItemStringTable"}) {
        std::ifstream in(data / (std::string(table) + ".csv"));
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            const auto cells = Split(line, ',');
            if (cells.size() <= column || cells[column].empty())
                continue;
            std::string text = cells[column];
            ReplaceAll(text, "$$", "\n");
            ReplaceAll(text, "$c", ",");
            texts.push_back(text);
        }
    }
    return texts;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == 0x3000;
}
bool ForbiddenAtStart(char32_t c) {
    return std::u32string_view(U"、。，．！？）」』〉》】ー…").find(c) != std::u32string_view::npos;
}
bool ForbiddenAtEnd(char32_t c) {
    return std::u32string_view(U"（「『〈《【").find(c) != std::u32string_view::npos;
}
std::u32string WithoutSpaces(const std::u32string& s) {
    std::u32string out;
    for (char32_t c : s)
        if (!IsSpace(c))
            out += c;
    return out;
}

// A wrapping label of the game's own kind, 50 units high per line, in a box
// tall enough never to drop a line; null (the test skipped) without the font.
class LineBreak : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        if (IsSkipped())
            return;
        assets = std::getenv("SKYHOP_ASSETS");
        if (!fs::exists(assets / "Font/NotoSansCJK-Bold.otf"))
            GTEST_SKIP() << "the font is not built";
        t = content::ui::Label("Probe", MakeCanvas()->transform(), {900.f, 2000.f}, {}, 50,
                               engine::Color::white());
        t->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
        ASSERT_TRUE(t->font());
    }
    fs::path assets;
    engine::Text* t = nullptr;
};

TEST_F(LineBreak, EveryTableTextWrapsByTheRulesOfItsLanguage) {
    // The story's caption box, the gallery's caption and narrow popup labels.
    const float widths[] = {900.f, 640.f, 420.f, 260.f};
    for (const LanguageColumn& lang : kLanguages) {
        const auto texts = TableTexts(assets / "Data", lang.column);
        ASSERT_FALSE(texts.empty()) << lang.name;
        for (const std::string& text : texts) {
            for (const std::string& paragraph : Split(text, '\n')) {
                const std::u32string source = engine::Text::DecodeUtf8(paragraph);
                for (float width : widths) {
                    t->rectTransform()->SetSizeDelta({width, 2000.f});
                    t->SetText(paragraph);
                    const auto lines = t->LayoutLines();
                    const std::string where = std::string(lang.name) + " \"" + paragraph + "\" at " +
                                              std::to_string(static_cast<int>(width));
                    std::u32string joined;
                    for (size_t i = 0; i < lines.size(); ++i) {
                        const std::u32string& l = lines[i].text;
                        joined += l;
                        if (l.empty())
                            continue;
                        const bool oneWord = l.find_first_of(U" \u3000") == std::u32string::npos;
                        // A line of one word too long for any line is the only one that may overrun.
                        if (!(lang.wordsBySpaces && oneWord)) {
                            EXPECT_LE(lines[i].width, width + 1e-3f) << where;
                        }
                        if (i + 1 == lines.size())
                            continue;
                        if (lang.wordsBySpaces) {
                            EXPECT_TRUE(IsSpace(l.back()) || oneWord)
                                << where << ": line " << i << " ends mid-word";
                        }
                        EXPECT_FALSE(ForbiddenAtEnd(l.back())) << where << ": line " << i;
                        EXPECT_FALSE(ForbiddenAtStart(lines[i + 1].text.front()))
                            << where << ": line " << i + 1;
                    }
                    EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(source)) << where;
                }
            }
        }
    }
}

// The places the shipped texts once went wrong, pinned at the width they were seen at.
TEST_F(LineBreak, KoreanKeepsItsWordsWholeAndJapaneseKeepsItsMarksAttached) {
    struct Case {
        const char* text;
        float width;
        std::u32string lastLine;
    };
    const Case cases[] = {
        {"[큐브넷은 구름을 뚫고 지나며 다시 변신했다]", 900.f, U"변신했다]"},
        {"탑이 구름을 뚫고 올라가면 하늘이 한층 더 파래져요.", 900.f, U"파래져요."},
        // Nine characters fit: the full stop goes down with the one before it.
        {"あいうえおかきくけ。", 450.f, U"け。"},
        // The opening bracket goes down with what it opens.
        {"あいうえおかきく「け」", 430.f, U"「け」"},
    };
    for (const Case& c : cases) {
        t->rectTransform()->SetSizeDelta({c.width, 2000.f});
        t->SetText(c.text);
        const auto lines = t->LayoutLines();
        ASSERT_GE(lines.size(), 2u) << c.text;
        EXPECT_EQ(lines.back().text, c.lastLine) << c.text;
    }
}

}  // namespace
