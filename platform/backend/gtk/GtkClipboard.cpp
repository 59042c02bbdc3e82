#include "platform/backend/gtk/GtkBackend.h"
#include "platform/core/Text.h"
#include "platform/ui/ThreadQueue.h"

namespace platform {

namespace {

// Runs the call on the UI thread, where GTK lives, and answers what it answered.
LRESULT OnUiThread(const std::function<LRESULT()>& call)
{
    if (IsUiThread())
        return call();
    LRESULT result = 0;
    return detail::RunOnThread(detail::UiThreadId(), call, &result) ? result : 0;
}

GtkClipboard* DesktopClipboard()
{
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

}  // namespace

bool GtkBackend::SetClipboardText(std::u16string_view text)
{
    const std::string utf8 = ToValidUtf8(text);
    return OnUiThread([&utf8]() -> LRESULT {
               gtk_clipboard_set_text(DesktopClipboard(), utf8.c_str(), static_cast<gint>(utf8.size()));
               return 1;
           }) != 0;
}

std::optional<std::u16string> GtkBackend::GetClipboardText()
{
    std::optional<std::u16string> text;
    OnUiThread([&text]() -> LRESULT {
        // Waits for the owner of the clipboard, in this process or another, to hand its text over.
        if (gchar* utf8 = gtk_clipboard_wait_for_text(DesktopClipboard())) {
            text = ToUtf16(utf8);
            g_free(utf8);
        }
        return 1;
    });
    return text;
}

}  // namespace platform
