#pragma once
#include <concepts>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/SaveJson.h"

// A record that can go into a save file.
template <typename T>
concept SaveRecord = requires(const T& c, T& m, SaveJson::Out& out, const SaveJson::In& in,
                              std::string* why) {
    c.ToJson(out);
    { m.FromJson(in, why) } -> std::same_as<bool>;
};

// The save-file codec: a record becomes compact JSON, the JSON is encrypted
// with AES-128-CBC (PKCS#7 padding; key and initialisation vector are both the
// password's first 16 UTF-8 bytes, zero-filled) and stored as one line of
// standard Base64 with padding. Every file written by one build must stay
// readable by the next, so none of this may change.
//
// Nothing here throws and nothing here logs the password. Loading reports
// failure as false plus a reason; saving logs its own failure.
class FileUtils {
public:
    FileUtils() = delete;

    // Base64 of the cipher text of the text's bytes. Empty only if the cipher
    // itself failed (a real cipher text is never empty: at least one block).
    static std::string Encrypt(std::string_view textToEncrypt, std::string_view key);
    // The plain text, or nullopt when the text is not Base64, the cipher text
    // is not whole blocks, or the padding is wrong (most often a wrong password).
    // The text is first put through StripBase64Text.
    static std::optional<std::string> Decrypt(std::string_view textToDecrypt, std::string_view key,
                                              std::string* why = nullptr);

    // Starts the cipher library's own set-up (a few milliseconds the first
    // time it is used in a process) on a worker thread, so the first save or
    // load does not wait for all of it on the game thread. Once per process;
    // the cipher waits for it before its first use. Nothing to do where the
    // cipher is our own.
    static void PrepareCipher();

    // Standard alphabet, "=" padding, no line breaks.
    static std::string ToBase64(std::string_view bytes);
    // The Base64 of a save file's text: without a UTF-8 byte-order mark at
    // the start and without ASCII white space anywhere (line wrapping, a
    // final line end). Files are written without either.
    static std::string StripBase64Text(std::string_view text);
    // Strict: only the standard alphabet, a length that is a multiple of 4,
    // padding only at the end and unused bits zero; no white space.
    static std::optional<std::string> FromBase64(std::string_view text, std::string* why = nullptr);

    // The record's compact JSON.
    template <SaveRecord T>
    static std::string ToJsonText(const T& t) {
        SaveJson::Out object = SaveJson::Out::object();
        t.ToJson(object);
        return object.dump(-1, ' ', false, SaveJson::Out::error_handler_t::replace);
    }
    // Overwrites the record's fields from the JSON text; on failure the record
    // is left exactly as it was.
    template <SaveRecord T>
    static bool FromJsonText(T& t, std::string_view text, std::string* why = nullptr) {
        std::optional<SaveJson::In> parsed = ParseObject(text, why);
        if (!parsed)
            return false;
        T filled = t;
        if (!filled.FromJson(*parsed, why))
            return false;
        t = std::move(filled);
        return true;
    }

    // Writes the record to `strPath`: into a temporary file beside it, flushed,
    // then renamed over the old one, so a crash or a full disk mid-write leaves
    // the previous save as it was. False after any failure, which is logged.
    template <SaveRecord T>
    static bool setSaveAES(const T& t, const std::filesystem::path& strPath, std::string_view strKey) {
        std::string json;
        try {
            json = ToJsonText(t);
        } catch (const std::exception& e) {
            LogSaveFailure(strPath, e.what());
            return false;
        }
        return SaveText(json, strPath, strKey);
    }
    // Fills the record from the file at `strPath`. False (the record left as
    // it was, `why` saying what is wrong) when the file is missing, unreadable,
    // not Base64, does not decrypt, or is not JSON that fits the record.
    template <SaveRecord T>
    static bool setLoadAES(T& t, const std::filesystem::path& strPath, std::string_view strKey,
                           std::string* why = nullptr) {
        std::optional<std::string> json = LoadText(strPath, strKey, why);
        return json && FromJsonText(t, *json, why);
    }

    // The encrypting and writing half of setSaveAES.
    static bool SaveText(std::string_view json, const std::filesystem::path& strPath,
                         std::string_view strKey);
    // The reading and decrypting half of setLoadAES: the file's JSON text.
    static std::optional<std::string> LoadText(const std::filesystem::path& strPath, std::string_view strKey,
                                               std::string* why = nullptr);
    // The text as a JSON object, or nullopt when it is not JSON or not an object.
    static std::optional<SaveJson::In> ParseObject(std::string_view text, std::string* why = nullptr);

    // Save files are a few kilobytes; anything far larger is not ours.
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

private:
    static void LogSaveFailure(const std::filesystem::path& strPath, std::string_view why);
};
