// The clips the build made, as the game will load them: one per sound type, named after it,
// listed in the sound table, unclipped, matched in loudness, and the loops seamless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Audio.h"
#include "SeamCheck.h"

namespace fs = std::filesystem;

namespace {

// Every sound type the game plays, by value; 21 is unused.
const std::map<int, std::string>& SoundTypes() {
    // Built on the first call and shared by reference afterwards. The names must match the sound
    // table's keywords and the clip file names letter for letter, because the tests below use them
    // for both.
    static const std::map<int, std::string> kTypes = {
        {0, "ButtonClick"},       {1, "Main_Unit_Fall"},   {2, "Main_Unit_Fall_Finish"},
        {3, "Main_Go_Finish"},    {4, "Main_Wave"},        {5, "Reward_Ads_Finish_Gold"},
        {6, "Jump_Normal_Start"}, {7, "Jump_Finish"},      {8, "InGame_GetCoin"},
        {9, "Jump_Perfect_01"},   {10, "Jump_Perfect_02"}, {11, "Jump_Perfect_03"},
        {12, "Jump_Perfect_04"},  {13, "Jump_Perfect_05"}, {14, "Jump_Perfect_06"},
        {15, "Jump_Perfect_07"},  {16, "Jump_Perfect_08"}, {17, "Jump_Fever"},
        {18, "InGame_BestScore"}, {19, "Damage_Box"},      {20, "Jump_GiftBox_Finish"},
        {22, "Game_Start"},       {23, "Piece_Get_Start"}, {24, "Piece_Get_End"},
        {25, "Title_Begin"},      {26, "Title_Hit"},       {27, "BGM_Main"},
        {28, "Piece_Start"},      {29, "Piece_Finish"},    {30, "Piece_Unlock"},
        {31, "BGM_Gallery"},      {32, "BGM_Play"},        {33, "BGM_Story"},
    };
    return kTypes;
}

// rfind with position 0 matches only at the very start, so it is a prefix test: BGM_Play passes,
// while a name with BGM_ further in would not. Main_Wave is the one loop without the prefix.
bool IsLoop(const std::string& name) {
    return name.rfind("BGM_", 0) == 0 || name == "Main_Wave";
}

// An unset variable gives an empty path, which SetUp turns into a failure before a test body runs.
fs::path Assets() {
    const char* dir = std::getenv("SKYHOP_ASSETS");
    return dir ? fs::path(dir) : fs::path();
}

// One line of the sound table, with the fields in the order of its columns.
struct Row {
    int index = 0;
    std::string file, keyword;
    int type = 0;
};

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        // getline removes only the line feed. With Windows line endings the carriage return would
        // stay, the header comparison would fail and a blank line would no longer count as empty.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out.push_back(line);
    }
    return out;
}

// Splits at every comma with no notion of quotes. An empty last cell is lost, since getline finds
// nothing after the final comma: "1,a,b," gives three cells, and the count check in Table()
// reports it.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) {
        out.push_back(cell);
    }
    return out;
}

class BuiltClips : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // folder for granted.
        ASSERT_FALSE(Assets().empty()) << "SKYHOP_ASSETS is not set";
        ASSERT_TRUE(fs::is_directory(Assets() / "Sound")) << Assets() / "Sound";
    }

    // Reads the table afresh on each call and hands out the header only if asked. A number cell
    // without a leading number makes stoi throw, which ends the test as failed.
    static std::vector<Row> Table(std::string* header = nullptr) {
        const std::vector<std::string> lines = Lines(Assets() / "Data" / "SoundTable.csv");
        std::vector<Row> rows;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i == 0) {
                if (header) {
                    *header = lines[0];
                }
                continue;
            }
            if (lines[i].empty()) {
                continue;
            }
            const auto cells = Cells(lines[i]);
            // Reported without stopping, so one run lists all the short rows; the check after it
            // skips them because cells up to index 3 are read next. The message counts lines from
            // 1, as an editor does.
            EXPECT_EQ(cells.size(), 4u) << "line " << i + 1 << ": " << lines[i];
            if (cells.size() < 4) {
                continue;
            }
            rows.push_back({std::stoi(cells[0]), cells[1], cells[2], std::stoi(cells[3])});
        }
        return rows;
    }

    // Looks for .wav before .ogg, so the .wav wins if both exist. An empty path means there is no
    // clip; callers must check for it or let loading fail.
    static fs::path ClipPath(const std::string& name) {
        const fs::path base = Assets() / "Sound" / name;
        for (const char* ext : {".wav", ".ogg"}) {
            if (fs::exists(base.string() + ext)) {
                return base.string() + ext;
            }
        }
        return {};
    }
};

