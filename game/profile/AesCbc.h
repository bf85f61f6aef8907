#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// AES-128 in CBC mode with PKCS#7 padding, in plain portable C++: the byte-wise
// form of the cipher as the standard defines it (S-box, ShiftRows, MixColumns,
// the key schedule), with no library under it. The browser build encrypts its
// saves with it, where OpenSSL is not at hand; the desktop build keeps OpenSSL
// and checks this one against it and against the published test vectors.
class AesCbc {
public:
    using Block = std::array<uint8_t, 16>;

    AesCbc() = delete;

    // The cipher text of `plain`, padded to whole blocks (a whole block of
    // padding when it already is).
    static std::string Encrypt(std::string_view plain, const Block& key, const Block& iv);
    // The plain text, or nullopt when the cipher text is not whole blocks or
    // its padding is wrong (as a wrong key makes it, almost always).
    static std::optional<std::string> Decrypt(std::string_view cipher, const Block& key, const Block& iv);

    // One block, no chaining: what the standard's own examples give.
    static Block EncryptBlock(const Block& in, const Block& key);
    static Block DecryptBlock(const Block& in, const Block& key);
};
