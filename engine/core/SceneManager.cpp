/*
 * Gives game code static access to the scene registry, active scene and load queue, all of which
 * live in the WorldInternal singleton.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/WorldInternal.h"

namespace engine {

// Registering a name again replaces its builder.
void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    WorldInternal::Get().sceneBuilders()[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return WorldInternal::Get().sceneBuilders().count(name) > 0;
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (auto& [name, builder] : WorldInternal::Get().sceneBuilders())
        names.push_back(name);
    return names;
}

bool SceneManager::LoadScene(const std::string& name) {
    return WorldInternal::Get().RequestLoad(name);
}
Scene* SceneManager::GetActiveScene() {
    return WorldInternal::Get().activeScene();
}
bool SceneManager::IsLoadPending() {
    return WorldInternal::Get().IsLoadPending();
}
void SceneManager::LoadPendingNow() {
    // Runs the same EndOfFrame step that carries out a requested load, which is why it must not be
    // called inside a frame.
    WorldInternal::Get().EndOfFrame();
}
Event<Scene*>& SceneManager::sceneLoaded() {
    return WorldInternal::Get().sceneLoaded();
}

}  // namespace engine
