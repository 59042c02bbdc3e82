/*
 * Counts down by compare-and-swap; a failed exchange reloads left, which is checked against zero
 * again.
 */
#include "base/CountDown.h"

bool CountDown::Step()
{
    int32_t left = m_left.load();
    while (left > 0)
        if (m_left.compare_exchange_weak(left, left - 1))
            return true;
    return false;
}
