#pragma once
#include <functional>
#include <string_view>

namespace engine {

// Where the platform brings the resources in parts (a browser page fetches
// them in packages while the logo and the story play), a scene that needs a
// part waits for it and shows how far it is. Everywhere else every part is
// there from the start: Progress is 1 and nothing waits.
class ResourcePacks {
public:
    struct Source {
        // 0 to 1 for the part by name (with what it draws from), negative when
        // it failed to arrive.
        std::function<float(std::string_view part)> progress;
        // The figure of a wait (0 to 1), or none (a negative share).
        std::function<void(float share)> show;
        // Asks for a part that comes only when it is wanted (a language's
        // faces), or again for one that failed; nothing for one on its way.
        std::function<void(std::string_view part)> request;
    };
    static void SetSource(Source source);

    // Whether the platform brings the resources in parts at all.
    static bool InParts();
    static float Progress(std::string_view part);
    static bool Ready(std::string_view part) { return Progress(part) >= 1.f; }
    // Fetches a part brought only on request; its Progress then tells how far it is.
    static void Request(std::string_view part);
    // Shows the waiting figure, or hides it with a negative share.
    static void ShowWaiting(float share);
};

}  // namespace engine
