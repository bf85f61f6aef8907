#pragma once
#include <ifaddrs.h>

namespace engine {

// Whether the desktop is on a network, judged from its interfaces alone: no
// request is made.
class DesktopNetwork {
public:
    // True when an interface is up, running, not loopback and has an IPv4 or
    // IPv6 address that is not link-local (a link-local address alone means a
    // cable or radio without a network behind it).
    static bool HasUsableInterface(const ifaddrs* interfaces);
    // HasUsableInterface over the system's interfaces.
    static bool Reachable();
};

}  // namespace engine
