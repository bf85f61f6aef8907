// A decode job knows its texture is gone because the texture says so, not
// by counting who still holds the job: a worker that comes to it afterwards
// skips the decode and finishes it, and nobody is left waiting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/ScreenCapture.h"
#include "engine/render/TextureDecodeJob.h"
#include "support/TestSupport.h"

using namespace engine;

TEST(TextureDecodeJobTest, AJobIsDecodedUnlessItsTextureWentFirst) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "square.png";
    std::string why;
    ASSERT_TRUE(ScreenCapture::WritePNG(file, 4, 2, std::vector<uint8_t>(4 * 2 * 4, 255), &why)) << why;
    const struct {
        bool abandoned;
        bool ok;
        size_t bytes;
    } cases[] = {{false, true, 4 * 2 * 4}, {true, false, 0}};
    for (const auto& c : cases) {
        TextureDecodeJob::Source source;
        source.file = file;
        source.width = 4;
        source.height = 2;
        auto job = std::make_shared<TextureDecodeJob>(std::move(source));
        // Another owner, as a worker's queue is: it does not make the texture any less gone.
        const std::shared_ptr<TextureDecodeJob> queued = job;
        if (c.abandoned)
            job->Abandon();
        EXPECT_EQ(job->abandoned(), c.abandoned);
        EXPECT_FALSE(job->Finished(false));
        job->Run();
        EXPECT_TRUE(job->Finished(false)) << "abandoned " << c.abandoned;
        const TextureDecodeJob::Result result = job->TakeResult();
        EXPECT_EQ(result.ok, c.ok) << "abandoned " << c.abandoned;
        EXPECT_EQ(result.pixels.size(), c.bytes) << "abandoned " << c.abandoned;
        EXPECT_EQ(result.opaque, c.ok);
    }
}
