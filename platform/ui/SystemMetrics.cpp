/*
 * Answers size queries from a fixed table of pixel values; the screen size alone is asked of the
 * backend, once per call, so it is not cached here.
 */
#include "platform/ui/SystemMetrics.h"

#include "platform/ui/Backend.h"

namespace platform {

namespace {

constexpr int kCaptionHeight = 23;
constexpr int kScrollBarSize = 17;
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kEdge = 2;
constexpr int kDoubleClickArea = 4;

}  // namespace

int GetSystemMetrics(int index)
{
    const Size screen = GetScreenSize();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return screen.cx;
    case SM_CYSCREEN: return screen.cy;
    // One caption is taken off the height, but never below 0: a screen 768 high gives 745, one 20
    // high gives 0.
    case SM_CYFULLSCREEN: return screen.cy > kCaptionHeight ? screen.cy - kCaptionHeight : 0;
    case SM_CXVSCROLL:
    case SM_CYVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHSCROLL: return kScrollBarSize;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizingFrame;
    case SM_CXEDGE:
    case SM_CYEDGE: return kEdge;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return kDoubleClickArea;
    default: return 0;
    }
}

}  // namespace platform
