#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"
#include "platform/web/WebView.h"

#include <gtest/gtest.h>

namespace {

using platform::web::WebView;

// Where no display shows our windows there is no web view: the map says its runtime is missing.
TEST(HeadlessWebView, IsNotAvailable)
{
    EXPECT_FALSE(WebView::Available());  // no backend at all
    platform::InstallHeadlessBackend({800, 600});
    EXPECT_FALSE(WebView::Available());
    platform::WindowClass hostClass;
    hostClass.name = u"WebHost";
    hostClass.proc = &platform::DefWindowProc;
    platform::RegisterClass(hostClass);
    platform::WindowCreate create;
    create.className = u"WebHost";
    create.style = platform::WS_POPUP | platform::WS_VISIBLE;
    create.rect = {0, 0, 200, 100};
    const platform::HWND host = platform::CreateWindowEx(create);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(WebView::Create(host), nullptr);
    platform::DestroyWindow(host);
    platform::SetBackend(nullptr);
}

}  // namespace
