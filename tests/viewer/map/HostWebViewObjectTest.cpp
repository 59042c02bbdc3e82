/*
 * Calls HostWebViewObject by method name with a JSON array of arguments and compares the JSON text
 * that comes back. A recording target stands behind the object, so a case can check the answer and
 * also whether the call arrived with its arguments converted. A call that can be made answers with
 * its result, or with null where there is no result or no target; a call that cannot be made
 * answers with an error object. Each table case builds a new target and a new host, so no record
 * carries over from one case to the next.
 */
#include "map/HostWebViewObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A target that answers fixed values and writes down each call with its arguments.
class RecordingTarget final : public IHostWebViewFuncs {
public:
    // Kept in call order. Getters that answer without calling Log leave it untouched, and the
    // tables expect an empty list for them.
    std::vector<std::string> calls;

    // The comma operator runs Log first and then yields true, so a single return statement does
    // both.
    bool JS2C_ConnectTest() override { return Log("ConnectTest"), true; }
    void JS2C_OnInitHtml() override { Log("OnInitHtml"); }
    PageArray JS2C_GetGPSData(int isFormer) override
    {
        Log("GetGPSData " + std::to_string(isFormer));
        // Doubles and unsigned values are mixed to show that each keeps its form in one array:
        // 35.5 has its fraction, while 1800u is written as 1800.
        return std::vector<PageValue>{35.5, -139.25, 1800u, 2u};
    }
    PageArray JS2C_GetGridData(const std::u16string& recording) override
    {
        // Copying the range cuts each UTF-16 unit to one char, which keeps ASCII text only. The
        // recordings named in the tables are digits.
        Log("GetGridData " + std::string(recording.begin(), recording.end()));
        // An absent array reaches the page as null, which is not the same answer as an empty
        // array.
        return std::nullopt;
    }
    std::u16string JS2C_GetMarkName(int index) override { return Log("GetMarkName " + std::to_string(index)), u"m"; }
    std::u16string JS2C_GetRcString(int id) override { return Log("GetRcString " + std::to_string(id)), u"r"; }
    std::u16string JS2C_GetRelJpgNum() override { return u"-1"; }
    void DebugView(const std::u16string&) override { Log("DebugView"); }
    void JS2C_OnClickCrashPoint(int file, int grid, int pos, int valid, double lat, double lng, double speed,
                                double direction) override
    {
        // std::to_string writes a double with six decimals, so the table expects -33.9 as
        // -33.900000 while the four int arguments stay plain.
        Log("OnClickCrashPoint " + std::to_string(file) + " " + std::to_string(grid) + " " + std::to_string(pos) + " " +
            std::to_string(valid) + " " + std::to_string(lat) + " " + std::to_string(lng) + " " +
            std::to_string(speed) + " " + std::to_string(direction));
    }
    // The quotes inside the text make the table row prove escaping: each must come back as a
    // backslash and a quote.
    std::u16string JS2C_GetMapURL() override { return u"ondra://map/x?a=1&b=\"q\""; }
    void JS2C_SetSend() override { Log("SetSend"); }
    std::u16string JS2C_GetData() override { return u"こんにちは！"; }
    PageArray JS2C_GetDataList() override { return std::vector<PageValue>{u"hello", u"world"}; }
    std::u16string JS2C_GetJpgNum() override { return u"1800"; }
    std::u16string JS2C_GetrecMidindx() override { return u"3"; }
    void JS2C_OnInitConnect() override { Log("OnInitConnect"); }
    void JS2C_OnTest(const std::u16string&) override { Log("OnTest"); }
    bool JS2C_IsData() override { return false; }
    void JS2C_OnInvalidPos(int isValid) override { Log("OnInvalidPos " + std::to_string(isValid)); }
    bool JS2C_IsShow() override { return true; }

private:
    void Log(std::string call) { calls.push_back(std::move(call)); }
};

// One row: Call(method, args) must return exactly the answer, and the target must then hold
// exactly the one logged record, or none.
struct HostCall {
    const char* method;
    const char* args;
    const char* answer;
    const char* logged;  // the target's record of the call; null: none
};

}  // namespace

