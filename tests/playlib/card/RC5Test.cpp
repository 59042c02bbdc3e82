/*
 * Checks the RC5 cipher on two levels: the block core against published vectors, and the RC5 class
 * against stored ciphertext and against that same core. CoreEncrypt takes ready key bytes, a word
 * count and a round count, while Encipher goes through SetKey and so includes the class's own key
 * preparation. Comparing the two pins down how a password becomes a key. The remaining tests cover
 * partial blocks, Reset, refused passwords, long passwords and the factory.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "card/RC5.h"
#include "card/RC5Block.h"

namespace {

using Block = std::array<uint8_t, 8>;

// Needs at least 16 hex digits, as eight pairs are read without looking at the length.
Block FromHex(const char* hex)
{
    Block block{};
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
    return block;
}

// Takes digits in pairs; a single digit left at the end is ignored.
std::vector<uint8_t> BytesFromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Reads four bytes with the lowest first: 21 A5 DB EE becomes 0xEEDBA521. CoreEncrypt writes its
// halves back in the same order.
uint32_t Word(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// One block through the published core, for comparing this system's key preparation with it.
Block CoreEncrypt(const std::vector<uint8_t>& key, size_t keyWords, int rounds, const Block& plain)
{
    const std::vector<uint32_t> table = rc5::ExpandKey(key.data(), key.size(), keyWords, rounds);
    uint32_t a = Word(plain.data());
    uint32_t b = Word(plain.data() + 4);
    rc5::EncryptBlock(table, rounds, a, b);
    Block out{};
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(a >> (8 * i));
        out[4 + i] = static_cast<uint8_t>(b >> (8 * i));
    }
    return out;
}

// Uses a fresh cipher for each call, so no key carries over. The checks are EXPECT because ASSERT
// can only be used in functions returning void.
Block Encipher(const char* password, const Block& plain)
{
    RC5 cipher;
    EXPECT_TRUE(cipher.SetKey(password));
    Block out{};
    EXPECT_EQ(cipher.Encrypt(plain.data(), 8, out.data()), 8);
    return out;
}

const Block kAviList = {'A', 'V', 'I', ' ', 'L', 'I', 'S', 'T'};

}  // namespace

TEST(RC5Core, PublishedVectorsOf32BitWordsTwelveRoundsSixteenByteKeys)
{
    // The 16-byte keys make 4 key words, with 12 rounds; the RC5 class is compared with the core
    // at 8 rounds further down. Each case enciphers the ciphertext of the one before.
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"00000000000000000000000000000000", "0000000000000000", "21A5DBEE154B8F6D"},
        {"915F4619BE41B2516355A50110A9CE91", "21A5DBEE154B8F6D", "F7C013AC5B2B8952"},
        {"783348E75AEB0F2FD7B169BB8DC16787", "F7C013AC5B2B8952", "2F42B3B70369FC92"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> key = BytesFromHex(c.key);
        EXPECT_EQ(CoreEncrypt(key, 4, 12, FromHex(c.plain)), FromHex(c.cipher)) << c.key;

        const std::vector<uint32_t> table = rc5::ExpandKey(key.data(), key.size(), 4, 12);
        const Block enciphered = FromHex(c.cipher);
        uint32_t a = Word(enciphered.data());
        uint32_t b = Word(enciphered.data() + 4);
        rc5::DecryptBlock(table, 12, a, b);
        const Block plain = FromHex(c.plain);
        EXPECT_EQ(a, Word(plain.data()));
        EXPECT_EQ(b, Word(plain.data() + 4));
    }
}

// Protected files were enciphered with these keys; the answers were worked out apart from
// this code, from the key preparation as the files need it.
TEST(RC5, PasswordsGiveTheStoredFormatsCiphertext)
{
    // The password "x" is the shortest that keys: with its first character left out, only the
    // terminator remains as a key byte.
    const struct {
        const char* password;
        const char* cipher;
    } cases[] = {
        {"secret", "339dd18ca90efad8"},
        {"abcd", "2066efc239a6d499"},
        {"x", "1baa88eac7560000"},
        {"0123456789abcdef0123456789abcdef", "c3e0b5734caa08a0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encipher(c.password, kAviList), FromHex(c.cipher)) << c.password;
        RC5 cipher;
        cipher.SetKey(c.password);
        Block plain = FromHex(c.cipher);
        EXPECT_EQ(cipher.Decrypt(plain.data(), 8, plain.data()), 8);
        EXPECT_EQ(plain, kAviList) << c.password;
    }
}

TEST(RC5, KeyBytesStartAtTheSecondCharacterAndEndWithTheTerminator)
{
    // The first character never reaches the key, so X and Y give the same ciphertext, whereas a
    // change in the last character shows.
    EXPECT_EQ(Encipher("Xsecret", kAviList), Encipher("Ysecret", kAviList));
    EXPECT_NE(Encipher("secretX", kAviList), Encipher("secretY", kAviList));

    // Four characters: key bytes "bcd\0" in two key words, one more than the published count.
    const std::vector<uint8_t> abcdKey = {'b', 'c', 'd', 0};
    // The word count takes part in the key mixing, so the same four bytes give different
    // ciphertext with one word and with two. Stored files depend on the count of two.
    EXPECT_EQ(Encipher("abcd", kAviList), CoreEncrypt(abcdKey, 2, 8, kAviList));
    EXPECT_NE(Encipher("abcd", kAviList), CoreEncrypt(abcdKey, 1, 8, kAviList));
    // Five characters: two words, as published.
    const std::vector<uint8_t> abcdeKey = {'b', 'c', 'd', 'e', 0};
    EXPECT_EQ(Encipher("abcde", kAviList), CoreEncrypt(abcdeKey, 2, 8, kAviList));
    // Thirty-two characters: exactly eight words.
    const std::string longText = "0123456789abcdef0123456789abcdef";
    // Leaving out the first character gives 31 bytes, and the terminator makes 32, which is eight
    // words of four.
    std::vector<uint8_t> longKey(longText.begin() + 1, longText.end());
    longKey.push_back(0);
    EXPECT_EQ(Encipher(longText.c_str(), kAviList), CoreEncrypt(longKey, 8, 8, kAviList));
}

TEST(RC5, WholeBlocksOnlyInPlaceAndAfterReset)
{
    RC5 cipher;
    ASSERT_TRUE(cipher.SetKey("secret"));

    // Seven bytes hold no whole block: both directions answer 0 and leave the output untouched.
    uint8_t seven[8] = {1, 2, 3, 4, 5, 6, 7, 0xEE};
    uint8_t out[8] = {};
    EXPECT_EQ(cipher.Decrypt(seven, 7, out), 0);
    EXPECT_EQ(cipher.Encrypt(seven, 7, out), 0);
    EXPECT_EQ(std::memcmp(out, "\0\0\0\0\0\0\0\0", 8), 0);

    // Two blocks and a 3-byte tail, in place: the tail stays, the blocks are codebook order.
    uint8_t data[19];
    for (int i = 0; i < 19; ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    uint8_t original[19];
    std::memcpy(original, data, sizeof data);
    // The return value counts the bytes processed: 19 / 8 gives 2 blocks, so 16.
    EXPECT_EQ(cipher.Encrypt(data, 19, data), 16);
    EXPECT_EQ(std::memcmp(data + 16, original + 16, 3), 0);
    Block second{};
    Block secondPlain{};
    std::memcpy(secondPlain.data(), original + 8, 8);
    std::memcpy(second.data(), data + 8, 8);
    // The second block enciphered alone gives the same bytes as in the run, so nothing is chained
    // from the first.
    EXPECT_EQ(second, Encipher("secret", secondPlain));

    // Reset keeps the key text and the cipher goes on working with that key. The tail was never
    // changed, so the whole 19 bytes can be compared afterwards.
    cipher.Reset();
    EXPECT_EQ(cipher.KeyText(), "secret");
    EXPECT_EQ(cipher.Decrypt(data, 19, data), 16);
    EXPECT_EQ(std::memcmp(data, original, sizeof data), 0);
}

TEST(RC5, PasswordsThatCannotKeyLeaveNoStaleKeyAndNeverCrash)
{
    RC5 cipher;
    Block block = kAviList;
    EXPECT_EQ(cipher.Encrypt(block.data(), 8, block.data()), 0) << "no key yet";
    // Reset without a password must not produce a usable key.
    cipher.Reset();
    EXPECT_EQ(cipher.Encrypt(block.data(), 8, block.data()), 0);

    ASSERT_TRUE(cipher.SetKey("secret"));
    EXPECT_FALSE(cipher.SetKey(nullptr));
    EXPECT_EQ(cipher.Encrypt(block.data(), 8, block.data()), 8) << "a null text keeps the key";

    EXPECT_FALSE(cipher.SetKey(""));
    // The call just before enciphered the block in place, so it is set back; the last check then
    // shows that refused calls left it alone.
    block = kAviList;
    EXPECT_EQ(cipher.Encrypt(block.data(), 8, block.data()), 0) << "an empty password drops the old key";
    // A Reset after the empty password must not bring "secret" back.
    cipher.Reset();
    EXPECT_EQ(cipher.Decrypt(block.data(), 8, block.data()), 0);
    EXPECT_EQ(block, kAviList);
}

TEST(RC5, LongPasswordsKeyFromTheirWholeText)
{
    for (size_t length : {127u, 128u, 200u, 1000u}) {
        std::string a(length, 'p');
        std::string b = a;
        // The two texts differ in their last character only, so a key made from a shortened text
        // would give equal ciphertext and fail below.
        b[length - 1] = 'q';
        RC5 cipher;
        ASSERT_TRUE(cipher.SetKey(a.c_str())) << length;
        EXPECT_EQ(cipher.KeyText(), a);
        Block block = kAviList;
        EXPECT_EQ(cipher.Encrypt(block.data(), 8, block.data()), 8);
        EXPECT_NE(block, Encipher(b.c_str(), kAviList)) << "the last character counts at " << length;
        cipher.Reset();
        EXPECT_EQ(cipher.Decrypt(block.data(), 8, block.data()), 8);
        EXPECT_EQ(block, kAviList);
    }
}

// Mode numbers on either side of 1 give a null pointer, which callers have to check for.
TEST(RC5, FactoryMakesRC5ForModeOneOnly)
{
    const auto cipher = MakeCipher(1);
    ASSERT_NE(cipher, nullptr);
    EXPECT_EQ(cipher->Kind(), 1);
    EXPECT_EQ(MakeCipher(0), nullptr);
    EXPECT_EQ(MakeCipher(2), nullptr);
}
