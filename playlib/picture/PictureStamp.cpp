/*
 * Formats a recording time and burns it into a picture through the overlay functions, one full
 * create, format, text and draw round per position.
 */
#include "picture/PictureStamp.h"

#include "overlay/TitleOverlay.h"
#include "platform/core/Text.h"

#include <ctime>
#include <vector>

namespace {

constexpr int kStampFromBottom = 17;

}  // namespace

std::u16string FormatLocalTime(int64_t seconds, const char* format)
{
    const time_t time = static_cast<time_t>(seconds);
    tm local{};
    char text[64] = {};
    // strftime gives 0 when the result does not fit the 64 bytes, and the buffer's content is then
    // unspecified.
    if (!localtime_r(&time, &local) || std::strftime(text, sizeof(text), format, &local) == 0)
        return u"";
    return platform::ToUtf16(text);
}

void DrawPictureStamp(AVFrame& picture, const std::u16string& stamp)
{
    // Y, U, V: 128 is neutral chroma, so the text is white on a black outline.
    static const uint8_t kForeground[3] = {255, 128, 128};
    static const uint8_t kBackground[3] = {0, 128, 128};
    const int y = picture.height - kStampFromBottom;
    std::vector<int> xs;
    // Each half is 720 wide and its stamp starts 300 before its right edge: 420, and 720 + 420 =
    // 1140.
    if (picture.width == 1440)
        xs = {420, 1140};
    else
        xs = {picture.width - 300};
    for (int x : xs) {
        COverlayController* overlay = Overlay_Create();
        if (!overlay)
            return;
        // The negative height marks the rows as stored top-down.
        Overlay_SetFormat(overlay, picture.width, -picture.height, 16, OverlayFormatCode(picture.format));
        Overlay_SetText(overlay, stamp.c_str(), kForeground, x, y, true, kBackground, false);
        Overlay_DrawAndDestroy(overlay, picture.data, picture.linesize, 0);
    }
}
