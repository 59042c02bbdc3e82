#pragma once

#include <webkit2/webkit2.h>

namespace platform::web {

class GtkWebView;

// The one WebKit context of the process, made on first use on the UI thread: it serves the
// ondra scheme, whose requests go to the web view that made them.
WebKitWebContext* SharedWebContext();

// Ties a WebKit view to ours, so that its ondra requests reach it (none: they are answered 404).
void AttachToView(WebKitWebView* view, GtkWebView* owner);

}  // namespace platform::web
