#include "platform/ui/Compose.h"

#include "platform/ui/WindowTree.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

using namespace detail;

namespace {

struct Layer {
    std::shared_ptr<WindowBacking> backing;
    Point origin;  // the window's top left in the result
    Region clip;   // the part of the result it may cover
};

// Under the tree lock: the window's layer, then its visible children from the bottom up. A
// window's shape limits it and its children.
void CollectLayers(const WindowData& window, Point origin, const Region& clip, std::vector<Layer>* layers)
{
    const Rect own = Rect{origin.x, origin.y, origin.x + window.rect.Width(), origin.y + window.rect.Height()};
    Region visible;
    visible.Combine(clip, Region(own), RGN_AND);
    if (window.shape) {
        Region shape = *window.shape;
        shape.Offset(origin.x, origin.y);
        visible.Combine(visible, shape, RGN_AND);
    }
    if (visible.IsEmpty())
        return;
    layers->push_back({window.backing, origin, visible});
    Region clientClip;
    clientClip.Combine(visible, Region(window.client.Offset(origin.x, origin.y)), RGN_AND);
    for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
        const WindowData* child = Find(*it);
        if (!child || !(child->style & WS_VISIBLE))
            continue;
        const Point childOrigin{origin.x + window.client.left + child->rect.left,
                                origin.y + window.client.top + child->rect.top};
        CollectLayers(*child, childOrigin, clientClip, layers);
    }
}

}  // namespace

bool ComposeWindow(HWND hwnd, PixelBuffer* out, const Rect* area)
{
    std::vector<Layer> layers;
    {
        std::lock_guard<std::recursive_mutex> lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window || !out)
            return false;
        // The window's own pixels cover all of it: the picture needs no clearing first.
        if (out->width != window->rect.Width() || out->height != window->rect.Height())
            out->Resize(window->rect.Width(), window->rect.Height());
        const Rect whole{0, 0, out->width, out->height};
        CollectLayers(*window, {0, 0}, Region(area ? area->Intersect(whole) : whole), &layers);
    }
    for (const Layer& layer : layers) {
        auto lock = layer.backing->Lock();
        const PixelBuffer& pixels = layer.backing->Pixels();
        // The backing may lag behind a size change that is under way: copy what both have.
        const Rect source{layer.origin.x, layer.origin.y, layer.origin.x + pixels.width,
                          layer.origin.y + pixels.height};
        for (const Rect& part : layer.clip.Rects()) {
            const Rect copy = part.Intersect(source);
            if (copy.IsEmpty())
                continue;
            for (int y = copy.top; y < copy.bottom; ++y)
                std::memcpy(out->Row(y) + copy.left, pixels.Row(y - layer.origin.y) + (copy.left - layer.origin.x),
                            static_cast<size_t>(copy.Width()) * sizeof(uint32_t));
        }
    }
    return true;
}

}  // namespace platform
