#pragma once
#include <memory>
#include <vector>

namespace engine {
class AnimationClip;
}

namespace content::story {

// The story's view: 10.8 × 19.2 units (one unit is 100 pixels of the
// 1080 × 1920 screen), centred on the origin.
inline constexpr float kViewHalfHeight = 9.6f;
inline constexpr float kViewHalfWidth = 5.4f;

// Indices of the sounds the clips ask for through the event trigger.
enum StorySound : int { kSndLand = 0, kSndHop, kSndBump, kSndMagic, kSndLaunch, kSndSparkle, kSndFall };
// Indices of the particle systems the clips ask for through the event trigger.
enum StoryParticle : int { kFxConfetti = 0, kFxDust1, kFxSparkle6, kFxShards8, kFxDust9, kFxSparkle9 };

// Every clip of the tale, named as the story manager plays them; each ends
// by calling AnimationFinish on the story's object.
std::vector<std::shared_ptr<engine::AnimationClip>> BuildStoryClips();

// "Story": the nine-episode tale, with its caption box and buttons.
void RegisterStoryScene();

}  // namespace content::story
