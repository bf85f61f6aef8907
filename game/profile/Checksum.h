#pragma once
#include <string>
#include <string_view>

// The SHA-256 of `bytes` as 64 lower-case hex digits: what a file that must
// arrive whole (a run record, an exported save) carries to show it did.
std::string Sha256Hex(std::string_view bytes);
