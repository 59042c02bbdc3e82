/*
 * Offers the older page a narrower set of the web view object's methods. Call refuses three names,
 * then points its inner HostWebViewObject at the current target, or at an object that does
 * nothing, and lets it parse, convert and forward the call.
 */
#include "map/IeExternalObject.h"

#include "map/JsonText.h"

namespace {

// The methods the external object lacks, though the web view's object has them.
bool IsWebViewOnly(const std::string& method)
{
    return method == "JS2C_SetSend" || method == "TestMethod" || method == "CallCallbackAsynchronously";
}

// What the dialog's methods answer while no facade is set: nothing happens, flags are false,
// texts empty, arrays missing.
class NoHostFuncs : public IHostWebViewFuncs {
public:
    bool JS2C_ConnectTest() override { return false; }
    void JS2C_OnInitHtml() override {}
    // JsonArray writes nullopt as null, which the page can tell from an empty array, "[]".
    PageArray JS2C_GetGPSData(int) override { return std::nullopt; }
    PageArray JS2C_GetGridData(const std::u16string&) override { return std::nullopt; }
    std::u16string JS2C_GetMarkName(int) override { return {}; }
    std::u16string JS2C_GetRcString(int) override { return {}; }
    std::u16string JS2C_GetRelJpgNum() override { return {}; }
    void DebugView(const std::u16string&) override {}
    void JS2C_OnClickCrashPoint(int, int, int, int, double, double, double, double) override {}
    std::u16string JS2C_GetMapURL() override { return {}; }
    void JS2C_SetSend() override {}
    std::u16string JS2C_GetData() override { return {}; }
    PageArray JS2C_GetDataList() override { return std::nullopt; }
    std::u16string JS2C_GetJpgNum() override { return {}; }
    std::u16string JS2C_GetrecMidindx() override { return {}; }
    void JS2C_OnInitConnect() override {}
    void JS2C_OnTest(const std::u16string&) override {}
    bool JS2C_IsData() override { return false; }
    void JS2C_OnInvalidPos(int) override {}
    bool JS2C_IsShow() override { return false; }
};

}  // namespace

std::string IeExternalObject::Call(const std::string& method, const std::string& argsJson)
{
    // Refused here because m_forward knows these names and would carry them out.
    if (IsWebViewOnly(method))
        return JsonError("unknown method " + method);
    // It has no state, so one object serves all instances, and being static it outlives the
    // pointer m_forward keeps.
    static NoHostFuncs noHost;
    // Set anew on each call, so a later SetTarget takes effect at once. As m_forward never has a
    // null target here, JS2C_IsShow answers 0 without a facade, not null.
    m_forward.SetTarget(m_target ? m_target : &noHost);
    return m_forward.Call(method, argsJson);
}
