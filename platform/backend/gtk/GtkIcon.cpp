/*
 * Converts icon images to pixbufs and hands them to GTK windows. m_icons keeps the last icon set
 * for a top-level window, even when no GTK window exists for it yet, so that ApplyIcon can show it
 * later.
 */
#include "platform/backend/gtk/GtkBackend.h"
#include "platform/backend/gtk/GtkTopLevel.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

constexpr int kRgbaChannels = 4;

// An icon image as GDK holds it: RGBA bytes, alpha not premultiplied.
GdkPixbuf* PixbufOf(const Bitmap& image)
{
    const PixelBuffer& pixels = image.Pixels();
    if (pixels.width <= 0 || pixels.height <= 0)
        return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, pixels.width, pixels.height);
    if (!pixbuf)
        return nullptr;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* bytes = gdk_pixbuf_get_pixels(pixbuf);
    // A pixel holds alpha in its top byte, then red, green and blue: 0x80FF4020 is written as FF
    // 40 20 80. Rows are stepped by the stride, since GDK may pad them beyond width * 4.
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const uint32_t pixel = pixels.At(x, y);
            guchar* out = bytes + y * stride + x * kRgbaChannels;
            out[0] = static_cast<guchar>(pixel >> 16);
            out[1] = static_cast<guchar>(pixel >> 8);
            out[2] = static_cast<guchar>(pixel);
            out[3] = static_cast<guchar>(pixel >> 24);
        }
    return pixbuf;
}

void ShowIcon(GtkWindow* window, const Icon* icon)
{
    GList* images = nullptr;
    if (icon)
        for (const auto& image : icon->Images())
            if (image)
                if (GdkPixbuf* pixbuf = PixbufOf(*image))
                    images = g_list_append(images, pixbuf);
    // The window takes its own references, so the list and ours are freed here. A null icon leaves
    // the list empty, which removes the window's own icon.
    gtk_window_set_icon_list(window, images);
    g_list_free_full(images, g_object_unref);
}

}  // namespace

void GtkBackend::SetTopLevelIcon(HWND topLevel, const Icon* icon)
{
    m_icons[topLevel] = icon;
    auto it = m_windows.find(topLevel);
    if (it != m_windows.end())
        ShowIcon(GTK_WINDOW(it->second->window), icon);
}

void GtkBackend::ApplyWindowIcon(HWND topLevel)
{
    // The window's own icon (WM_SETICON), the big one first; a window without one keeps what
    // it was given directly.
    HICON icon = GetWindowIcon(topLevel, ICON_BIG);
    if (!icon)
        icon = GetWindowIcon(topLevel, ICON_SMALL);
    if (!icon)
        return;
    // ICON_SMALL was only the fallback. An icon already noted for this window is not converted and
    // set again.
    auto it = m_icons.find(topLevel);
    if (it == m_icons.end() || it->second != icon)
        SetTopLevelIcon(topLevel, icon);
}

void GtkBackend::ApplyIcon(GtkTopLevel* top)
{
    auto it = m_icons.find(top->hwnd);
    if (it != m_icons.end())
        ShowIcon(GTK_WINDOW(top->window), it->second);
}

}  // namespace platform
