/*
 * Forwards resource-part queries to one replaceable set of callbacks, where an unset callback
 * means that everything is present and nothing is requested or shown.
 */
#include "engine/core/ResourcePacks.h"

#include <utility>

namespace engine {

namespace {

ResourcePacks::Source& Current() {
    static ResourcePacks::Source source;
    return source;
}

}  // namespace

// Replaces all three callbacks together; a default Source returns to the state where Progress is
// 1.
void ResourcePacks::SetSource(Source source) {
    Current() = std::move(source);
}

bool ResourcePacks::InParts() {
    return static_cast<bool>(Current().progress);
}

float ResourcePacks::Progress(std::string_view part) {
    return Current().progress ? Current().progress(part) : 1.f;
}

void ResourcePacks::Request(std::string_view part) {
    if (Current().request)
        Current().request(part);
}

void ResourcePacks::ShowWaiting(float share) {
    if (Current().show)
        Current().show(share);
}

}  // namespace engine