TEST_F(BuiltClips, SoundTableHasOneRowPerSoundTypeNamedExactlyLikeIt) {
    std::string header;
    const std::vector<Row> rows = Table(&header);
    EXPECT_EQ(header, "m_UniqueIndex,m_FileName,m_KeyWord,m_Type");

    std::set<int> indices;
    std::map<std::string, int> perKeyword;
    std::set<std::string> known;
    for (const auto& [value, name] : SoundTypes()) {
        known.insert(name);
    }
    for (const Row& r : rows) {
        // insert() returns false in second when the value was already in the set, which is how a
        // repeated index shows up.
        EXPECT_TRUE(indices.insert(r.index).second) << "index " << r.index << " twice";
        EXPECT_TRUE(known.count(r.keyword)) << "\"" << r.keyword << "\" is no sound type";
        // The manager tells clips apart by file name, so it must be the type's name too.
        EXPECT_EQ(r.file, r.keyword);
        // Type 1 is for the BGM_ clips, 2 for Main_Wave and 0 for everything else.
        EXPECT_EQ(r.type, r.keyword.rfind("BGM_", 0) == 0 ? 1
                          : r.keyword == "Main_Wave"      ? 2
                                                          : 0)
            << r.keyword;
        ++perKeyword[r.keyword];
    }
    for (const std::string& name : known) {
        // Indexing the map creates a zero for a name that had no row, so a missing type fails here
        // just as a doubled one does.
        EXPECT_EQ(perKeyword[name], 1) << name;
    }
}

TEST_F(BuiltClips, EveryClipLoadsUnclippedAtTheGamesRate) {
    for (const Row& r : Table()) {
        const fs::path path = ClipPath(r.file);
        ASSERT_FALSE(path.empty()) << "no clip for " << r.file;
        const auto clip = sfx::LoadClip(path);
        ASSERT_TRUE(clip.has_value()) << path;
        EXPECT_EQ(clip->rate, 44100) << r.file;
        const sfx::Stats s = sfx::Measure(*clip);
        EXPECT_LE(sfx::ToDb(s.peak), -0.5) << r.file << " peaks too close to clipping";
        EXPECT_GE(sfx::ToDb(s.peak), -12.0) << r.file << " is nearly silent";
        // Loops have to be stereo .ogg files and effects mono .wav files; the pitch check further
        // down relies on the effects having one channel.
        if (IsLoop(r.file)) {
            EXPECT_EQ(path.extension(), ".ogg") << r.file;
            EXPECT_EQ(clip->channels, 2) << r.file;
        } else {
            EXPECT_EQ(path.extension(), ".wav") << r.file;
            EXPECT_EQ(clip->channels, 1) << r.file;
            EXPECT_LE(s.seconds, 4.0) << r.file;
            // An effect starts from silence and dies away to it, so neither starting nor
            // finishing it clicks.
            ASSERT_FALSE(clip->samples.empty()) << r.file;
            EXPECT_LT(std::fabs(clip->samples.front()), 0.01) << r.file;
            EXPECT_LT(std::fabs(clip->samples.back()), 0.01) << r.file;
        }
    }
}

TEST_F(BuiltClips, LoudnessIsMatchedAcrossClips) {
    for (const Row& r : Table()) {
        const auto clip = sfx::LoadClip(ClipPath(r.file));
        ASSERT_TRUE(clip.has_value()) << r.file;
        const sfx::Stats s = sfx::Measure(*clip);
        // A loop is measured over its whole length and must lie between -21 and -15 dB. Effects
        // get a different measure because the fading tail of a short sound would pull its average
        // down; theirs must lie between -16.5 and -9.5 dB.
        if (IsLoop(r.file)) {
            EXPECT_NEAR(sfx::ToDb(s.rms), -18.0, 3.0) << r.file;
        } else {
            // Effects are matched on their loudest moment; a click or a soft landing may sit
            // a few dB under the rest by design.
            EXPECT_NEAR(sfx::ToDb(s.shortTerm), -13.0, 3.5) << r.file;
        }
    }
}

