/*
 * Builds the RC5 key table and runs single blocks through it. Encryption and decryption must get
 * the same table and round count, as one undoes the other's steps in reverse. All sums wrap modulo
 * 2^32, which the unsigned words provide.
 */
#include "card/RC5Block.h"

#include <algorithm>

namespace rc5 {
namespace {

constexpr uint32_t kMagicP = 0xB7E15163;
constexpr uint32_t kMagicQ = 0x9E3779B9;

// Only the low five bits of the shift count. Zero is handled apart because shifting a 32-bit value
// by 32 is undefined.
uint32_t RotateLeft(uint32_t value, uint32_t shift)
{
    shift &= 31;
    return shift == 0 ? value : (value << shift) | (value >> (32 - shift));
}

uint32_t RotateRight(uint32_t value, uint32_t shift)
{
    shift &= 31;
    return shift == 0 ? value : (value >> shift) | (value << (32 - shift));
}

}  // namespace

std::vector<uint32_t> ExpandKey(const uint8_t* key, size_t keyLength, size_t keyWords, int rounds)
{
    std::vector<uint32_t> words(keyWords, 0);
    // Going from the last byte to the first leaves key[0] lowest in its word: 01 02 03 04 becomes
    // 0x04030201.
    for (size_t i = keyLength; i-- > 0;)
        words[i / 4] = (words[i / 4] << 8) + key[i];

    const size_t tableSize = 2 * (static_cast<size_t>(rounds) + 1);
    std::vector<uint32_t> table(tableSize);
    table[0] = kMagicP;
    for (size_t i = 1; i < tableSize; ++i)
        table[i] = table[i - 1] + kMagicQ;

    uint32_t a = 0;
    uint32_t b = 0;
    size_t i = 0;
    size_t j = 0;
    // The longer of the two arrays is passed over three times: 8 rounds give 18 table words, so up
    // to 18 key words take 54 steps.
    const size_t steps = 3 * std::max(tableSize, keyWords);
    for (size_t k = 0; k < steps; ++k) {
        a = table[i] = RotateLeft(table[i] + a + b, 3);
        b = words[j] = RotateLeft(words[j] + a + b, a + b);
        i = (i + 1) % tableSize;
        j = (j + 1) % keyWords;
    }
    return table;
}

void EncryptBlock(const std::vector<uint32_t>& table, int rounds, uint32_t& a, uint32_t& b)
{
    a += table[0];
    b += table[1];
    for (int i = 1; i <= rounds; ++i) {
        a = RotateLeft(a ^ b, b) + table[2 * i];
        b = RotateLeft(b ^ a, a) + table[2 * i + 1];
    }
}

void DecryptBlock(const std::vector<uint32_t>& table, int rounds, uint32_t& a, uint32_t& b)
{
    for (int i = rounds; i >= 1; --i) {
        // b goes first, because encryption changed it last, using the a that is still at hand
        // here.
        b = RotateRight(b - table[2 * i + 1], a) ^ a;
        a = RotateRight(a - table[2 * i], b) ^ b;
    }
    b -= table[1];
    a -= table[0];
}

}  // namespace rc5
