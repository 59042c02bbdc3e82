/*
 * Turns the notes of a repair run into text, one line for each note. PrintRepairNotes looks up the
 * recording's name and then picks the outcome in a fixed order: kept, refused, not needed. The
 * line for a repaired recording is put together by KeptLine from small helpers that group digits,
 * choose singular or plural and word the sound and the losses.
 */
#include "RepairReport.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "RecordListing.h"
#include "platform/core/Text.h"

namespace {

// From here on seconds are told with one decimal.
constexpr double kOneDecimalFrom = 10.0;

// With no default case, a compiler can warn about a refusal that has no text here; a value without
// a case gives an empty reason.
const char* RefusalText(WzRepairRefusal why)
{
    switch (why) {
    case WzRepairRefusal::NoFrameRate: return "its header gives no frame rate";
    case WzRepairRefusal::MovieOutsideFile:
        return "its header places its movie data or its index beyond the file or onto its recorder data blocks";
    case WzRepairRefusal::ShortOfIndex:
        return "its movie data reach less far than its own index, and a new index would lose frames or sound "
               "that play now";
    case WzRepairRefusal::Unreadable: return "the library's reader does not open it whole even with a new index";
    case WzRepairRefusal::NoWholeFrame: return "it holds no whole frame";
    case WzRepairRefusal::ChunksPastIndex:
        return "its own frames run on past the place its header gives the index, and a new index would overwrite "
               "them";
    }
    return "";
}

// Falls back to the index as a number when it lies past the list or the record has no path, so the
// line still names something.
std::string RecordingName(const std::vector<WZFileInfo>& records, size_t index)
{
    const WZFileInfo* record = index < records.size() ? &records[index] : nullptr;
    return record && record->path ? CardFileName(platform::ToUtf8(record->path)) : std::to_string(index);
}

// 2878 as "2,878".
std::string WithThousands(uint64_t value)
{
    // Commas go in from the right, so an insertion never shifts the places still to come:
    // "1234567" gets one at 4, then one at 1, giving "1,234,567". Three digits or fewer get none.
    std::string digits = std::to_string(value);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

// Seconds as the user reads them: two decimals under 10 s, one from there on.
std::string SecondsText(double seconds)
{
    // The format is chosen before rounding, so 9.996 still takes two decimals and reads "10.00 s".
    char text[32];
    std::snprintf(text, sizeof(text), seconds < kOneDecimalFrom ? "%.2f s" : "%.1f s", seconds);
    return text;
}

std::string Counted(uint64_t count, const char* one, const char* many)
{
    return WithThousands(count) + " " + (count == 1 ? one : many);
}

std::string SoundText(uint32_t seconds)
{
    return seconds == 0 ? "no sound" : WithThousands(seconds) + " s of sound";
}

// "costing 1 frame and 1 s of sound": what the unreadable sectors took.
std::string CostText(const WzRepairKept& kept)
{
    // Settled first, so that the text below cannot end at a bare "costing ".
    if (kept.lostFrames == 0 && kept.lostSoundSeconds == 0)
        return "costing no frame or sound";
    std::string cost = "costing ";
    if (kept.lostFrames != 0)
        cost += Counted(kept.lostFrames, "frame", "frames");
    if (kept.lostFrames != 0 && kept.lostSoundSeconds != 0)
        cost += " and ";
    if (kept.lostSoundSeconds != 0)
        cost += SoundText(kept.lostSoundSeconds);
    return cost;
}

// One line for a recording the repair changed: what its new index keeps, what unreadable sectors
// cost it where there were any, and the sectors behind its own chunks that were not added.
std::string KeptLine(const std::string& name, const WzRepairKept& kept)
{
    std::string line = name + ": repaired, keeping " + Counted(kept.frames, "frame", "frames") + " (" +
                       SecondsText(kept.seconds) + ") and " + SoundText(kept.soundSeconds);
    // Losses are told only together with crossed sectors; with none crossed, the lost counts are
    // not printed.
    if (kept.unreadableSectors != 0)
        line += "; " + Counted(kept.unreadableSectors, "unreadable sector was", "unreadable sectors were") +
                " crossed, " + CostText(kept);
    if (kept.sectorsBehind != 0)
        line += "; " + Counted(kept.sectorsBehind, "sector", "sectors") + " behind byte " +
                std::to_string(kept.chainEnd) +
                (kept.sectorsBehind == 1 ? " was not added: it is not this recording's chunk"
                                         : " were not added: they are not this recording's chunks");
    return line;
}

}  // namespace

void PrintRepairNotes(const std::vector<WZFileInfo>& records, const std::vector<RepairNote>& notes)
{
    for (const RepairNote& note : notes) {
        const std::string name = RecordingName(records, note.index);
        // `unneeded` has a default value and so says nothing by itself; it counts only when both
        // `kept` and `refused` are empty.
        if (note.kept)
            std::printf("%s\n", KeptLine(name, *note.kept).c_str());
        else if (note.refused)
            std::fprintf(stderr, "ondra-card: %s was not repaired, and was left as it was: %s\n", name.c_str(),
                         RefusalText(*note.refused));
        else if (note.unneeded == WzRepairNotNeeded::NothingToWrite)
            std::printf("%s was left as it was: its rebuilt index is the one it already has, so nothing needed "
                        "writing\n",
                        name.c_str());
        else
            std::printf("%s needed no repair: its index is whole, and it was left as it was\n", name.c_str());
    }
}