TEST_F(BuiltClips, MusicIsLongEnoughNotToTireAndLoopsWithoutAClick) {
    for (const auto& [value, name] : SoundTypes()) {
        if (!IsLoop(name)) {
            continue;
        }
        const auto clip = sfx::LoadClip(ClipPath(name));
        ASSERT_TRUE(clip.has_value()) << name;
        // The length limits are for music; the wave loop is exempt from them but still has to pass
        // the seam checks.
        if (name != "Main_Wave") {
            EXPECT_GE(clip->seconds(), 45.0) << name;
            EXPECT_LE(clip->seconds(), 90.0) << name;
        }
        sfxtest::ExpectNoClickAtSeam(*clip, name);
        if (name == "Main_Wave") {
            // The sea has no downbeat: whatever is sounding at the end goes on at the start.
            sfxtest::ExpectEnergyCarriesOver(*clip, name);
        }
    }
}

// Period of the strongest pitch between 400 and 1300 Hz, by autocorrelation.
double EstimatePitch(const sfx::Buffer& b, double fromSec, double toSec) {
    // Samples are indexed by frame number, which is right only for a mono clip. The end is cut to
    // the clip's length, so a short clip is not read past its end.
    const std::size_t from = static_cast<std::size_t>(fromSec * b.rate);
    const std::size_t to = std::min(b.frames(), static_cast<std::size_t>(toSec * b.rate));
    // A lag is a period in samples, so the highest pitch gives the shortest lag. At 44100 Hz the
    // integer divisions give 33 and 110.
    const int minLag = b.rate / 1300, maxLag = b.rate / 400;
    std::vector<double> ac(static_cast<std::size_t>(maxLag) + 2, 0.0);
    // One lag more is computed on either side, so that the peak test below has both neighbours at
    // the ends of the range. That is also why the vector has maxLag + 2 entries.
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (std::size_t i = from; i + static_cast<std::size_t>(lag) < to; ++i) {
            sum += b.samples[i] * b.samples[i + static_cast<std::size_t>(lag)];
        }
        ac[static_cast<std::size_t>(lag)] = sum;
    }
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        best = std::max(best, ac[static_cast<std::size_t>(lag)]);
    }
    // The shortest lag that is a peak nearly as strong as the best, so an octave below
    // (twice the period) never wins.
    for (int lag = minLag; lag <= maxLag; ++lag) {
        const double a = ac[static_cast<std::size_t>(lag) - 1], c = ac[static_cast<std::size_t>(lag)],
                     d = ac[static_cast<std::size_t>(lag) + 1];
        if (c >= 0.9 * best && c >= a && c >= d) {
            // Fits a parabola through the three points to place the peak between whole lags. With
            // a = 0.8, c = 1 and d = 0.9 the shift is -0.05 / -0.3, about 0.17 towards d. Without
            // it a note near 1046 Hz could only read as 1050 (lag 42) or 1026 (lag 43), steps
            // wider than the 2 percent allowed below.
            const double shift = 0.5 * (a - d) / (a - 2 * c + d);
            return b.rate / (lag + shift);
        }
    }
    // No clear peak: the caller's ratio becomes 0 and its check fails.
    return 0;
}

TEST_F(BuiltClips, PerfectNotesClimbTheMajorScale) {
    // Steps of the major scale above the first note, ending an octave up at 12.
    const int semitones[8] = {0, 2, 4, 5, 7, 9, 11, 12};
    for (int k = 0; k < 8; ++k) {
        const std::string name = "Jump_Perfect_0" + std::to_string(k + 1);
        const auto clip = sfx::LoadClip(ClipPath(name));
        ASSERT_TRUE(clip.has_value()) << name;
        // Each semitone multiplies the frequency by the twelfth root of two: the sixth note, 9
        // semitones up, is 880 Hz and the eighth is 1046.5 Hz, so all eight lie inside the range
        // EstimatePitch searches.
        const double expected = 523.25 * std::pow(2.0, semitones[k] / 12.0);  // from C5
        // Compared as a ratio so the tolerance is the same for low and high notes. Neighbouring
        // semitones are about 6 percent apart, so 2 percent cannot confuse two notes.
        EXPECT_NEAR(EstimatePitch(*clip, 0.15, 0.4) / expected, 1.0, 0.02) << name;
    }
}

TEST_F(BuiltClips, SoundsFitTheirShareOfTheAssetBudget) {
    std::uintmax_t total = 0;
    // Counts what lies directly in the folder, whether or not the table lists it, so a leftover
    // clip uses up the budget too.
    for (const auto& entry : fs::directory_iterator(Assets() / "Sound")) {
        total += entry.file_size();
    }
    EXPECT_LT(total, 6u * 1024 * 1024) << "the sounds take " << total << " bytes";
}

}  // namespace
