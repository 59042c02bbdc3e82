// The map page's calls into the viewer, as a hostile page could make them: any method name with
// any text for its JSON arguments, through the map's host object to the viewer's own answers
// (MapPageCalls) over a main window of four recordings in two groups with GPS tracks.
//
// Input: byte 0 picks the main window's current recording (bits 0 to 2), whether the map server
// answers (bit 3) and whether event points can be reached (bit 4); then calls, each a method name
// and its arguments, every name and argument text ended by a 0 byte (the last may run to the end).
//
// Besides the sanitizers, the target checks what the page relies on: every answer is one JSON
// value; a page function is called back only when handed over, once, with the id it was handed
// under; the map state sent to the page is a flat JSON object.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "map/HostWebViewObject.h"
#include "map/JsonArgs.h"
#include "map/JsonHolder.h"
#include "map/MapPageCalls.h"
#include "platform/core/Text.h"
#include "support/FuzzTarget.h"
#include "tests/viewer/map/FakeMapHost.h"

namespace {

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "MapHostCallFuzz: %s\n", what);
        std::abort();
    }
}

constexpr uint8_t kCurrentMask = 0x07;
constexpr uint8_t kConnectedBit = 0x08;
constexpr uint8_t kReachedBit = 0x10;

// Two groups: a recording of 600 frames alone, then three of 1800 with fixes and gaps.
void LayRecordings(FakeMapHost& host)
{
    host.AddRecording(3, 600, {Sample(0, 35.0, 139.0), Sample(300, 35.01, 139.01, 0)}, 10);
    host.AddRecording(4, 1800, {Sample(0, 35.1, 139.1), Sample(30, 35.2, 139.2), Sample(900, 35.3, 139.3)});
    host.AddRecording(4, 1800, {});
    host.AddRecording(4, 1800, {Sample(60, 35.4, 139.4), Sample(-5, 91.0, 181.0), Sample(1799, 35.5, 139.5)}, 5);
}

struct Call {
    std::string method;
    std::string args;
};

// The next text ended by a 0 byte, or the rest of the input.
std::string NextText(const uint8_t*& at, const uint8_t* end)
{
    const uint8_t* start = at;
    while (at < end && *at != 0)
        ++at;
    std::string text(start, at);
    if (at < end)
        ++at;
    return text;
}

std::vector<Call> CallsOf(const uint8_t* at, const uint8_t* end)
{
    std::vector<Call> calls;
    while (at < end) {
        Call call;
        call.method = NextText(at, end);
        call.args = NextText(at, end);
        calls.push_back(std::move(call));
    }
    return calls;
}

std::vector<uint8_t> Serialize(uint8_t setup, const std::vector<Call>& calls)
{
    std::vector<uint8_t> bytes = {setup};
    for (const Call& call : calls) {
        bytes.insert(bytes.end(), call.method.begin(), call.method.end());
        bytes.push_back(0);
        bytes.insert(bytes.end(), call.args.begin(), call.args.end());
        bytes.push_back(0);
    }
    return bytes;
}

bool IsOneJsonValue(const std::string& answer)
{
    const std::optional<std::vector<JsonArg>> wrapped = ParseJsonArgs("[" + answer + "]");
    return wrapped && wrapped->size() == 1;
}

// The callback ids the call's arguments hand over, as the page's shim wraps its functions.
std::vector<int64_t> HandedCallbacks(const std::string& args)
{
    std::vector<int64_t> ids;
    if (const std::optional<std::vector<JsonArg>> parsed = ParseJsonArgs(args)) {
        for (const JsonArg& arg : *parsed) {
            if (const auto* callback = std::get_if<JsonCallback>(&arg))
                ids.push_back(callback->id);
        }
    }
    return ids;
}

