// The upload threads fill textures a band at a time in the queue's order: what
// a draw waits for first, a texture begun before those not begun, and nothing
// nobody waits for begun while the game thread draws or its frames lack textures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/TextureDecodeJob.h"
#include "engine/render/UploadQueue.h"

using namespace engine;

namespace {

using Job = UploadQueue::Job;
using Work = UploadQueue::Work;

Job Named(const std::string& name, int size = 0) {
    TextureDecodeJob::Source source;
    source.file = name;
    source.width = source.height = size;
    return std::make_shared<TextureDecodeJob>(std::move(source));
}

std::string NameOf(const Job& job) {
    return job ? job->file.string() : "(none)";
}
std::string NameOf(const Work& work) {
    return NameOf(work.job);
}

// Takes the next job, fills a "band" of it and gives it back with more to go.
std::string Band(UploadQueue& q) {
    Work work = q.Next();
    if (!work)
        return "(none)";
    work.bands.partial = 1;  // its storage is made
    const std::string name = NameOf(work);
    q.Return(std::move(work), true);
    return name;
}

}  // namespace

TEST(UploadQueueTest, WhatADrawWaitsForGoesFirstAndABegunTextureBeforeNewOnes) {
    UploadQueue q;
    const Job big = Named("big"), other = Named("other"), shown = Named("shown"), late = Named("late");
    q.Add(big);
    q.Add(other);
    EXPECT_EQ(Band(q), "big");  // begun: it goes on before "other"
    q.Want(shown);              // asked for by a draw before its decode ended
    q.Add(shown);
    EXPECT_EQ(Band(q), "shown");
    EXPECT_EQ(Band(q), "shown") << "a wanted texture keeps the front until it is whole";
    q.Return(q.Next(), false);  // whole
    q.Want(late);
    q.Add(late);
    q.Want(other);  // queued already: to the front, ahead of "late"
    EXPECT_EQ(Band(q), "other");
    EXPECT_EQ(Band(q), "other");
    q.Return(q.Next(), false);
    EXPECT_EQ(Band(q), "late");
    q.Return(q.Next(), false);
    EXPECT_EQ(Band(q), "big") << "nobody's texture goes on once no draw waits";
}

TEST(UploadQueueTest, NothingNewIsBegunWhileTheGameThreadDrawsOrItsFramesLackTextures) {
    UploadQueue q;
    const Job begun = Named("begun"), fresh = Named("fresh"), shown = Named("shown");
    q.Add(begun);
    EXPECT_EQ(Band(q), "begun");
    q.Add(fresh);

    q.BeginDraw();
    EXPECT_EQ(Band(q), "begun") << "one begun goes on, a short band at a time";
    q.Return(q.Next(), false);
    EXPECT_FALSE(q.ready());
    EXPECT_EQ(NameOf(q.Next()), "(none)") << "nothing new while the game thread draws";
    q.EndDraw(false);
    EXPECT_EQ(NameOf(q.Next()), "(none)") << "a frame lacked textures: \"fresh\" waits";

    q.BeginDraw();
    q.Want(shown);
    q.Add(shown);
    Work out = q.Next();
    ASSERT_EQ(NameOf(out), "shown") << "what a draw waits for goes even while it draws";
    q.EndDraw(true);
    EXPECT_EQ(NameOf(q.Next()), "(none)") << "not while a texture a draw waits for is on a thread";
    q.Return(std::move(out), false);
    EXPECT_EQ(NameOf(q.Next()), "fresh");
}

TEST(UploadQueueTest, ATextureStillDecodingHasItsStorageMadeAndItsBandsFollowItsDecode) {
    UploadQueue q;
    const Job small = Named("small", 64), big = Named("big", 1024), later = Named("later", 2048);
    q.Prepare(small);
    q.Prepare(big);
    q.Prepare(later);
    q.BeginDraw();
    q.Want(small);
    q.Want(big);
    // Asked for by the draw: their storage now, the biggest first, even while it draws.
    Work out = q.Next();
    ASSERT_EQ(NameOf(out), "big");
    EXPECT_FALSE(out.decoded);
    out.bands.partial = 1;
    q.Add(big);  // its decode ends while its storage is being made
    q.Return(std::move(out), true);
    EXPECT_EQ(Band(q), "big") << "decoded and wanted: its bands come before any storage";
    q.Return(q.Next(), false);
    out = q.Next();
    ASSERT_EQ(NameOf(out), "small");
    out.bands.partial = 2;
    q.Return(std::move(out), true);  // still decoding: back among those, storage made
    EXPECT_EQ(NameOf(q.Next()), "(none)") << "nobody's storage is made while the game thread draws";
    q.EndDraw(true);
    out = q.Next();
    ASSERT_EQ(NameOf(out), "later");
    out.bands.partial = 3;
    q.Return(std::move(out), true);
    EXPECT_EQ(NameOf(q.Next()), "(none)") << "every storage is made; the pixels are still on their way";
    q.Add(small);
    EXPECT_EQ(Band(q), "small");
    q.Return(q.Next(), false);

    // A driver that could not make one: not tried over and over while the decode runs.
    const Job refused = Named("refused");
    q.Prepare(refused);
    q.Want(refused);
    out = q.Next();
    ASSERT_EQ(NameOf(out), "refused");
    out.bands.storageTried = true;  // and partial stays 0
    q.Return(std::move(out), true);
    EXPECT_NE(NameOf(q.Next()), "refused");
}

TEST(UploadQueueTest, ATextureWhoseStorageWasMadeDuringItsDecodeIsBegunWhenItArrives) {
    UploadQueue q;
    const Job early = Named("early", 1024), fresh = Named("fresh");
    q.Prepare(early);
    Work out = q.Next();
    ASSERT_EQ(NameOf(out), "early");
    out.bands.partial = 1;
    q.Return(std::move(out), true);
    q.Add(fresh);  // decoded first, nothing of it made yet
    q.Add(early);
    q.BeginDraw();
    EXPECT_EQ(Band(q), "early") << "begun, it goes on while the game thread draws, ahead of one not begun";
    q.EndDraw(false);
    EXPECT_EQ(Band(q), "early") << "and while the frames lack textures";
}

TEST(UploadQueueTest, StoppingTakesEveryJobWhateverIsHeld) {
    UploadQueue q;
    q.Add(Named("a"));
    q.Add(Named("b"));
    q.Prepare(Named("c"));
    q.BeginDraw();
    EXPECT_EQ(q.TakeAll().size(), 2u);
    EXPECT_EQ(q.TakeDecoding().size(), 1u);
    EXPECT_TRUE(q.empty());
    EXPECT_FALSE(q.ready());
}