TEST(HostWebViewObjectTest, MethodsForwardTheirArgumentsAndAnswerJson)
{
    // The rows also fix the conversions. For an int parameter true becomes 1, false becomes 0 and
    // 6.5 is cut to 6; a bool result is written as 1 or 0, and blanks inside the argument array
    // are accepted.
    const HostCall cases[] = {
        {"JS2C_ConnectTest", "[]", "1", "ConnectTest"},
        {"JS2C_IsData", "[]", "0", nullptr},
        {"JS2C_IsShow", " [ ] ", "1", nullptr},
        {"JS2C_GetGPSData", "[true]", "[35.5,-139.25,1800,2]", "GetGPSData 1"},
        {"JS2C_GetGPSData", "[0]", "[35.5,-139.25,1800,2]", "GetGPSData 0"},
        // The page passes the recording number as a number; the method takes its text.
        {"JS2C_GetGridData", "[3]", "null", "GetGridData 3"},
        {"JS2C_GetGridData", R"(["12"])", "null", "GetGridData 12"},
        {"JS2C_GetMarkName", "[7]", R"("m")", "GetMarkName 7"},
        {"JS2C_GetMarkName", "[6.5]", R"("m")", "GetMarkName 6"},
        {"JS2C_GetRcString", "[253]", R"("r")", "GetRcString 253"},
        {"JS2C_GetRelJpgNum", "[]", R"("-1")", nullptr},
        {"JS2C_GetMapURL", "[]", R"("ondra://map/x?a=1&b=\"q\"")", nullptr},
        {"JS2C_GetData", "[]", "\"こんにちは！\"", nullptr},
        {"JS2C_GetDataList", "[]", R"(["hello","world"])", nullptr},
        {"JS2C_GetJpgNum", "[]", R"("1800")", nullptr},
        {"JS2C_GetrecMidindx", "[]", R"("3")", nullptr},
        {"JS2C_OnClickCrashPoint", "[2,5,120,1,-33.9,-70.6,42.5,180]", "null",
         "OnClickCrashPoint 2 5 120 1 -33.900000 -70.600000 42.500000 180.000000"},
        {"JS2C_OnInitHtml", "[]", "null", "OnInitHtml"},
        {"JS2C_SetSend", "[]", "null", "SetSend"},
        {"JS2C_OnInvalidPos", "[false]", "null", "OnInvalidPos 0"},
        {"DebugView", R"(["x"])", "null", "DebugView"},
        {"JS2C_OnInitConnect", "[]", "null", "OnInitConnect"},
        {"JS2C_OnTest", R"(["t"])", "null", "OnTest"},
    };
    for (const HostCall& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.args);
        // Declared before the host, which keeps its address, so that it is destroyed after it.
        RecordingTarget target;
        HostWebViewObject host;
        host.SetTarget(&target);
        EXPECT_EQ(host.Call(c.method, c.args), c.answer);
        // The null check has to come first, because a std::string must not be built from a null
        // pointer.
        if (c.logged)
            EXPECT_EQ(target.calls, std::vector<std::string>{c.logged});
        else
            EXPECT_TRUE(target.calls.empty());
    }
}

TEST(HostWebViewObjectTest, TestMethodAnswersItsOwnText)
{
    // No target is set, so the answer can only come from the object itself.
    HostWebViewObject host;
    EXPECT_EQ(host.Call("TestMethod", R"(["abc",-5])"), R"("TestMethod(abc, -5) called.\n")");
    // The argument is read as a"b and escaped again when it is written into the answer, so the
    // quote does not end the JSON string early.
    EXPECT_EQ(host.Call("TestMethod", R"(["a\"b",0])"), R"("TestMethod(a\"b, 0) called.\n")");
}

