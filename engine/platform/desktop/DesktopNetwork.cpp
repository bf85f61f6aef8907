/*
 * Judges from the system's interface list whether the machine is on a network. Reachable fetches
 * the list, has it searched up to the first usable address, and frees it.
 */
#include "engine/platform/desktop/DesktopNetwork.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

namespace engine {

namespace {

bool IsLinkLocal(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        auto* in = reinterpret_cast<const sockaddr_in*>(address);
        uint32_t host = ntohl(in->sin_addr.s_addr);
        return (host & 0xFFFF0000u) == 0xA9FE0000u;  // 169.254.0.0/16
    }
    if (address->sa_family == AF_INET6) {
        auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        return IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr);
    }
    return false;
}

}  // namespace

bool DesktopNetwork::HasUsableInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* it = interfaces; it; it = it->ifa_next) {
        // getifaddrs may list an interface without an address, so this comes before the family is
        // read.
        if (!it->ifa_addr)
            continue;
        if (it->ifa_addr->sa_family != AF_INET && it->ifa_addr->sa_family != AF_INET6)
            continue;
        const unsigned flags = it->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK))
            continue;
        if (IsLinkLocal(it->ifa_addr))
            continue;
        return true;
    }
    return false;
}

bool DesktopNetwork::Reachable() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return false;
    bool reachable = HasUsableInterface(interfaces);
    ::freeifaddrs(interfaces);
    return reachable;
}

}  // namespace engine
