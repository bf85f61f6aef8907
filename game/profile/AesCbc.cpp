/*
 * Encrypts and decrypts byte strings with a 16-byte key and a 16-byte starting block. The two
 * substitution tables are computed at compile time, and the key is expanded into a round-key
 * schedule before any block is touched. Forward and Backward run the ten rounds on their own copy
 * of a block; the text functions around them do the chaining and the padding and reuse one
 * schedule for the whole text. Nothing is kept between calls, so decrypting needs the same key and
 * starting block that encrypting had.
 */
#include "game/profile/AesCbc.h"

#include <cstring>

namespace {

using Block = AesCbc::Block;
// Eleven round keys of 16 bytes each.
using Schedule = std::array<uint8_t, 176>;

constexpr std::array<uint8_t, 256> MakeSbox() {
    // The S-box is the multiplicative inverse in GF(2^8) followed by the
    // affine map; computing it keeps two 256-entry tables out of the source.
    std::array<uint8_t, 256> box{};
    // The test comes after the body because p starts on the value that ends the loop. The first
    // pass gives p = 3 and q = 0xF6, its inverse.
    uint8_t p = 1, q = 1;
    do {
        // p runs through the field's elements as powers of 3, q as powers of
        // its inverse, so q is always p's inverse.
        p = static_cast<uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));
        // These three steps and the 0x09 correction divide q by 3 in the field: 1 becomes 3, 0x0F,
        // 0xFF and, as the top bit is set, 0xF6.
        q = static_cast<uint8_t>(q ^ (q << 1));
        q = static_cast<uint8_t>(q ^ (q << 2));
        q = static_cast<uint8_t>(q ^ (q << 4));
        if (q & 0x80)
            q ^= 0x09;
        const auto rot = [](uint8_t x, int s) { return static_cast<uint8_t>((x << s) | (x >> (8 - s))); };
        box[p] = static_cast<uint8_t>(q ^ rot(q, 1) ^ rot(q, 2) ^ rot(q, 3) ^ rot(q, 4) ^ 0x63);
    } while (p != 1);
    // Zero has no inverse and p never reaches it, so its entry is set by hand to the affine
    // constant alone.
    box[0] = 0x63;
    return box;
}

constexpr std::array<uint8_t, 256> kSbox = MakeSbox();

constexpr std::array<uint8_t, 256> MakeInverse(const std::array<uint8_t, 256>& box) {
    std::array<uint8_t, 256> inv{};
    for (int i = 0; i < 256; ++i)
        inv[box[i]] = static_cast<uint8_t>(i);
    return inv;
}

constexpr std::array<uint8_t, 256> kInvSbox = MakeInverse(kSbox);

// Doubles in the field: a bit pushed out at the top is folded back as 0x1B, so 0x40 gives 0x80 and
// 0x80 gives 0x1B.
uint8_t Times2(uint8_t x) {
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0));
}

uint8_t Mul(uint8_t x, uint8_t y) {
    uint8_t r = 0;
    // Adds up the doublings of x picked by the bits of y: Mul(0x80, 3) is 0x80 ^ 0x1B = 0x9B.
    while (y) {
        if (y & 1)
            r ^= x;
        x = Times2(x);
        y >>= 1;
    }
    return r;
}

Schedule ExpandKey(const Block& key) {
    Schedule w{};
    std::memcpy(w.data(), key.data(), 16);
    uint8_t rcon = 1;
    // A new four-byte word is the word 16 bytes back XORed with the previous word. At the start of
    // a round key, the previous word is first rotated by a byte, substituted and mixed with rcon.
    for (int i = 16; i < 176; i += 4) {
        uint8_t t[4] = {w[i - 4], w[i - 3], w[i - 2], w[i - 1]};
        if (i % 16 == 0) {
            // t[0] is overwritten on the next line but is still needed for t[3].
            const uint8_t first = t[0];
            t[0] = static_cast<uint8_t>(kSbox[t[1]] ^ rcon);
            t[1] = kSbox[t[2]];
            t[2] = kSbox[t[3]];
            t[3] = kSbox[first];
            // The ten values used are 1, 2, 4 and so on to 0x80, then 0x1B and 0x36, which is why
            // this is a field doubling and not a plain shift.
            rcon = Times2(rcon);
        }
        for (int k = 0; k < 4; ++k)
            w[i + k] = static_cast<uint8_t>(w[i - 16 + k] ^ t[k]);
    }
    return w;
}

// The state is kept column by column, as the bytes come: s[4*c + r].
void AddRoundKey(Block& s, const Schedule& w, int round) {
    for (int i = 0; i < 16; ++i)
        s[i] ^= w[16 * round + i];
}