TEST(HostWebViewObjectTest, PageFunctionsAreHandedToTheRunnerOnlyAsCallbacks)
{
    HostWebViewObject host;
    // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
    // answer starts with this prefix. The wording of the error is left open.
    EXPECT_EQ(host.Call("CallCallbackAsynchronously", R"([{"ondraCallback":7}])").rfind(R"({"error":")", 0), 0u)
        << "no runner";
    std::vector<int64_t> run;
    // The lambda holds run by reference, so run has to exist for as long as the host may call the
    // runner.
    host.SetCallbackRunner([&](int64_t id) { run.push_back(id); });
    EXPECT_EQ(host.Call("CallCallbackAsynchronously", R"([{"ondraCallback":7}])"), "null");
    // Id 0 is a valid callback and must not be taken for a missing one; the extra blanks must not
    // matter either.
    EXPECT_EQ(host.Call("CallCallbackAsynchronously", R"([ { "ondraCallback" : 0 } ])"), "null");
    EXPECT_EQ(run, (std::vector<int64_t>{7, 0}));
    // The method takes exactly one argument, an object whose only member is ondraCallback with a
    // whole number from 0 up. Each row breaks one part of that, for example 1.5, -1, the text "1",
    // a second member or a second argument.
    for (const char* args :
         {"[null]", "[]", "[7]", R"(["f"])", R"([{"ondraCallback":1.5}])", R"([{"ondraCallback":-1}])",
          R"([{"ondraCallback":"1"}])", R"([{"ondraCallback":1,"x":2}])", R"([{"other":1}])",
          R"([{"ondraCallback":1},2])", "[[1]]"}) {
        EXPECT_EQ(host.Call("CallCallbackAsynchronously", args).rfind(R"({"error":")", 0), 0u) << args;
    }
    // Still the two ids accepted above, so none of the refused calls reached the runner.
    EXPECT_EQ(run.size(), 2u);
}

TEST(HostWebViewObjectTest, WithoutTargetForwardingMethodsAnswerNull)
{
    // A bool method answers null here too, not 0, so the page can tell a missing target from a
    // false answer.
    HostWebViewObject host;
    EXPECT_EQ(host.Call("JS2C_IsShow", "[]"), "null");
    EXPECT_EQ(host.Call("JS2C_GetMarkName", "[7]"), "null");
}

TEST(HostWebViewObjectTest, CallsItCannotMakeAnswerAnErrorAndReachNothing)
{
    // The rows go through unknown names, wrong argument counts, wrong types, a number too large
    // for an int (1e300) and broken JSON. A number is accepted where a text is wanted, but the
    // text "7" is not accepted for an int. The last row nests 100000 brackets deep and must end in
    // an error, not in exhausted stack.
    const std::pair<std::string, std::string> bad[] = {
        {"NoSuchMethod", "[]"},
        {"", "[]"},
        {"toString", "[]"},
        {"JS2C_GetMarkName", "[]"},
        {"JS2C_GetMarkName", "[1,2]"},
        {"JS2C_GetMarkName", R"(["7"])"},
        {"JS2C_GetMarkName", "[null]"},
        {"JS2C_GetMarkName", "[1e300]"},
        {"JS2C_GetMarkName", "[[7]]"},
        {"JS2C_GetMarkName", "7"},
        {"JS2C_GetMarkName", "[7"},
        {"JS2C_GetMarkName", "[7]]"},
        {"JS2C_GetMarkName", ""},
        {"JS2C_GetGridData", "[{}]"},
        {"JS2C_GetGridData", R"(["\u00"])"},
        {"JS2C_OnClickCrashPoint", "[1,2,3,4,5,6,7]"},
        {"JS2C_OnClickCrashPoint", R"([1,2,3,4,5,6,7,"8"])"},
        {"TestMethod", R"([1,"abc"])"},
        {"JS2C_ConnectTest", std::string(100000, '[')},
    };
    for (const auto& [method, args] : bad) {
        // Only the first 40 characters go into the trace, or a failure in the 100000-bracket row
        // would flood the output.
        SCOPED_TRACE(method + " " + args.substr(0, 40));
        RecordingTarget target;
        HostWebViewObject host;
        host.SetTarget(&target);
        EXPECT_EQ(host.Call(method, args).rfind(R"({"error":")", 0), 0u);
        // The target logs the JS2C methods named in the rows, so an empty list proves that the
        // refusal came before the call was forwarded.
        EXPECT_TRUE(target.calls.empty());
    }
}
