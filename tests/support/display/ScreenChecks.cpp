/*
 * Measures and searches screenshots pixel by pixel, so that tests can judge what was drawn.
 * Rectangles are first cut to the shot by Clip, and the loops then run over half-open ranges
 * inside it. The share functions divide a pixel count by the area, while the line functions reduce
 * each line to its commonest colour. Cut yields the patches that FindPatch can look for in another
 * shot.
 */
#include "ScreenChecks.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>

namespace gtktest {

namespace {

// In a shot 100 wide, 90..120 becomes 90..100. A rectangle wholly outside, such as 120..150,
// becomes 120..100, with right before left, so callers must treat a negative size as empty.
platform::Rect Clip(const platform::PixelBuffer& shot, const platform::Rect& rect)
{
    return platform::Rect{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, shot.width),
                          std::min(rect.bottom, shot.height)};
}

int Channel(uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFF);
}

bool Lit(uint32_t pixel, int level)
{
    return Channel(pixel, 16) > level || Channel(pixel, 8) > level || Channel(pixel, 0) > level;
}

// Sums the differences of the three colour channels and ignores the top byte: 0x102030 against
// 0x112233 gives 1 + 2 + 3 = 6.
int64_t Distance(uint32_t a, uint32_t b)
{
    return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
           std::abs(Channel(a, 0) - Channel(b, 0));
}

// The limit is tested between rows, so a hopeless place costs few rows. The sum returned is then
// incomplete but already above the limit, which is enough for FindPatch to reject it.
int64_t PatchDistance(const platform::PixelBuffer& shot, int left, int top, const platform::PixelBuffer& patch,
                      int64_t giveUpAbove)
{
    int64_t sum = 0;
    for (int y = 0; y < patch.height && sum <= giveUpAbove; ++y)
        for (int x = 0; x < patch.width; ++x)
            sum += Distance(shot.At(left + x, top + y), patch.At(x, y));
    return sum;
}

}  // namespace

double LitShare(const platform::PixelBuffer& shot, const platform::Rect& rect, int level)
{
    const platform::Rect area = Clip(shot, rect);
    // An empty area would otherwise lead to a division by zero.
    if (area.Width() <= 0 || area.Height() <= 0)
        return 0;
    int64_t lit = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            lit += Lit(shot.At(x, y), level) ? 1 : 0;
    return static_cast<double>(lit) / (static_cast<double>(area.Width()) * area.Height());
}

double ChangedShare(const platform::PixelBuffer& before, const platform::Rect& rectBefore,
                    const platform::PixelBuffer& after, const platform::Rect& rectAfter)
{
    const platform::Rect first = Clip(before, rectBefore);
    const platform::Rect second = Clip(after, rectAfter);
    // The two rectangles may lie at different places. Pixels are paired by their offset from each
    // clipped corner, over the size both have in common.
    const int width = std::min(first.Width(), second.Width());
    const int height = std::min(first.Height(), second.Height());
    if (width <= 0 || height <= 0)
        return 0;
    int64_t changed = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            changed += before.At(first.left + x, first.top + y) != after.At(second.left + x, second.top + y) ? 1 : 0;
    return static_cast<double>(changed) / (static_cast<double>(width) * height);
}

double InkShare(const platform::PixelBuffer& shot, const platform::Rect& rect)
{
    const platform::Rect area = Clip(shot, rect);
    if (area.Width() <= 0 || area.Height() <= 0)
        return 0;
    // No background colour need be given: the commonest one counts as background. With 90 of 100
    // pixels in one colour the result is 0.1, and a plain area gives 0.
    std::map<uint32_t, int64_t> counts;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ++counts[shot.At(x, y)];
    int64_t most = 0;
    for (const auto& entry : counts)
        most = std::max(most, entry.second);
    const double all = static_cast<double>(area.Width()) * area.Height();
    return (all - static_cast<double>(most)) / all;
}

// Only left and right are cut to the shot; y must already be a line of it. An empty range gives 0,
// the same value as black.
uint32_t MainColourOfLine(const platform::PixelBuffer& shot, int y, int left, int right)
{
    std::map<uint32_t, int> counts;
    for (int x = std::max(left, 0); x < std::min(right, shot.width); ++x)
        ++counts[shot.At(x, y)];
    uint32_t main = 0;
    int most = 0;
    // The map runs in ascending order and the comparison is strict, so on a tie the smallest
    // colour value wins.
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            main = colour;
        }
    return main;
}

std::vector<LineBand> BandsOfColour(const platform::PixelBuffer& shot, const platform::Rect& rect, uint32_t colour)
{
    const platform::Rect area = Clip(shot, rect);
    std::vector<LineBand> bands;
    for (int y = area.top; y < area.bottom; ++y) {
        if (MainColourOfLine(shot, y, area.left, area.right) != colour)
            continue;
        if (!bands.empty() && bands.back().bottom == y)
            bands.back().bottom = y + 1;
        else
            bands.push_back({y, y + 1});
    }
    return bands;
}

std::optional<platform::Point> FindPatch(const platform::PixelBuffer& shot, const platform::Rect& area,
                                         const platform::PixelBuffer& patch)
{
    const platform::Rect within = Clip(shot, area);
    if (patch.width <= 0 || patch.height <= 0 || patch.width > within.Width() || patch.height > within.Height())
        return std::nullopt;
    std::optional<platform::Point> best;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (int top = within.top; top + patch.height <= within.bottom; ++top)
        for (int left = within.left; left + patch.width <= within.right; ++left) {
            // The best distance so far is the limit. After an exact match at 0, other places are
            // dropped at the first row that differs.
            const int64_t distance = PatchDistance(shot, left, top, patch, bestDistance);
            // Equal places keep the first one found, the topmost and then the leftmost. There is
            // no threshold: a patch that fits gets a place even if nothing there resembles it.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = platform::Point{left, top};
            }
        }
    return best;
}

platform::PixelBuffer Cut(const platform::PixelBuffer& shot, const platform::Rect& rect)
{
    const platform::Rect area = Clip(shot, rect);
    // A rectangle outside the shot gives an empty buffer, which FindPatch answers with nothing.
    platform::PixelBuffer piece(std::max(area.Width(), 0), std::max(area.Height(), 0));
    for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width; ++x)
            piece.At(x, y) = shot.At(area.left + x, area.top + y);
    return piece;
}

}  // namespace gtktest
