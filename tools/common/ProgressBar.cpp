/*
 * Draws a text bar that both the library's callback and Step feed through DrawPercent. The last
 * percentage drawn is kept in the bar, so repeated values print nothing.
 */
#include "ProgressBar.h"

#include <cstdio>

#include "platform/core/ErrorLine.h"

namespace {

constexpr int kWidth = 40;
// Room for the label, the bar and the percentage.
constexpr size_t kLineSize = 160;

void DrawPercent(ProgressBar& bar, int percent)
{
    const int clamped = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    // The initial -1 lies outside the clamped range, so a first 0% is still drawn.
    if (clamped == bar.last)
        return;
    bar.last = clamped;
    // Division rounds down: 37% fills 14 of 40 cells, and spaces pad the other 26.
    const int filled = clamped * kWidth / 100;
    char text[kLineSize];
    std::snprintf(text, sizeof(text), "\r%s [%.*s%*s] %3d%%", bar.label, filled,
                  "########################################", kWidth - filled, "", clamped);
    platform::PrintOpenLine(text);
    if (clamped == 100)
        platform::EndOpenLine();
}

}  // namespace

void DrawProgress(uintptr_t user, int32_t percent)
{
    DrawPercent(*reinterpret_cast<ProgressBar*>(user), percent);
}

void ProgressBar::Step()
{
    ++steps;
    if (total <= 0)
        return;
    // The last step shows 99% until the job says it is done.
    const int percent = steps * 100 / total;
    // With 3 steps of 3 the result is 100, shown as 99.
    DrawPercent(*this, percent >= 100 ? 99 : percent);
}

void ProgressBar::Finish(bool complete)
{
    if (complete && total > 0)
        DrawPercent(*this, 100);
    platform::EndOpenLine();
}
