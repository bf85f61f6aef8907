#include "game/profile/FileUtils.h"

#if SKYHOP_PORTABLE_AES
#include "game/profile/AesCbc.h"
#else
#include <openssl/evp.h>

#include <future>
#include <mutex>
#endif

#include <array>
#include <cstring>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of a Base64 character, or -1.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

// Key and initialisation vector alike: the password's first 16 bytes, the
// rest zero. Old saves were written so; a longer password is cut, not hashed.
std::array<unsigned char, 16> KeyBytes(std::string_view key) {
    std::array<unsigned char, 16> bytes{};
    std::memcpy(bytes.data(), key.data(), std::min(key.size(), bytes.size()));
    return bytes;
}

bool SetWhy(std::string* why, std::string_view text) {
    if (why)
        *why = std::string(text);
    return false;
}

#if SKYHOP_PORTABLE_AES
// Runs AES-128-CBC over `input` in one direction; nullopt when decryption
// finds the last block's padding wrong.
std::optional<std::string> RunCipher(bool encrypt, std::string_view input, std::string_view key) {
    const auto keyBytes = KeyBytes(key);
    if (encrypt)
        return AesCbc::Encrypt(input, keyBytes, keyBytes);
    return AesCbc::Decrypt(input, keyBytes, keyBytes);
}
#else
struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

// Set once, on the game thread, by PrepareCipher.
std::shared_future<void>& CipherSetUp() {
    static std::shared_future<void> setUp;
    return setUp;
}

// Runs AES-128-CBC over `input` in one direction; nullopt when OpenSSL
// refuses (on decryption: the last block's padding is wrong).
std::optional<std::string> RunCipher(bool encrypt, std::string_view input, std::string_view key) {
    if (const std::shared_future<void>& setUp = CipherSetUp(); setUp.valid())
        setUp.wait();
    // EVP lengths are int; a save file never comes near that.
    if (input.size() > static_cast<std::size_t>(INT32_MAX - 32))
        return std::nullopt;
    const auto keyBytes = KeyBytes(key);
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, keyBytes.data(), keyBytes.data(),
                          encrypt ? 1 : 0) != 1)
        return std::nullopt;
    std::string out(input.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &tail) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

#endif

}  // namespace

void FileUtils::PrepareCipher() {
#if !SKYHOP_PORTABLE_AES
    static std::once_flag once;
    std::call_once(once, [] {
        // One block through the same calls a save makes: OpenSSL loads its
        // configuration and its default provider on the first of them.
        CipherSetUp() = std::async(std::launch::async, [] {
                            CipherContext ctx(EVP_CIPHER_CTX_new());
                            const unsigned char key[16] = {};
                            if (ctx)
                                EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, key, 1);
                        }).share();
    });
#endif
}

std::string FileUtils::ToBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint32_t(uint8_t(bytes[i + 2]));
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> FileUtils::FromBase64(std::string_view text, std::string* why) {
    if (text.size() % 4 != 0) {
        SetWhy(why, "not Base64 (length " + std::to_string(text.size()) + " is not a multiple of 4)");
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            // A character after padding ("=A") or padding inside the text.
            if (padding > 0 || (v[k] = kDecode[static_cast<unsigned char>(c)]) < 0) {
                SetWhy(why, "not Base64 (bad character at " + std::to_string(i + k) + ")");
                return std::nullopt;
            }
        }
        const uint32_t n =
            (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
        // Bits that padding leaves unused must be zero, or two texts would
        // stand for the same bytes and a damaged one might pass.
        if ((padding == 1 && (n & 0xFF) != 0) || (padding == 2 && (n & 0xFFFF) != 0)) {
            SetWhy(why, "not Base64 (padding bits set)");
            return std::nullopt;
        }
        out += static_cast<char>((n >> 16) & 0xFF);
        if (padding < 2)
            out += static_cast<char>((n >> 8) & 0xFF);
        if (padding < 1)
            out += static_cast<char>(n & 0xFF);
    }
    return out;
}

std::string FileUtils::Encrypt(std::string_view textToEncrypt, std::string_view key) {
    std::optional<std::string> cipher = RunCipher(true, textToEncrypt, key);
    return cipher ? ToBase64(*cipher) : std::string();
}

std::string FileUtils::StripBase64Text(std::string_view text) {
    // Editors and file-sync tools add a byte-order mark, a final line end or
    // line wrapping to a text file; none of it is part of the Base64, and
    // refusing it would throw away a good save.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start]))
        ++start;
    if (text.substr(start, kBom.size()) == kBom)
        start += kBom.size();
    std::string out;
    out.reserve(text.size() - start);
    for (std::size_t i = start; i < text.size(); ++i) {
        if (!isSpace(text[i]))
            out += text[i];
    }
    return out;
}

std::optional<std::string> FileUtils::Decrypt(std::string_view textToDecrypt, std::string_view key,
                                              std::string* why) {
    std::optional<std::string> cipher = FromBase64(StripBase64Text(textToDecrypt), why);
    if (!cipher)
        return std::nullopt;
    if (cipher->empty()) {
        SetWhy(why, "empty");
        return std::nullopt;
    }
    if (cipher->size() % 16 != 0) {
        SetWhy(why, "cipher text of " + std::to_string(cipher->size()) + " bytes is not whole blocks");
        return std::nullopt;
    }
    std::optional<std::string> plain = RunCipher(false, *cipher, key);
    if (!plain)
        SetWhy(why, "does not decrypt (bad padding or wrong password)");
    return plain;
}

std::optional<SaveJson::In> FileUtils::ParseObject(std::string_view text, std::string* why) {
    SaveJson::In parsed = SaveJson::In::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        SetWhy(why, "not JSON");
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        SetWhy(why, "not a JSON object");
        return std::nullopt;
    }
    return parsed;
}

bool FileUtils::SaveText(std::string_view json, const std::filesystem::path& strPath,
                         std::string_view strKey) {
    const std::string base64 = Encrypt(json, strKey);
    if (base64.empty()) {
        LogSaveFailure(strPath, "encryption failed");
        return false;
    }
    std::string why;
    // A missing data folder is made rather than reported: on a first start
    // (or after the player cleared the folder) failing here would lose the
    // collection, which is worse than the folder appearing.
    if (!engine::FileUtil::WriteFileAtomic(strPath, base64, &why)) {
        LogSaveFailure(strPath, why);
        return false;
    }
    return true;
}

std::optional<std::string> FileUtils::LoadText(const std::filesystem::path& strPath, std::string_view strKey,
                                               std::string* why) {
    std::string readWhy;
    std::optional<std::string> text = engine::FileUtil::ReadFile(strPath, kMaxFileBytes, &readWhy);
    if (!text) {
        SetWhy(why, readWhy.empty() ? "cannot be read" : readWhy);
        return std::nullopt;
    }
    return Decrypt(*text, strKey, why);
}

void FileUtils::LogSaveFailure(const std::filesystem::path& strPath, std::string_view why) {
    // Every failed save comes through here: counted, so that the player hears of it.
    engine::FileUtil::NoteFailedSave();
    engine::Debug::LogError("<color=red>ERRPR. FileUtils. setSaveAES.\n-> {}\n->{}", strPath.string(), why);
}
