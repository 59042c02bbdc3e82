// Draws the viewer's pictures (skin, buttons, sliders, panel pictures, icons) and writes them as
// one pack of bitmap and icon files, which the program carries and registers at start-up.
//
// usage: MakeViewerPictures OUT.pack

#include "res/pictures/Canvas.h"
#include "res/pictures/PictureSet.h"

#include <cstdio>
#include <fstream>

namespace pictures {

Picture BitmapPicture(int id, const Canvas& canvas)
{
    return BitmapPicture(id, canvas, canvas.Opaque());
}

// `pixels` must hold width * height entries, row by row from the top, because EncodeBmp indexes it
// by the canvas's size.
Picture BitmapPicture(int id, const Canvas& canvas, const std::vector<uint32_t>& pixels)
{
    return {PackKind::Bitmap, id, EncodeBmp(canvas.Width(), canvas.Height(), pixels)};
}

}  // namespace pictures

namespace {

void Put32(std::ofstream& out, uint32_t value)
{
    // Shifting fixes the byte order as little-endian on any host, which is what Read32 in the pack
    // reader expects.
    const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                          static_cast<char>(value >> 24)};
    out.write(bytes, sizeof bytes);
}

bool WritePack(const pictures::PictureList& list, const char* path)
{
    // Binary mode matters where text mode would translate newline bytes inside the pictures.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(pictures::kPackMagic, sizeof pictures::kPackMagic);
    for (const auto& picture : list) {
        Put32(out, static_cast<uint32_t>(picture.kind));
        Put32(out, static_cast<uint32_t>(picture.id));
        // The size is recorded without padding; the reader works the padding out again from it.
        Put32(out, static_cast<uint32_t>(picture.bytes.size()));
        out.write(reinterpret_cast<const char*>(picture.bytes.data()),
                  static_cast<std::streamsize>(picture.bytes.size()));
        static const char kPad[4] = {};
        // The outer remainder turns a padding of 4 into 0: 5 bytes get 3 zeros, 8 get none. With a
        // 4-byte magic and 12-byte headers, each entry starts on a multiple of four.
        out.write(kPad, static_cast<std::streamsize>((4 - picture.bytes.size() % 4) % 4));
    }
    // A failed open leaves the stream in its error state through the writes above, so a bad path
    // is reported here.
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.pack\n", argv[0]);
        return 2;
    }
    // The pictures are all drawn in memory before the output is opened, and the pack keeps the
    // order of these calls. The exit code is 2 for wrong usage and 1 for a failed write.
    pictures::PictureList list;
    pictures::AddSkinPictures(list);
    pictures::AddButtonStrips(list);
    pictures::AddPanelPictures(list);
    pictures::AddBrandPictures(list);
    if (!WritePack(list, argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
