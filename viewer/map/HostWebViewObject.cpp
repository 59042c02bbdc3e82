/*
 * Turns a page call, given as a method name and JSON text, into a C++ call on the target, and the
 * result back into JSON text. Call tries the object's own two methods first, then looks the name
 * up in a table whose rows pair parameter kinds with a lambda. The arguments are parsed, counted
 * and converted before the lambda runs, so the target never sees a half-converted call. Bad calls
 * come back as error texts. In each row the parameter list and the indexes the lambda reads must
 * agree.
 */
#include "map/HostWebViewObject.h"

#include "map/JsonArgs.h"
#include "map/JsonText.h"

#include "platform/core/Text.h"
#include "platform/core/Trace.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <variant>

namespace {

// How a method takes each argument.
enum class Param { Int, Double, Text };

// An argument converted to what its method takes.
using Value = std::variant<int, double, std::u16string>;
using Values = std::vector<Value>;
using Forward = std::function<std::string(IHostWebViewFuncs&, const Values&)>;

// One row of the table: params[i] decides which alternative ConvertArgs puts in slot i, and
// forward reads slot i back with the accessor for that alternative.
struct Method {
    const char* name;
    std::vector<Param> params;
    Forward forward;
};

// std::get throws when the slot holds another alternative and the index is not checked, so a
// lambda may only ask for what its row's params promise.
int IntAt(const Values& values, size_t i)
{
    return std::get<int>(values[i]);
}

double DoubleAt(const Values& values, size_t i)
{
    return std::get<double>(values[i]);
}

// The reference points into values and holds only as long as they do.
const std::u16string& TextAt(const Values& values, size_t i)
{
    return std::get<std::u16string>(values[i]);
}

// Flags travel as the JSON numbers 1 and 0, not as true and false.
std::string Flag(bool value)
{
    return value ? "1" : "0";
}

// A number rounds to the nearest integer (ties to even) and must fit; true counts 1, false 0.
std::optional<Value> ToInt(const JsonArg& arg)
{
    if (const bool* flag = std::get_if<bool>(&arg))
        return Value{*flag ? 1 : 0};
    const double* number = std::get_if<double>(&arg);
    // A number such as 1e999 reads as infinity, which has no nearest integer.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(*number);
    // The range is checked before the cast because casting a double that does not fit an int is
    // undefined. 2147483647.4 rounds to 2147483647 and passes; 2147483648 is refused.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return std::nullopt;
    return Value{static_cast<int>(rounded)};
}

// Numbers pass unchanged, with no rounding; text, null, composites and callbacks are refused.
std::optional<Value> ToDouble(const JsonArg& arg)
{
    if (const bool* flag = std::get_if<bool>(&arg))
        return Value{*flag ? 1.0 : 0.0};
    if (const double* number = std::get_if<double>(&arg))
        return Value{*number};
    return std::nullopt;
}

// The page passes recording numbers to text parameters as numbers: they read as their digits.
std::optional<Value> ToText(const JsonArg& arg)
{
    if (const auto* text = std::get_if<std::u16string>(&arg))
        return Value{*text};
    const double* number = std::get_if<double>(&arg);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    // A double keeps any decimal of up to 15 significant digits, so 120045 reads "120045" and
    // 12.50 reads "12.5", without stray digits at the end. Whole numbers above 15 digits come out
    // in exponent form.
    constexpr int kTextDigits = 15;
    // The longest result, with sign, point, 15 digits and a three-digit exponent, takes 22
    // characters and the terminator.
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.*g", kTextDigits, *number);
    return Value{platform::ToUtf16(digits)};
}

std::optional<Value> Convert(Param param, const JsonArg& arg)
{
    switch (param) {
    case Param::Int: return ToInt(arg);
    case Param::Double: return ToDouble(arg);
    case Param::Text: return ToText(arg);
    }
    // Reached only by a value outside the enum; the caller then reports a wrong type.
    return std::nullopt;
}

// The table is built on the first call and never changed, so pointers to its rows stay valid until
// the program ends.
const std::vector<Method>& ForwardingMethods()
{
    using P = Param;
    static const std::vector<Method> methods = {
        {"JS2C_ConnectTest", {}, [](IHostWebViewFuncs& f, const Values&) { return Flag(f.JS2C_ConnectTest()); }},
        {"JS2C_GetMapURL", {}, [](IHostWebViewFuncs& f, const Values&) { return JsonString(f.JS2C_GetMapURL()); }},
        {"JS2C_GetGPSData",
         {P::Int},
         [](IHostWebViewFuncs& f, const Values& v) { return JsonArray(f.JS2C_GetGPSData(IntAt(v, 0))); }},
        {"JS2C_GetGridData",
         {P::Text},
         [](IHostWebViewFuncs& f, const Values& v) { return JsonArray(f.JS2C_GetGridData(TextAt(v, 0))); }},
        {"JS2C_GetRelJpgNum",
         {},
         [](IHostWebViewFuncs& f, const Values&) { return JsonString(f.JS2C_GetRelJpgNum()); }},
        {"JS2C_OnClickCrashPoint",
         {P::Int, P::Int, P::Int, P::Int, P::Double, P::Double, P::Double, P::Double},
         [](IHostWebViewFuncs& f, const Values& v) {
             // Slots 0 to 3 are integers and 4 to 7 doubles, in the order of the row's parameter
             // list; change the two together.
             f.JS2C_OnClickCrashPoint(IntAt(v, 0), IntAt(v, 1), IntAt(v, 2), IntAt(v, 3), DoubleAt(v, 4),
                                      DoubleAt(v, 5), DoubleAt(v, 6), DoubleAt(v, 7));
             // The target method returns nothing, so the page gets JSON null, as from the other
             // rows without a result.
             return std::string("null");
         }},
        {"JS2C_OnInitHtml",
         {},
         [](IHostWebViewFuncs& f, const Values&) {
             f.JS2C_OnInitHtml();
             return std::string("null");
         }},
        {"JS2C_SetSend",
         {},
         [](IHostWebViewFuncs& f, const Values&) {
             f.JS2C_SetSend();
             return std::string("null");
         }},
        {"JS2C_GetMarkName",
         {P::Int},
         [](IHostWebViewFuncs& f, const Values& v) { return JsonString(f.JS2C_GetMarkName(IntAt(v, 0))); }},
        {"JS2C_GetRcString",
         {P::Int},
         [](IHostWebViewFuncs& f, const Values& v) { return JsonString(f.JS2C_GetRcString(IntAt(v, 0))); }},
        {"DebugView",
         {P::Text},
         [](IHostWebViewFuncs& f, const Values& v) {
             f.DebugView(TextAt(v, 0));
             return std::string("null");
         }},
        {"JS2C_GetData", {}, [](IHostWebViewFuncs& f, const Values&) { return JsonString(f.JS2C_GetData()); }},
        {"JS2C_GetDataList", {}, [](IHostWebViewFuncs& f, const Values&) { return JsonArray(f.JS2C_GetDataList()); }},
        {"JS2C_GetJpgNum", {}, [](IHostWebViewFuncs& f, const Values&) { return JsonString(f.JS2C_GetJpgNum()); }},
        {"JS2C_GetrecMidindx",
         {},
         [](IHostWebViewFuncs& f, const Values&) { return JsonString(f.JS2C_GetrecMidindx()); }},
        {"JS2C_OnInitConnect",
         {},
         [](IHostWebViewFuncs& f, const Values&) {
             f.JS2C_OnInitConnect();
             return std::string("null");
         }},
        {"JS2C_OnTest",
         {P::Text},
         [](IHostWebViewFuncs& f, const Values& v) {
             f.JS2C_OnTest(TextAt(v, 0));
             return std::string("null");
         }},
        {"JS2C_IsData", {}, [](IHostWebViewFuncs& f, const Values&) { return Flag(f.JS2C_IsData()); }},
        {"JS2C_OnInvalidPos",
         {P::Int},
         [](IHostWebViewFuncs& f, const Values& v) {
             f.JS2C_OnInvalidPos(IntAt(v, 0));
             return std::string("null");
         }},
        {"JS2C_IsShow", {}, [](IHostWebViewFuncs& f, const Values&) { return Flag(f.JS2C_IsShow()); }},
    };
    return methods;
}

// How much of an unknown method's name its error repeats.
constexpr size_t kShownName = 64;

// Names match exactly, case included; null means no row has the name.
const Method* FindForwarding(const std::string& name)
{
    for (const Method& method : ForwardingMethods()) {
        if (name == method.name)
            return &method;
    }
    return nullptr;
}

// The arguments converted to the method's parameters; an error text when they do not fit.
std::variant<Values, std::string> ConvertArgs(const std::vector<Param>& params, const std::string& argsJson)
{
    const std::optional<std::vector<JsonArg>> args = ParseJsonArgs(argsJson);
    if (!args)
        return std::string("the arguments are not a JSON array");
    // The count must match exactly, which also keeps the index into args in range below. "[5,6]"
    // for a method of one parameter answers "expected 1 arguments, got 2".
    if (args->size() != params.size())
        return "expected " + std::to_string(params.size()) + " arguments, got " + std::to_string(args->size());
    Values values;
    for (size_t i = 0; i < params.size(); ++i) {
        std::optional<Value> value = Convert(params[i], (*args)[i]);
        // The first argument that does not convert ends the call; the text counts positions from
        // 1.
        if (!value)
            return "argument " + std::to_string(i + 1) + " has the wrong type";
        values.push_back(std::move(*value));
    }
    return values;
}

// Needs no target. For ["a",3] it traces "TestMethod(a, 3) called." with a line break and answers
// the same text as a JSON string.
std::string TestMethod(const std::string& argsJson)
{
    auto converted = ConvertArgs({Param::Text, Param::Int}, argsJson);
    if (const auto* error = std::get_if<std::string>(&converted))
        return JsonError(*error);
    const Values& values = std::get<Values>(converted);
    const std::u16string result = u"TestMethod(" + TextAt(values, 0) + u", " +
                                  platform::ToUtf16(std::to_string(IntAt(values, 1))) + u") called.\n";
    platform::TraceText(platform::ToValidUtf8(result).c_str());
    return JsonString(result);
}

}  // namespace

