// The map dialog's state messages: the input is a message as the map page posts it to the map
// dialog's web view holder, which keeps its members for the map state's fields; its first bytes
// also give the numbers of a map state whose own message is read back the same way.
//
// Besides the sanitizers, the target checks what the dialog and the page rely on: no member kept
// holds one of the five characters the reader acts on; what the reader kept, written again as a
// message and read again, is the same; and a map state's message reads back as the state's own
// fields, whatever its numbers.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "map/JsonHolder.h"
#include "map/MapStateRecord.h"
#include "map/WebView2Holder.h"
#include "platform/core/Text.h"
#include "support/FuzzTarget.h"

namespace {

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "MapStateJsonFuzz: %s\n", what);
        std::abort();
    }
}

constexpr char16_t kActingCharacters[] = u"{}\":,";

std::map<std::u16string, std::u16string> Values(const CJsonHolder& json)
{
    std::map<std::u16string, std::u16string> values;
    for (const auto& [key, entry] : json.Entries())
        values[key] = entry.value;
    return values;
}

// A map state with the numbers of the input's first bytes (zeros past its end).
MapStateRecord StateOf(const uint8_t* data, size_t size)
{
    double numbers[5] = {};
    int32_t counts[3] = {};
    uint8_t head[sizeof numbers + sizeof counts + 1] = {};
    std::memcpy(head, data, std::min(size, sizeof head));
    std::memcpy(numbers, head, sizeof numbers);
    std::memcpy(counts, head + sizeof numbers, sizeof counts);
    MapStateRecord state(counts[0]);
    state.map_x = numbers[0];
    state.map_y = numbers[1];
    state.map_direction = numbers[2];
    state.start_lat = numbers[3];
    state.start_lng = numbers[4];
    state.map_valid = counts[1];
    state.flag_draw = counts[2];
    state.map_status = static_cast<MapStatus>(head[sizeof head - 1] % (static_cast<int>(MapStatus::SetMark) + 1));
    return state;
}

void CheckStateReadsBack(const MapStateRecord& state)
{
    CWebView2Holder holder;
    holder.OnWebMessageReceived(state.StateMessage());
    for (const auto& [field, text] : state.Fields())
        Check(holder.StateText(field) == platform::ToUtf16(text), "a state field does not read back as sent");
    Check(holder.StateText("val_command") == u"update", "the state's command does not read back");
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    MapStateRecord running(1);
    running.map_x = 139.691706;
    running.map_y = 35.689487;
    running.map_direction = 270.5;
    running.start_lat = 35.6;
    running.start_lng = 139.7;
    running.map_status = MapStatus::Running;
    MapStateRecord ready;
    ready.SetReady();
    MapStateRecord stopped;
    stopped.SetStop();
    stopped.flag_draw = 0;
    const std::pair<const char*, const MapStateRecord*> seeds[] = {
        {"running", &running}, {"ready", &ready}, {"stopped", &stopped}};
    for (const auto& [name, state] : seeds) {
        const std::string message = state->StateMessage();
        if (!WriteSeed(directory, name, std::vector<uint8_t>(message.begin(), message.end())))
            return false;
    }
    // What the page sends back: its own members with spaces, a nested object and escapes.
    const std::string page = R"({ "map_status" : "setmark", "map_x":"139.5", "info":{"a":"b"}, "q":"a\"b" })";
    return WriteSeed(directory, "page", std::vector<uint8_t>(page.begin(), page.end()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string message(reinterpret_cast<const char*>(data), size);
    CWebView2Holder holder;
    holder.OnWebMessageReceived(message);
    const MapStateRecord state = StateOf(data, size);
    for (const auto& [field, text] : state.Fields())
        holder.StateText(field);

    CJsonHolder json;
    json.Parse(platform::ToUtf16(message));
    for (const auto& [key, entry] : json.Entries()) {
        Check(key.find_first_of(kActingCharacters) == std::u16string::npos,
              "a key holds a character the reader acts on");
        Check(entry.value.find_first_of(kActingCharacters) == std::u16string::npos,
              "a value holds a character the reader acts on");
    }
    // Written again as the state's writer writes: a comma after each member but the last.
    CJsonHolder written;
    size_t left = json.Entries().size();
    for (const auto& [key, entry] : json.Entries())
        written.Set(key, entry.value, --left > 0 ? u"," : u"");
    CJsonHolder again;
    again.Parse(written.ToJson());
    Check(Values(again) == Values(json), "the members kept do not read back from their own message");

    CheckStateReadsBack(state);
    return 0;
}
