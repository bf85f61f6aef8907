/*
 * Feeds known inputs to AesCbc, first a single block, then a chained text with padding, and last
 * the texts the game saves. FromHex() and SaveKey() supply the 16-byte blocks that serve as key,
 * starting vector and data. Where save texts are involved, the key block is also passed as the
 * starting vector, because that is what matches the output of FileUtils::Encrypt(). The final test
 * turns to input that must not decrypt.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ProfileFixture.h"
#include "game/profile/AesCbc.h"
#include "support/SaveCodecVectors.h"

// The portable cipher the browser build saves with: the standard's own
// examples, the save texts every build must agree on, and agreement with the
// desktop's OpenSSL cipher over every length around the block size.
namespace {

// Expects 32 hex digits and takes them in pairs: in "00112233..." the index 1 reads "11".
// std::stoi throws on a pair that doesn't start with a hex digit.
AesCbc::Block FromHex(const char* hex) {
    AesCbc::Block b{};
    for (int i = 0; i < 16; ++i)
        b[i] = static_cast<uint8_t>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
    return b;
}

std::string HexBytes(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned so that bytes from 0x80 up don't turn negative, which would
    // index outside kDigits. The byte 0xe1 gives 'e' and then '1'.
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// The key text must not be longer than the 16-byte block it is copied into.
AesCbc::Block SaveKey() {
    AesCbc::Block key{};
    std::memcpy(key.data(), FileMgr::kDefaultAesKey.data(), FileMgr::kDefaultAesKey.size());
    return key;
}

TEST(AesCbc, OneBlockMatchesTheStandardsExample) {
    const AesCbc::Block key = FromHex("000102030405060708090a0b0c0d0e0f");
    const AesCbc::Block plain = FromHex("00112233445566778899aabbccddeeff");
    const AesCbc::Block cipher = AesCbc::EncryptBlock(plain, key);
    EXPECT_EQ(cipher, FromHex("69c4e0d86a7b0430d8cdb78070b4c55a"));
    EXPECT_EQ(AesCbc::DecryptBlock(cipher, key), plain);
}

TEST(AesCbc, ChainingMatchesThePublishedCbcExample) {
    const AesCbc::Block key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const AesCbc::Block iv = FromHex("000102030405060708090a0b0c0d0e0f");
    std::string plain;
    for (const char* block : {"6bc1bee22e409f96e93d7e117393172a", "ae2d8a571e03ac9c9eb76fac45af8e51",
                              "30c81c46a35ce411e5fbc1191a0a52ef", "f69f2445df4f9b17ad2b417be66c3710"}) {
        const AesCbc::Block b = FromHex(block);
        plain.append(b.begin(), b.end());
    }
    const std::string cipher = AesCbc::Encrypt(plain, key, iv);
    // Four blocks of the example, then the whole block of padding.
    ASSERT_EQ(cipher.size(), 80u);
    EXPECT_EQ(HexBytes(cipher.substr(0, 64)),
              "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
              "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    EXPECT_EQ(AesCbc::Decrypt(cipher, key, iv), plain);
}

TEST(AesCbc, SaveTextsComeOutAsEveryBuildWritesThem) {
    for (const SaveCodecVector& v : kSaveCodecVectors) {
        const std::optional<std::string> cipher = FileUtils::FromBase64(v.base64);
        // Fatal, because the decoded text is dereferenced just below.
        ASSERT_TRUE(cipher) << v.base64;
        EXPECT_EQ(AesCbc::Encrypt(v.plain, SaveKey(), SaveKey()), *cipher) << v.plain;
        EXPECT_EQ(AesCbc::Decrypt(*cipher, SaveKey(), SaveKey()), v.plain) << v.plain;
    }
}

TEST(AesCbc, AgreesWithTheDesktopCipherAroundTheBlockSize) {
    std::string plain;
    // The text has exactly n characters when it is compared, as it grows only afterwards. Lengths
    // 0 to 49 take in 16, 32 and 48 with both neighbours, where the padding changes from one byte
    // to a full block.
    for (int n = 0; n <= 49; ++n) {
        const std::string ours = AesCbc::Encrypt(plain, SaveKey(), SaveKey());
        EXPECT_EQ(FileUtils::ToBase64(ours), FileUtils::Encrypt(plain, FileMgr::kDefaultAesKey)) << n;
        plain += static_cast<char>('A' + n % 26);
    }
}

TEST(AesCbc, BrokenCipherTextsAreRefusedNotMisread) {
    // Four characters are padded to one block of 16 bytes, so the cases below have 15 and 17
    // bytes, neither a multiple of the block size.
    const std::string good = AesCbc::Encrypt("gold", SaveKey(), SaveKey());
    struct Case {
        const char* what;
        std::string cipher;
    } cases[] = {
        {"empty", ""},
        {"not whole blocks", good.substr(0, 15)},
        {"one block too few", good + good.substr(0, 1)},
        {"wrong key", AesCbc::Encrypt("gold", FromHex("000102030405060708090a0b0c0d0e0f"), SaveKey())},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(AesCbc::Decrypt(c.cipher, SaveKey(), SaveKey())) << c.what;
    // The untouched text must still decrypt, otherwise the refusals above could come from a broken
    // starting value.
    EXPECT_EQ(AesCbc::Decrypt(good, SaveKey(), SaveKey()), "gold");
}

}  // namespace
