/*
 * Holds one process-wide ordered list of names and turns a name into its index by a linear scan.
 * SetLayers and Reset replace the list and raise a counter, so a stored index stays good only
 * while the counter still equals the value read with it.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <set>

#include "engine/core/Debug.h"

namespace engine {

namespace {
std::vector<std::string> StartingLayers() {
    return {"Background", "Default", "Foreground", "Effect", "UI"};
}

struct Registry {
    std::vector<std::string> names = StartingLayers();
    std::set<std::string, std::less<>> warned;
    int version = 1;
};
// Built on the first call, so static initialisers in other files that come here already find the
// starting list.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
    // Checked before anything is changed, so a refused list leaves names, warnings and version
    // untouched. The fallback in GetLayerValueFromName relies on this: without "Default" it would
    // return the list's size, which is no layer's index.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) {
        Debug::LogError("SortingLayer: a list of sorting layers without \"Default\" is refused");
        return;
    }
    registry().names = std::move(names);
    // A name that is also missing from the new list gets logged again.
    registry().warned.clear();
    ++registry().version;
}

int SortingLayer::version() {
    return registry().version;
}

const std::vector<std::string>& SortingLayer::layers() {
    return registry().names;
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    auto& names = registry().names;
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end())
        return static_cast<int>(it - names.begin());
    if (registry().warned.insert(std::string(name)).second)
        Debug::LogWarning("SortingLayer: no sorting layer \"{}\"; drawn on \"Default\"", name);
    return static_cast<int>(std::find(names.begin(), names.end(), "Default") - names.begin());
}

bool SortingLayer::Exists(std::string_view name) {
    auto& names = registry().names;
    return std::find(names.begin(), names.end(), name) != names.end();
}

void SortingLayer::Reset() {
    registry().names = StartingLayers();
    registry().warned.clear();
    ++registry().version;
}

}  // namespace engine
