#pragma once
#include <filesystem>
#include <ostream>

// For support and debugging: prints what a player's data folder holds — the
// decrypted JSON of each save file (or why it cannot be read) and the
// account's preference values. It only reads: nothing in the folder is
// created, moved or rewritten, not even a damaged file.
//
// Returns 0 when the folder could be looked at (missing or damaged files are
// part of the report), 1 when `dataDir` is not a folder.
int DumpSaves(const std::filesystem::path& dataDir, std::ostream& out);