void CheckPostedStates(const std::vector<std::string>& posted)
{
    for (const std::string& message : posted) {
        Check(message.size() >= 2 && message.front() == '{' && message.back() == '}',
              "a state sent to the page is not an object");
        CJsonHolder json;
        json.Parse(platform::ToUtf16(message));
        Check(json.Value(u"val_command") == u"update", "a state sent to the page lacks its command");
    }
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    // The calls the map page makes as it loads, plays a group and is clicked.
    const std::vector<Call> load = {
        {"JS2C_OnInitConnect", "[]"},   {"JS2C_ConnectTest", "[]"}, {"JS2C_GetMapURL", "[]"}, {"JS2C_OnInitHtml", "[]"},
        {"JS2C_GetRcString", "[6001]"}, {"JS2C_IsShow", "[]"},      {"JS2C_SetSend", "[]"}};
    const std::vector<Call> play = {
        {"JS2C_GetGPSData", "[1]"},   {"JS2C_GetGPSData", "[0]"},      {"JS2C_GetGridData", "[\"3\"]"},
        {"JS2C_GetGridData", "[4]"},  {"JS2C_IsData", "[]"},           {"JS2C_GetDataList", "[]"},
        {"JS2C_GetData", "[]"},       {"JS2C_GetJpgNum", "[]"},        {"JS2C_GetRelJpgNum", "[]"},
        {"JS2C_GetrecMidindx", "[]"}, {"JS2C_OnInvalidPos", "[true]"}, {"JS2C_SetSend", "[]"}};
    const std::vector<Call> click = {
        {"JS2C_GetMarkName", "[7]"},    {"JS2C_OnClickCrashPoint", "[2, 1, 120, 1, 35.2, 139.2, 40.5, 90]"},
        {"DebugView", "[\"clicked\"]"}, {"JS2C_OnTest", "[\"x\"]"},
        {"TestMethod", "[\"a\", 2]"},   {"CallCallbackAsynchronously", "[{\"ondraCallback\":5}]"},
        {"JS2C_Unknown", "[1,2"},
    };
    // The numbers at their negative extremes, as texts and as numbers, where the page hands the
    // viewer recording numbers, rows, frames and positions.
    const std::vector<Call> extremes = {
        {"JS2C_GetGridData", "[\"-2147483648\"]"},
        {"JS2C_GetGridData", "[-2147483648]"},
        {"JS2C_GetGridData", "[\"-2147483649\"]"},
        {"JS2C_GetGPSData", "[-2147483648]"},
        {"JS2C_GetMarkName", "[-2147483648]"},
        {"JS2C_GetRcString", "[-2147483648]"},
        {"JS2C_OnInvalidPos", "[-2147483648]"},
        {"JS2C_OnClickCrashPoint",
         "[-2147483648, -2147483648, -2147483648, -2147483648, -1e308, -1e308, -1e308, -1e308]"},
        {"JS2C_OnClickCrashPoint", "[4, -2147483648, -2147483648, 1, -90, -180, -1, -1]"},
        {"TestMethod", "[\"a\", -2147483648]"},
        {"JS2C_GetJpgNum", "[]"},
        {"JS2C_GetrecMidindx", "[]"},
        {"JS2C_SetSend", "[]"},
    };
    return WriteSeed(directory, "load", Serialize(kConnectedBit | 2, load)) &&
           WriteSeed(directory, "play", Serialize(kConnectedBit | 3, play)) &&
           WriteSeed(directory, "click", Serialize(kConnectedBit | kReachedBit | 4, click)) &&
           WriteSeed(directory, "extremes", Serialize(kConnectedBit | kReachedBit | 3, extremes));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FakeMapHost host;
    LayRecordings(host);
    host.current = data[0] & kCurrentMask;
    host.connected = (data[0] & kConnectedBit) != 0;
    host.crashPointReached = (data[0] & kReachedBit) != 0;
    MapPageCalls calls(host, 1);
    HostWebViewObject object;
    object.SetTarget(&calls);
    std::vector<int64_t> calledBack;
    object.SetCallbackRunner([&calledBack](int64_t id) { calledBack.push_back(id); });

    for (const Call& call : CallsOf(data + 1, data + size)) {
        const size_t before = calledBack.size();
        const std::string answer = object.Call(call.method, call.args);
        Check(IsOneJsonValue(answer), "an answer is not one JSON value");
        const std::vector<int64_t> made(calledBack.begin() + static_cast<std::ptrdiff_t>(before), calledBack.end());
        if (made.empty())
            continue;
        Check(call.method == "CallCallbackAsynchronously", "a page function was called back by another method");
        Check(made.size() == 1 && HandedCallbacks(call.args) == made, "not the page function handed over");
    }
    CheckPostedStates(host.posted);
    return 0;
}
