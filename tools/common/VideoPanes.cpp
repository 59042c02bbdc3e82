/*
 * Makes the two child windows for video, each sized once, at creation, to the parent's client
 * area.
 */
#include "VideoPanes.h"

#include "platform/ui/Window.h"

namespace {

constexpr char16_t kPaneClass[] = u"OndraVideoPane";

platform::HWND CreatePane(platform::HWND parent, int id, bool visible)
{
    platform::Rect client;
    platform::GetClientRect(parent, &client);
    platform::WindowCreate create;
    create.className = kPaneClass;
    create.style = platform::WS_CHILD | (visible ? platform::WS_VISIBLE : 0u);
    create.rect = client;
    create.parent = parent;
    create.id = id;
    return platform::CreateWindowEx(create);
}

}  // namespace

VideoPanes CreateVideoPanes(platform::HWND parent)
{
    // The static initializer registers the class on the first call only. It has to run before the
    // panes below are made, since they are created by that class name.
    static const bool registered = platform::RegisterClass(
        {kPaneClass, &platform::DefWindowProc, 0, platform::LoadCursor(platform::IDC_ARROW), true, 0});
    (void)registered;
    return {CreatePane(parent, 1, true), CreatePane(parent, 2, false)};
}
