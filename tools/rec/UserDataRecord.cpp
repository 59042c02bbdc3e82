/*
 * Builds and reads the fixed-place text record of one second. Writing, reading and the tag check
 * share the table kTags, so a tag added there reaches all three; its place must fit into
 * kUserDataRecordLength and overlap no other.
 */
#include "UserDataRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "recording/AviFormat.h"

namespace {

// The two letters lie at offset and the digit right behind them, at offset + 2.
struct TagPlace {
    size_t offset;
    const char* tag;
};

// Where the viewer looks for each event tag.
constexpr TagPlace kTags[] = {
    {32, "ML"}, {40, "PL"}, {44, "DH"}, {48, "DA"}, {52, "DB"}, {56, "EL"}, {60, "RO"}, {64, "SO"},
};

// Where each threshold's name is, its four characters follow.
constexpr size_t kThresholdPlaces[] = {3, 10, 17};

// Copies the text without its terminating zero and checks no bounds: offset plus length must stay
// inside the record.
void Put(std::vector<uint8_t>& record, size_t offset, const char* text)
{
    std::memcpy(record.data() + offset, text, std::strlen(text));
}

}  // namespace

std::vector<uint8_t> UserDataRecord(int second, const std::vector<MarkedEvent>& events,
                                    const UserDataSettings& settings)
{
    std::vector<uint8_t> record(kUserDataRecordLength, ' ');
    Put(record, 0, "WZU");
    if (settings.thresholdsWritten) {
        const char* const names[] = {"GX", "GY", "GZ"};
        for (size_t axis = 0; axis < settings.thresholds.size(); ++axis) {
            char threshold[8];
            std::snprintf(threshold, sizeof threshold, "%04d", settings.thresholds[axis]);
            Put(record, kThresholdPlaces[axis], names[axis]);
            // A threshold of 307 becomes "0307", so X reads "GX0307" from offset 3 to 8. Values
            // must stay within four characters, or they run into the space before the next name.
            Put(record, kThresholdPlaces[axis] + 2, threshold);
        }
    }
    Put(record, 24, settings.zFlipped ? "GP2" : "GP0");
    for (const TagPlace& place : kTags) {
        Put(record, place.offset, place.tag);
        bool happened = false;
        for (const MarkedEvent& event : events)
            happened = happened || (event.second == second && std::strcmp(event.tag, place.tag) == 0);
        record[place.offset + 2] = happened ? '1' : '0';
    }
    return record;
}

std::vector<uint8_t> UserDataBlock(const std::vector<uint8_t>& record)
{
    // The length field has 16 bits, so a record may hold at most 65,535 bytes.
    AviUserDataHeader header{kFccUSR1, static_cast<uint16_t>(record.size())};
    std::vector<uint8_t> block(sizeof(header) + record.size());
    std::memcpy(block.data(), &header, sizeof(header));
    std::memcpy(block.data() + sizeof(header), record.data(), record.size());
    return block;
}

std::vector<std::string> MarkedTags(const uint8_t* record, size_t length)
{
    std::vector<std::string> tags;
    for (const TagPlace& place : kTags) {
        // The length is tested first, so a short record yields just the tags that fit: "SO" at 64
        // needs 67 bytes.
        if (length >= place.offset + 3 && std::memcmp(record + place.offset, place.tag, 2) == 0 &&
            record[place.offset + 2] >= '1')
            tags.emplace_back(place.tag);
    }
    return tags;
}

bool IsUserDataTag(const std::string& tag)
{
    return std::any_of(std::begin(kTags), std::end(kTags), [&](const TagPlace& place) { return tag == place.tag; });
}
