#pragma once

#include <cstddef>
#include <memory>

// The large buffers that written files go out through. One buffer given back is kept for the
// next file: a backup writes one file after another, and a buffer made afresh for each would
// have every one of its pages faulted in again.
namespace WriteBufferStore {

constexpr size_t kBufferBytes = 1 << 20;

// A buffer of kBufferBytes, left unfilled: the one kept when there is one, else a new one.
std::unique_ptr<char[]> Take();
// Keeps the buffer for the next Take when none is kept; frees it otherwise.
void GiveBack(std::unique_ptr<char[]> buffer);

}  // namespace WriteBufferStore