std::string HostWebViewObject::Call(const std::string& method, const std::string& argsJson)
{
    // The object's own methods are handled before the table and so work while no target is set.
    if (method == "TestMethod")
        return TestMethod(argsJson);
    if (method == "CallCallbackAsynchronously")
        return CallCallbackAsynchronously(argsJson);
    const Method* forwarding = FindForwarding(method);
    // The cut counts bytes and can fall inside a multi-byte character, so the shortened name is
    // converted to UTF-16 and back before it joins the error text.
    if (!forwarding)
        return JsonError("unknown method " + platform::ToValidUtf8(platform::ToUtf16(method.substr(0, kShownName))));
    auto converted = ConvertArgs(forwarding->params, argsJson);
    if (const auto* error = std::get_if<std::string>(&converted))
        return JsonError(*error);
    // Tested after the conversion, so a malformed call gets its error even without a target.
    if (!m_target)
        return "null";
    // The lambda already returns JSON text, so nothing is left to encode here.
    return forwarding->forward(*m_target, std::get<Values>(converted));
}

std::string HostWebViewObject::CallCallbackAsynchronously(const std::string& argsJson)
{
    const std::optional<std::vector<JsonArg>> args = ParseJsonArgs(argsJson);
    if (!args || args->size() != 1)
        return JsonError("expected 1 argument");
    const JsonArg& callback = args->front();
    // Null gets its own message; the type test below would otherwise report it as not a function.
    if (std::holds_alternative<std::nullptr_t>(callback))
        return JsonError("the callback parameter was not found");
    // The parser makes a JsonCallback of {"ondraCallback": 7}, with id 7; other objects arrive as
    // composites and are refused.
    const auto* function = std::get_if<JsonCallback>(&callback);
    if (!function)
        return JsonError("argument 1 is not a function");
    // Calling an empty std::function throws, so a missing runner is answered as an error first.
    if (!m_runCallback)
        return JsonError("page functions cannot be called back here");
    // Only the id is handed on; the answer does not wait for the page function and carries nothing
    // from it.
    m_runCallback(function->id);
    return "null";
}
