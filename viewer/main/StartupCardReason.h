#pragma once

#include <cstdint>

// Why a card found at start-up is not opened, from the library's two answers about it: the
// password check with the empty password and the card reader's opening. The string id of the
// reason, or 0 when there is nothing to tell (the card opens, or it only wants its password,
// which the Open command asks for).
uint32_t StartupCardReason(int32_t passwordCheck, int32_t openResult);

// The string id naming the damaged part of a card the reader refused with openResult; 0 for a
// result that is no damage.
uint32_t DamagedCardMessage(int32_t openResult);
