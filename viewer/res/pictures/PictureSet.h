#pragma once

#include "res/pictures/PicturePack.h"

#include <cstdint>
#include <vector>

namespace pictures {

// One drawn picture: the bytes of a bitmap file or of an icon file, under its resource id.
struct Picture {
    PackKind kind;
    int id;
    std::vector<uint8_t> bytes;
};
using PictureList = std::vector<Picture>;

class Canvas;
// A bitmap picture of the canvas's opaque pixels, or of given pixels of the canvas's size.
Picture BitmapPicture(int id, const Canvas& canvas);
Picture BitmapPicture(int id, const Canvas& canvas, const std::vector<uint32_t>& pixels);

// The main window's skin: background, button strips, slider channels and thumbs.
void AddSkinPictures(PictureList& out);
void AddButtonStrips(PictureList& out);
// The pictures of the GPS read-out, the information panel, the G-sensor graph and the lists.
void AddPanelPictures(PictureList& out);
// The program's icons, its splash and the map placeholders.
void AddBrandPictures(PictureList& out);

}  // namespace pictures
