#pragma once

#include <atomic>
#include <cstdint>

// A count that several threads count down together (the pictures still to be rebuilt in full,
// the frames a notice stays up). Each change is one atomic step, so two threads that count at
// once never take it below zero nor lose a new start.
class CountDown {
public:
    void Start(int32_t count) { m_left.store(count); }
    void Stop() { m_left.store(0); }
    // Counts one down unless it is already at zero; whether it counted.
    bool Step();
    bool Running() const { return m_left.load() > 0; }
    int32_t Left() const { return m_left.load(); }

private:
    std::atomic<int32_t> m_left{0};
};
