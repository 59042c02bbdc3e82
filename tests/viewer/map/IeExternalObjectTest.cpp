// The IE dialog's external object: the same host methods as the web view's object, less the
// three that page never had, and empty answers while no facade is set.
#include "map/IeExternalObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A facade that answers something other than the empty values, and notes the calls it gets.
class AnsweringFuncs final : public IHostWebViewFuncs {
public:
    // Only the methods without a result add to this list. Their answer is null with or without a
    // facade, so the list is the only proof that they arrived.
    std::vector<std::string> calls;

    bool JS2C_ConnectTest() override { return true; }
    void JS2C_OnInitHtml() override { calls.push_back("OnInitHtml"); }
    PageArray JS2C_GetGPSData(int) override { return std::vector<PageValue>{-33.5, -70.25, 10u, 0u}; }
    // A single 0 gives the answer [0], which cannot be confused with the null expected while no
    // facade is set.
    PageArray JS2C_GetGridData(const std::u16string&) override { return std::vector<PageValue>{0u}; }
    std::u16string JS2C_GetMarkName(int) override { return u"Speed Over"; }
    std::u16string JS2C_GetRcString(int) override { return u"coordinates"; }
    std::u16string JS2C_GetRelJpgNum() override { return u"42"; }
    void DebugView(const std::u16string&) override { calls.push_back("DebugView"); }
    void JS2C_OnClickCrashPoint(int, int, int pos, int, double, double, double, double) override
    {
        // Notes only the third argument, so the table's [1,2,300,...] leaves the record
        // "OnClickCrashPoint 300" and shows that the position is kept.
        calls.push_back("OnClickCrashPoint " + std::to_string(pos));
    }
    std::u16string JS2C_GetMapURL() override { return u"ondra://map/maps/api/js?callback=loadLibs"; }
    void JS2C_SetSend() override { calls.push_back("SetSend"); }
    std::u16string JS2C_GetData() override { return u"data"; }
    PageArray JS2C_GetDataList() override { return std::vector<PageValue>{u"hello", u"world"}; }
    std::u16string JS2C_GetJpgNum() override { return u"99"; }
    std::u16string JS2C_GetrecMidindx() override { return u"3"; }
    void JS2C_OnInitConnect() override { calls.push_back("OnInitConnect"); }
    void JS2C_OnTest(const std::u16string&) override { calls.push_back("OnTest"); }
    bool JS2C_IsData() override { return true; }
    void JS2C_OnInvalidPos(int valid) override { calls.push_back("OnInvalidPos " + std::to_string(valid)); }
    bool JS2C_IsShow() override { return true; }
};

// One call with the answers it must give before and after SetTarget, so both passes run over the
// same rows.
struct Call {
    const char* method;
    const char* args;
    const char* withoutTarget;
    const char* withTarget;
};

// Without a facade the empty answer depends on the result type: 0 for a bool, an empty text for a
// string and null for an array. The web view's object answers null for its bool and text methods
// in that state.
const Call kCalls[] = {
    {"JS2C_ConnectTest", "[]", "0", "1"},
    {"JS2C_IsData", "[]", "0", "1"},
    {"JS2C_IsShow", "[]", "0", "1"},
    {"JS2C_GetMarkName", "[7]", R"("")", R"("Speed Over")"},
    {"JS2C_GetRcString", "[253]", R"("")", R"("coordinates")"},
    {"JS2C_GetRelJpgNum", "[]", R"("")", R"("42")"},
    {"JS2C_GetrecMidindx", "[]", R"("")", R"("3")"},
    {"JS2C_GetMapURL", "[]", R"("")", R"("ondra://map/maps/api/js?callback=loadLibs")"},
    {"JS2C_GetGPSData", "[false]", "null", "[-33.5,-70.25,10,0]"},
    {"JS2C_GetGridData", R"(["2"])", "null", "[0]"},
    {"JS2C_GetDataList", "[]", "null", R"(["hello","world"])"},
    {"JS2C_OnInvalidPos", "[true]", "null", "null"},
    {"JS2C_OnClickCrashPoint", "[1,2,300,1,-33.9,-70.6,40,90]", "null", "null"},
};

TEST(IeExternalObject, AnswersEmptyValuesWithoutAFacadeAndForwardsWithOne)
{
    // The first pass has to run before SetTarget, since it checks the state of a newly made
    // object.
    IeExternalObject external;
    for (const Call& call : kCalls)
        EXPECT_EQ(external.Call(call.method, call.args), call.withoutTarget) << call.method;

    AnsweringFuncs funcs;
    external.SetTarget(&funcs);
    for (const Call& call : kCalls)
        EXPECT_EQ(external.Call(call.method, call.args), call.withTarget) << call.method;
    // Comparing the whole list shows that each of the two calls arrived once, in table order, and
    // that the argument true became 1.
    EXPECT_EQ(funcs.calls, (std::vector<std::string>{"OnInvalidPos 1", "OnClickCrashPoint 300"}));
}

TEST(IeExternalObject, HasNoStatePostingNorTheWebViewObjectsOwnMethods)
{
    // A facade is set, so the errors below cannot come from its absence.
    AnsweringFuncs funcs;
    IeExternalObject external;
    external.SetTarget(&funcs);
    // JS2C_SetSend is a method of the facade, which would note the call. The argument list is one
    // that the web view's object accepts for TestMethod, so here that call fails because of its
    // name and not its arguments.
    for (const char* method : {"JS2C_SetSend", "TestMethod", "CallCallbackAsynchronously", "JS2C_Nothing"}) {
        const std::string answer = external.Call(method, R"(["abc",-5])");
        EXPECT_EQ(answer.rfind(R"({"error":)", 0), 0u) << method << ": " << answer;
    }
    EXPECT_TRUE(funcs.calls.empty());
}

}  // namespace
