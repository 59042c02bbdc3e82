#pragma once

#include "map/HostWebViewObject.h"
#include "map/IHostWebViewFuncs.h"

#include <string>

// The IE map dialog's host methods as its page's external object sees them: the JS2C_ methods
// and DebugView by name, each forwarded to the facade. The page has no JS2C_SetSend (the dialog
// pushes the state into the page's fields itself), and the web view object's own TestMethod and
// CallCallbackAsynchronously are not there. Without a target each method does nothing and answers
// false, an empty text or null.
class IeExternalObject {
public:
    void SetTarget(IHostWebViewFuncs* target) { m_target = target; }
    IHostWebViewFuncs* Target() const { return m_target; }

    // The method's answer as JSON text, as HostWebViewObject::Call answers.
    std::string Call(const std::string& method, const std::string& argsJson);

private:
    IHostWebViewFuncs* m_target = nullptr;
    HostWebViewObject m_forward;
};
