#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Prefabs are builder functions registered under their resource path
// ("[Prefab]/Unit_Normal", "[UI]/[Prefab]/Popup_Msg"). The builder creates
// the object tree in the active scene and returns its root.
class Prefabs {
public:
    using Builder = std::function<GameObject*()>;
    static void Register(const std::string& path, Builder builder);
    static bool Has(std::string_view path);
    static std::vector<std::string> Paths();
    static void Clear();
    // Null (and one log line) when nothing is registered under the path.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
};

// A copy of an object tree: components are copied, and references that point
// inside the tree point into the copy. Components that cannot be copied are
// left out with a log line.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);

// Moves the object's whole tree to the process-lifetime scene.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
