#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;

// Scenes are registered by name with a builder that creates their objects.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    static std::vector<std::string> SceneNames();

    // Replaces the current scene at the end of this frame. An unknown name is
    // logged and the current scene stays. Returns false for an unknown name.
    static bool LoadScene(const std::string& name);
    static Scene* GetActiveScene();
    static bool IsLoadPending();
    // Outside a frame only: builds the scene asked for now rather than at the
    // end of the next frame. A window's first scene is built before its first
    // frame, so that frame is the scene's and its atlases start decoding a
    // frame earlier.
    static void LoadPendingNow();

    // Raised after a scene's builder ran and its objects were awoken.
    static Event<Scene*>& sceneLoaded();
};

}  // namespace engine
