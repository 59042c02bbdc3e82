#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// RC5 with 32-bit words as published: the key schedule from key bytes and a key word count,
// and the transformation of one block of two words. The word count is a parameter because
// this system's key preparation gives some keys one word more than the published ceil(b / 4).
namespace rc5 {

// The expanded key table S of 2 x (rounds + 1) words. keyWords must be at least 1 and hold
// all keyLength bytes (4 x keyWords >= keyLength); the words past the key bytes are zero.
std::vector<uint32_t> ExpandKey(const uint8_t* key, size_t keyLength, size_t keyWords, int rounds);

void EncryptBlock(const std::vector<uint32_t>& table, int rounds, uint32_t& a, uint32_t& b);
void DecryptBlock(const std::vector<uint32_t>& table, int rounds, uint32_t& a, uint32_t& b);

}  // namespace rc5
