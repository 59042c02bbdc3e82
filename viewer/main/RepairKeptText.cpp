/*
 * Builds the repair message by filling translated patterns with already formatted text. The base
 * sentence comes first, and the damage and leftover sentences are appended when their sector
 * counts are not zero. Values are matched to conversions by position, so a translation must keep
 * their order.
 */
#include "main/RepairKeptText.h"
#include "main/MainStringIds.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

// From here on seconds are told with one decimal, below it with two.
constexpr double kOneDecimalFrom = 10.0;

// The pattern with its conversions ("%s", "%d") replaced by the values in turn.
std::u16string Fill(std::u16string pattern, std::initializer_list<std::u16string> values)
{
    size_t from = 0;
    for (const std::u16string& value : values) {
        const size_t text = pattern.find(u"%s", from);
        const size_t number = pattern.find(u"%d", from);
        // npos is the largest size_t, so min picks whichever conversion comes first, and yields
        // npos when neither is left; surplus values are then dropped.
        const size_t at = std::min(text, number);
        if (at == std::u16string::npos)
            break;
        pattern.replace(at, 2, value);
        // The search resumes behind the inserted value, so a "%s" inside a recording's name is not
        // taken for a conversion.
        from = at + value.size();
    }
    return pattern;
}

std::u16string Number(uint64_t value)
{
    return platform::ToUtf16(std::to_string(value));
}

std::u16string Seconds(double seconds, const std::u16string& separator)
{
    char text[32];
    // 9.5 is told as 9.50 and 12.34 as 12.3; the point is then exchanged for the language's
    // separator.
    std::snprintf(text, sizeof(text), seconds < kOneDecimalFrom ? "%.2f" : "%.1f", seconds);
    std::u16string shown = platform::ToUtf16(text);
    const size_t point = shown.find(u'.');
    if (point != std::u16string::npos)
        shown.replace(point, 1, separator);
    return shown;
}

}  // namespace

std::u16string RepairKeptLine(const std::function<std::u16string(uint32_t id)>& strings, const std::u16string& name,
                              const WzRepairKept& kept)
{
    std::u16string line =
        Fill(strings(MainString::kRepairKept),
             {name, Number(kept.frames), Seconds(kept.seconds, strings(MainString::kDecimalSeparator)),
              Number(kept.soundSeconds)});
    if (kept.unreadableSectors != 0)
        line += u" " + Fill(strings(MainString::kRepairKeptDamage),
                            {Number(kept.unreadableSectors), Number(kept.lostFrames), Number(kept.lostSoundSeconds)});
    if (kept.sectorsBehind != 0)
        line +=
            u" " + Fill(strings(MainString::kRepairKeptBehind), {Number(kept.chainEnd), Number(kept.sectorsBehind)});
    return line;
}
