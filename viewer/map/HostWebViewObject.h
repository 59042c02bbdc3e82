#pragma once

#include "map/IHostWebViewFuncs.h"

#include <cstdint>
#include <functional>
#include <string>

// The object a map page calls the viewer through, by method name with the JSON array of the
// arguments, answering the JSON text of the result. Methods named JS2C_... and DebugView forward to
// the target; TestMethod and CallCallbackAsynchronously are the object's own. A call the object
// cannot make (unknown method, wrong argument count or type) answers an error object
// {"error":"..."} and changes nothing.
class HostWebViewObject {
public:
    // Calls the page function the page keeps under an id, once and without arguments, in a later
    // turn of the UI thread's message loop (never during the call that handed it over).
    using CallbackRunner = std::function<void(int64_t id)>;

    // Without a runner CallCallbackAsynchronously refuses its callback.
    void SetCallbackRunner(CallbackRunner runner) { m_runCallback = std::move(runner); }

    // Null: the forwarding methods succeed without effect and answer null.
    void SetTarget(IHostWebViewFuncs* target) { m_target = target; }
    IHostWebViewFuncs* Target() const { return m_target; }

    std::string Call(const std::string& method, const std::string& argsJson);

private:
    std::string CallCallbackAsynchronously(const std::string& argsJson);

    IHostWebViewFuncs* m_target = nullptr;
    CallbackRunner m_runCallback;
};
