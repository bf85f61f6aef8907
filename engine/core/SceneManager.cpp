#include "engine/core/SceneManager.h"

#include "engine/core/World.h"

namespace engine {

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    World::Get().sceneBuilders()[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return World::Get().sceneBuilders().count(name) > 0;
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (auto& [name, builder] : World::Get().sceneBuilders())
        names.push_back(name);
    return names;
}

bool SceneManager::LoadScene(const std::string& name) {
    return World::Get().RequestLoad(name);
}
Scene* SceneManager::GetActiveScene() {
    return World::Get().activeScene();
}
bool SceneManager::IsLoadPending() {
    return World::Get().IsLoadPending();
}
Event<Scene*>& SceneManager::sceneLoaded() {
    return World::Get().sceneLoaded();
}

}  // namespace engine
