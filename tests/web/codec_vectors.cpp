// The save codec's known texts, checked inside the browser: the web build
// encrypts with its own portable AES, and must write and read exactly what the
// desktop build does. Prints one line per check and a closing count.
#include <cstdio>
#include <string>

#include "game/profile/FileMgr.h"
#include "game/profile/FileUtils.h"
#include "support/SaveCodecVectors.h"

int main() {
    int passed = 0;
    int failed = 0;
    auto check = [&](bool ok, const std::string& what) {
        (ok ? passed : failed)++;
        std::printf("%s %s\n", ok ? "ok" : "FAILED", what.c_str());
    };
    const std::string key(FileMgr::kDefaultAesKey);
    for (const SaveCodecVector& v : kSaveCodecVectors) {
        const std::string name = "\"" + std::string(v.plain).substr(0, 24) + "\"";
        check(FileUtils::Encrypt(v.plain, key) == v.base64, "encrypts " + name);
        check(FileUtils::Decrypt(v.base64, key) == std::string(v.plain), "decrypts " + name);
    }
    const std::string last = kSaveCodecVectors[2].base64;
    check(!FileUtils::Decrypt(last, "qivrotaL"), "a wrong password is refused");
    check(!FileUtils::Decrypt(last.substr(0, last.size() - 4), key), "a cut text is refused");
    std::printf("codec vectors: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
