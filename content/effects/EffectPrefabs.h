#pragma once

// The play scene's effects, the best-score marker and the gold gift, as
// prefabs. The play scene instantiates the pool ("Effect/BEGIEffectManager"),
// which carries one switched-off template of each effect, and points the coin
// template's rt_goal (and the gift's tr_goal) at its gold counter.
namespace content::effects {

inline constexpr const char* kGetCoinPath = "[Prefab]/Effect/Effect_GetCoin";
inline constexpr const char* kBestScorePath = "[Prefab]/Effect/Effect_BestScore";
inline constexpr const char* kJumpFinishPath = "[Prefab]/Effect/Effect_JumpFinish";
inline constexpr const char* kPerfectJumpPath = "[Prefab]/Effect/Effect_PerfectJump";
inline constexpr const char* kPiecePath = "[Prefab]/Effect/Effect_Piece";
inline constexpr const char* kEffectManagerPath = "[Prefab]/Effect/BEGIEffectManager";
inline constexpr const char* kBestScoreMarkerPath = "[Prefab]/InGame/BestScore";
inline constexpr const char* kRewardObjectPath = "[Prefab]/InGame/RewardObject";

// The gift's two animations.
inline constexpr const char* kGiftIdleClip = "gift_idle";
inline constexpr const char* kGiftOpenClip = "gift_open";

void RegisterEffectGetCoin();
void RegisterEffectBestScore();
void RegisterEffectJumpFinish();
void RegisterEffectPerfectJump();
void RegisterEffectPiece();
// Needs the five effects registered first.
void RegisterEffectManager();
void RegisterBestScoreMarker();
void RegisterRewardObject();

}  // namespace content::effects
