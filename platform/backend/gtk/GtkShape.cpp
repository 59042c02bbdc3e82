/*
 * Cuts a GTK window to its window region by handing GTK the same area as a cairo region.
 */
#include "platform/backend/gtk/GtkBackend.h"
#include "platform/backend/gtk/GtkTopLevel.h"
#include "platform/gfx/Region.h"
#include "platform/ui/Window.h"

namespace platform {

void GtkBackend::ApplyShape(GtkTopLevel* top)
{
    Region shape;
    if (GetWindowRgn(top->hwnd, &shape) == REGION_ERROR) {
        // Null takes off an earlier shape, so the window is a full rectangle again; an empty
        // region would leave nothing of it.
        gtk_widget_shape_combine_region(top->window, nullptr);
        return;
    }
    cairo_region_t* region = cairo_region_create();
    for (const Rect& r : shape.Rects()) {
        const cairo_rectangle_int_t part{r.left, r.top, r.Width(), r.Height()};
        cairo_region_union_rectangle(region, &part);
    }
    gtk_widget_shape_combine_region(top->window, region);
    cairo_region_destroy(region);
}

}  // namespace platform