void SubBytes(Block& s, const std::array<uint8_t, 256>& box) {
    for (uint8_t& b : s)
        b = box[b];
}

// Row r moves r places to the left (right when inverting).
void ShiftRows(Block& s, bool inverse) {
    // Reads come from a copy, since a row written in place would lose bytes still to be moved.
    Block t = s;
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // With r = 1, column 3 takes from column 0 going forward, and column 0 from column 3
            // going back; the + 4 keeps the remainder from being negative.
            const int from = inverse ? (c - r + 4) % 4 : (c + r) % 4;
            s[4 * c + r] = t[4 * from + r];
        }
}

void MixColumns(Block& s, bool inverse) {
    static constexpr uint8_t kForward[4] = {2, 3, 1, 1};
    static constexpr uint8_t kInverse[4] = {14, 11, 13, 9};
    const uint8_t* m = inverse ? kInverse : kForward;
    for (int c = 0; c < 4; ++c) {
        const uint8_t a[4] = {s[4 * c], s[4 * c + 1], s[4 * c + 2], s[4 * c + 3]};
        // m is the first row of the matrix and the index turns it right by r: row 1 going forward
        // uses 1, 2, 3, 1.
        for (int r = 0; r < 4; ++r)
            s[4 * c + r] = static_cast<uint8_t>(Mul(a[0], m[(4 - r) % 4]) ^ Mul(a[1], m[(5 - r) % 4]) ^
                                                Mul(a[2], m[(6 - r) % 4]) ^ Mul(a[3], m[(7 - r) % 4]));
    }
}

// The last round leaves out MixColumns, and Backward relies on that when it skips the step for
// round 0.
Block Forward(Block s, const Schedule& w) {
    AddRoundKey(s, w, 0);
    for (int round = 1; round <= 10; ++round) {
        SubBytes(s, kSbox);
        ShiftRows(s, false);
        if (round != 10)
            MixColumns(s, false);
        AddRoundKey(s, w, round);
    }
    return s;
}

// Undoes Forward from the last round key to the first. The round key must come off before
// MixColumns is inverted, because Forward added it after mixing.
Block Backward(Block s, const Schedule& w) {
    AddRoundKey(s, w, 10);
    for (int round = 9; round >= 0; --round) {
        ShiftRows(s, true);
        SubBytes(s, kInvSbox);
        AddRoundKey(s, w, round);
        if (round != 0)
            MixColumns(s, true);
    }
    return s;
}

}  // namespace

Block AesCbc::EncryptBlock(const Block& in, const Block& key) {
    return Forward(in, ExpandKey(key));
}

Block AesCbc::DecryptBlock(const Block& in, const Block& key) {
    return Backward(in, ExpandKey(key));
}

std::string AesCbc::Encrypt(std::string_view plain, const Block& key, const Block& iv) {
    const Schedule w = ExpandKey(key);
    // Between 1 and 16, so the padding can be recognised later: 5 bytes get eleven bytes of 11,
    // and an empty text becomes one block of sixteen 16s.
    const std::size_t pad = 16 - plain.size() % 16;
    std::string padded(plain);
    padded.append(pad, static_cast<char>(pad));
    std::string out(padded.size(), '\0');
    Block chain = iv;
    for (std::size_t at = 0; at < padded.size(); at += 16) {
        Block s;
        for (int i = 0; i < 16; ++i)
            s[i] = static_cast<uint8_t>(static_cast<uint8_t>(padded[at + i]) ^ chain[i]);
        chain = Forward(s, w);
        std::memcpy(out.data() + at, chain.data(), 16);
    }
    return out;
}

std::optional<std::string> AesCbc::Decrypt(std::string_view cipher, const Block& key, const Block& iv) {
    if (cipher.empty() || cipher.size() % 16 != 0)
        return std::nullopt;
    const Schedule w = ExpandKey(key);
    std::string out(cipher.size(), '\0');
    Block chain = iv;
    for (std::size_t at = 0; at < cipher.size(); at += 16) {
        Block c;
        std::memcpy(c.data(), cipher.data() + at, 16);
        const Block s = Backward(c, w);
        for (int i = 0; i < 16; ++i)
            out[at + i] = static_cast<char>(s[i] ^ chain[i]);
        // The next block is chained to the cipher block, not to the text just recovered.
        chain = c;
    }
    const auto pad = static_cast<uint8_t>(out.back());
    // The limit of 16 also keeps the subtraction below from going under zero, as out holds at
    // least 16 bytes here.
    if (pad == 0 || pad > 16)
        return std::nullopt;
    for (std::size_t i = out.size() - pad; i < out.size(); ++i)
        if (static_cast<uint8_t>(out[i]) != pad)
            return std::nullopt;
    out.resize(out.size() - pad);
    return out;
}
