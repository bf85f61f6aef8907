/*
 * Checks that atlases load by name and hand out their sprites by name, with null for a sprite or
 * atlas that is not there. The middle test swaps the resource root for a temporary folder, so a
 * load can first fail and then succeed.
 */
#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "game/base/GLOBAL.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/text/TextFixture.h"

namespace fs = std::filesystem;

TEST_F(TextTest, LoadedAtlasesAnswerBySpriteNameAndNothingForAMissingName) {
    for (auto name : GLOBAL::kAtlasNames)
        EXPECT_TRUE(GLOBAL::setAtlasLoad(name)) << name;
    auto coin = GLOBAL::getAtlas("Atlas_Main", "icon_coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "icon_coin");
    EXPECT_EQ(GLOBAL::getAtlas("Atlas_Main", "icon_nothing"), nullptr);
    // Sprites come from the atlas they were asked of.
    EXPECT_EQ(GLOBAL::getAtlas("Atlas_Font", "icon_coin"), nullptr);
    // Proves Atlas_Font is loaded, so the null above means it lacks that sprite.
    EXPECT_NE(GLOBAL::getAtlas("Atlas_Font", "num3_colon"), nullptr);
}

TEST_F(TextTest, AMissingAtlasIsNotRememberedSoALaterCallLooksAgain) {
    const fs::path built = engine::Resources::Root();
    testsupport::TempDir dir;
    fs::create_directories(dir / "Atlas");
    engine::Resources::SetRoot(dir.path());
    {
        testsupport::LogCapture log;
        EXPECT_FALSE(GLOBAL::setAtlasLoad("Atlas_Later"));
    }
    EXPECT_EQ(GLOBAL::getAtlas("Atlas_Later", "picture_1"), nullptr);

    // The atlas turns up (the same pictures under another name): now it loads.
    fs::copy_file(built / "Atlas" / "Atlas_Picture.json", dir / "Atlas" / "Atlas_Later.json");
    // Only the json takes the new name; its content is unchanged, so the image keeps its own.
    fs::copy_file(built / "Atlas" / "Atlas_Picture.png", dir / "Atlas" / "Atlas_Picture.png");
    EXPECT_TRUE(GLOBAL::setAtlasLoad("Atlas_Later"));
    EXPECT_NE(GLOBAL::getAtlas("Atlas_Later", "picture_1"), nullptr);

    // Once loaded it stays loaded, whatever happens to the files.
    fs::remove(dir / "Atlas" / "Atlas_Later.json");
    // The json is gone from the current root, so true can only come from the atlas already held.
    EXPECT_TRUE(GLOBAL::setAtlasLoad("Atlas_Later"));
    // TextTest's TearDown does not put the root back.
    engine::Resources::SetRoot(built);
}

TEST_F(TextTest, AnAtlasNeverLoadedAnswersNull) {
    // Atlas_Main has icon_coin, so the null is due to the atlas name.
    EXPECT_EQ(GLOBAL::getAtlas("Atlas_Never", "icon_coin"), nullptr);
}
