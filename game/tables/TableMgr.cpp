#include "game/tables/TableMgr.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Resources.h"
#include "game/tables/TableLineReader.h"

namespace {

// Where the bytes stop being UTF-8, or npos when they all are. Overlong forms,
// surrogates and values past U+10FFFF count as damage, as does a NUL byte: a
// table holding one was not saved as text.
std::size_t FindBadByte(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            return i;
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;
        } else {
            return i;
        }
        if (n - i < len)
            return i;
        const auto c1 = static_cast<unsigned char>(text[i + 1]);
        if (c1 < lo || c1 > hi)
            return i;
        for (std::size_t k = 2; k < len; ++k) {
            const auto ck = static_cast<unsigned char>(text[i + k]);
            if (ck < 0x80 || ck > 0xBF)
                return i;
        }
        i += len;
    }
    return std::string_view::npos;
}

}  // namespace

TableMgr::TableMgr()
    : cItemTable(std::make_unique<ItemTableList>()),
      cRewardTable(std::make_unique<RewardTableList>()),
      cItemStrTable(std::make_unique<ItemStringTableList>()),
      cStrTable(std::make_unique<StringTableList>()),
      cPictureTable(std::make_unique<PictureTableList>()),
      cPieceTable(std::make_unique<PieceTableList>()),
      cInSoundTable(std::make_unique<SoundTableList>()) {}

TableMgr::~TableMgr() = default;

void TableMgr::Awake() {
    m_bIsLoadCheck = false;
}

void TableMgr::OnDisable() {
    StopAllRoutines();
}

engine::Routine TableMgr::coSetUp() {
    setUp();
    co_return;
}

void TableMgr::setUp() {
    // Whichever scene asks first loads; every later scene finds the tables ready.
    if (m_bIsLoadCheck)
        return;
    setLoadTable(*cItemTable, "ItemTable");
    setLoadTable(*cRewardTable, "RewardTable");
    setLoadTable(*cItemStrTable, "ItemStringTable");
    setLoadTable(*cStrTable, "StringTable");
    setLoadTable(*cPictureTable, "PictureTable");
    setLoadTable(*cPieceTable, "PieceTable");
    setLoadTable(*cInSoundTable, "SoundTable");
    m_bIsLoadCheck = true;
}

void TableMgr::setLoadTable(BaseTableList& list, std::string_view fileName) {
    const std::string path = fmt::format("[Data]/{}", fileName);
    // Found first and read by hand, so that a missing table is one log line
    // (ours) rather than the resource folder's line followed by ours.
    const std::optional<std::filesystem::path> file =
        engine::Resources::Resolve(path, engine::Resources::TextExtensions());
    if (!file) {
        engine::Debug::LogError("ERROR. TxT File Load : {}", fileName);
        return;
    }
    std::string why;
    std::optional<std::string> text = engine::FileUtil::ReadFile(*file, engine::FileUtil::kDefaultReadLimit,
                                                                 &why, engine::FileUtil::Links::Follow);
    if (!text) {
        engine::Debug::LogError("ERROR. TxT File Load : {} ({})", fileName, why);
        return;
    }
    std::string_view view = *text;
    // Spreadsheet exports often start with a byte order mark; it is not part of the header.
    if (view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3);
    setReadTable(list, fileName, view);
}

bool TableMgr::setReadTable(BaseTableList& list, std::string_view fileName, std::string_view text) {
    if (text.empty()) {
        engine::Debug::LogError("ERROR. TxT File Load : {} (empty, not even a header line)", fileName);
        return false;
    }

    TableLineReader reader(text);
    std::string_view line;
    // Every skipped line is named, but in one log line for the table: a
    // damaged file would otherwise flood the log with a line per row.
    std::vector<std::string> skipped;
    reader.Next(line);  // the header names the columns for the designers only
    while (reader.Next(line)) {
        // Editors leave blank lines at the end of a file; they are no rows.
        if (line.empty() && reader.OnlyBlankLinesLeft())
            break;
        // A line with bytes that are not UTF-8 text (a stray byte from a hand
        // edit) is skipped on its own: dropping the whole table for it would
        // empty the inventory's or the interface's source of truth.
        if (FindBadByte(line) != std::string_view::npos) {
            skipped.push_back(fmt::format("line {}: not UTF-8 text", reader.LineNumber()));
            continue;
        }
        // The shipped tables never hold a short line, but a hand edit can. Such
        // a line is skipped whole rather than read as a row with missing cells,
        // and named so the designer can find it.
        if (!list.SetRow(line))
            skipped.push_back(
                fmt::format("line {}: fewer cells than the table has columns", reader.LineNumber()));
    }
    if (!skipped.empty()) {
        constexpr std::size_t kNamed = 5;
        const std::size_t named = std::min(skipped.size(), kNamed);
        std::string lines = fmt::format("{}", fmt::join(skipped.begin(), skipped.begin() + named, "; "));
        if (skipped.size() > named)
            lines += fmt::format("; and {} more", skipped.size() - named);
        engine::Debug::LogWarning("{} {} ({} {} skipped)", fileName, lines, skipped.size(),
                                  skipped.size() == 1 ? "line" : "lines");
    }
    return true;
}
