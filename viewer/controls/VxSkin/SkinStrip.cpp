/*
 * Finds the picture for a skin strip and draws single frames out of it. A bitmap id leads through
 * the table to a file name, and the loader falls back from that file to the resource.
 */
#include "controls/VxSkin/SkinStrip.h"

#include "platform/gfx/RasterOps.h"
#include "platform/ui/Resources.h"

#include <array>
#include <utility>

using namespace platform;

namespace {

struct SkinFile {
    int bitmapId;
    const char16_t* file;
};

const std::array<SkinFile, 12> kSkinFiles = {{
    {149, u"UI\\Stop.bmp"},
    {151, u"UI\\Exit.bmp"},
    {152, u"UI\\Pause.bmp"},
    {153, u"UI\\Play.bmp"},
    {154, u"UI\\Save.bmp"},
    {155, u"UI\\Min.bmp"},
    {159, u"UI\\Next.bmp"},
    {160, u"UI\\Back.bmp"},
    {161, u"UI\\ToolBox.bmp"},
    {162, u"UI\\Open.bmp"},
    {189, u"UI\\Delete.bmp"},
    {1005, u"UI\\Snapshot.bmp"},
}};

}  // namespace

Size SkinFrameSize(const Bitmap* strip, bool maskFrame)
{
    if (!strip)
        return {0, 0};
    // A strip 500 wide with a mask frame gives frames 100 wide. A strip narrower than its frame
    // count gives 0, and DrawSkinFrame then draws nothing.
    return {strip->Width() / (maskFrame ? kFramesWithMask : kLookFrames), strip->Height()};
}

void DrawSkinFrame(DeviceContext& dc, const std::shared_ptr<Bitmap>& strip, int frame, Point at, bool maskFrame)
{
    const Size size = SkinFrameSize(strip.get(), maskFrame);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    DeviceContext source;
    source.SelectBitmap(strip);
    const int frameX = frame * size.cx;
    if (!maskFrame) {
        dc.BitBlt(at.x, at.y, size.cx, size.cy, &source, frameX, 0, SRCCOPY);
        return;
    }
    // (background ^ frame) & mask ^ frame, worked out in place: the background where the mask
    // is white, the frame where it is black.
    dc.BitBlt(at.x, at.y, size.cx, size.cy, &source, frameX, 0, SRCINVERT);
    // For a background byte CC and a frame byte F0, the first step leaves 3C. A white mask keeps
    // 3C and the last step restores CC; a black mask makes it 0 and the last step leaves F0.
    dc.BitBlt(at.x, at.y, size.cx, size.cy, &source, kFrameMask * size.cx, 0, SRCAND);
    dc.BitBlt(at.x, at.y, size.cx, size.cy, &source, frameX, 0, SRCINVERT);
}

std::u16string SkinFileFor(int bitmapId)
{
    for (const SkinFile& entry : kSkinFiles) {
        if (entry.bitmapId == bitmapId)
            return entry.file;
    }
    return {};
}

std::shared_ptr<Bitmap> LoadSkinPicture(const std::u16string& file, int bitmapId)
{
    if (!file.empty()) {
        if (std::shared_ptr<Bitmap> fromFile = LoadBitmapFile(file))
            return fromFile;
    }
    return LoadBitmapResource(bitmapId);
}
