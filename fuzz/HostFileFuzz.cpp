// The host file with its cipher: the input as one file, opened through DiskFileIO with the RC5
// cipher keyed by "abc" and two deciphered windows whose placement the input's first bytes give,
// then ranged reads around every edge of the windows and of the file, and seeks past them.
//
// Input layout (little endian; the whole input, these bytes included, is the file):
//   bytes 0..11   window 1: offset (int32, so negative offsets come too), length, plain prefix
//   bytes 12..23  window 2: the same
//   byte 24       the order the windows are set in (bit 0: window 2 first), whether the cipher is
//                 keyed (bit 1 clear) and whether the file is opened again between (bit 2)

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "card/DiskFileIO.h"
#include "support/FuzzTarget.h"
#include "support/InputFile.h"
#include "support/ScratchFolder.h"

namespace {

constexpr char kPassword[] = "abc";
constexpr size_t kParameterBytes = 25;

struct WindowPlace {
    int32_t offset;
    int32_t length;
    int32_t prefix;
};

int32_t Le32(const uint8_t* bytes)
{
    uint32_t value;
    std::memcpy(&value, bytes, sizeof(value));
    return static_cast<int32_t>(value);
}

// Reads count bytes at the position, from the start (kFileSeekSet) or back from the end.
void ReadAround(DiskFileIO& file, int64_t position, int32_t count, std::vector<uint8_t>& buffer)
{
    if (count < 0 || static_cast<size_t>(count) > buffer.size())
        return;
    if (file.Seek(position, kFileSeekSet) < 0)
        return;
    file.Read(buffer.data(), count);
    file.Tell();
    file.Eof();
}

void ReadEdges(DiskFileIO& file, const WindowPlace (&windows)[2])
{
    std::vector<uint8_t> buffer(1 << 16);
    const int64_t size = file.Position(kFileQuerySize);
    std::vector<int64_t> edges = {0, size};
    for (const WindowPlace& window : windows) {
        edges.push_back(window.offset);
        edges.push_back(int64_t{window.offset} + window.prefix);
        edges.push_back(int64_t{window.offset} + window.prefix + window.length);
    }
    // Reads that end on the edge, cross it by one byte or by several blocks, and start on it.
    for (int64_t edge : edges) {
        for (int32_t count : {1, 9, 33}) {
            ReadAround(file, edge - count, count, buffer);
            ReadAround(file, edge - 1, count, buffer);
            ReadAround(file, edge - 7, count, buffer);
            ReadAround(file, edge, count, buffer);
        }
    }
    // Everything in one read, in small steps, and across the end.
    ReadAround(file, 0, static_cast<int32_t>(std::min<int64_t>(size, static_cast<int64_t>(buffer.size()))), buffer);
    file.Seek(0, kFileSeekSet);
    while (file.Read(buffer.data(), 13) == 13) {
    }
    file.Seek(-5, kFileSeekEnd);
    file.Read(buffer.data(), 9);
    file.Seek(3, kFileSeekCur);
    file.Read(buffer.data(), 1);
    file.Error();
}

void SetWindows(DiskFileIO& file, const WindowPlace (&windows)[2], bool secondFirst)
{
    for (int i = 0; i < 2; ++i) {
        const bool first = (i == 0) != secondFirst;
        const WindowPlace& window = windows[first ? 0 : 1];
        const int32_t deciphered = first ? file.SetDecryptWindow1(window.offset, window.length, window.prefix)
                                         : file.SetDecryptWindow2(window.offset, window.length, window.prefix);
        // The prefix is the caller's to fill: here with a mark, so its reads differ from the file's.
        uint8_t* block = first ? file.GetWindow1() : file.GetWindow2();
        if (deciphered > 0 && block && window.prefix > 0)
            std::memset(block, 0xA5, static_cast<size_t>(window.prefix));
    }
}

// ---- Seeds ----

// Parameters, then a patterned body whose window ranges are enciphered in place by the file itself.
bool Seed(const std::string& directory, const std::string& name, const WindowPlace (&windows)[2], uint8_t flags,
          size_t bodyBytes)
{
    std::vector<uint8_t> bytes(kParameterBytes + bodyBytes);
    for (int i = 0; i < 2; ++i)
        std::memcpy(bytes.data() + 12 * i, &windows[i], sizeof(WindowPlace));
    bytes[24] = flags;
    for (size_t i = kParameterBytes; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);

    const std::string folder = fuzz::MakeScratchFolder();
    const std::string path = folder + "/" + name;
    const std::u16string widePath(path.begin(), path.end());
    bool made = fuzz::WriteSeed(folder, name, bytes);
    if (made) {
        DiskFileIO file;
        made = file.Open(widePath.c_str(), u"r+b") && file.SetCipher(kCipherRC5, kPassword);
        for (const WindowPlace& window : windows)
            made = made && file.EncryptRegion(int64_t{window.offset} + window.prefix, window.length, 0) > 0;
        file.Close();
    }
    return fuzz::KeepSeed(made, path, directory + "/" + name, folder);
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    // Windows as a protected recording has them (the first 320 bytes with an 8-byte plain
    // prefix, a later one), overlapping, and touching at an edge.
    return Seed(directory, "recording-like", {{0, 312, 8}, {592, 64, 8}}, 0, 1000) &&
           Seed(directory, "overlapping", {{40, 200, 16}, {120, 96, 0}}, 1, 600) &&
           Seed(directory, "touching", {{32, 64, 0}, {96, 128, 8}}, 4, 400);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input("protected.avi");
    if (!input.Write(data, size)) {
        std::fprintf(stderr, "HostFileFuzz: the input file could not be written\n");
        std::exit(EXIT_FAILURE);
    }
    if (size < kParameterBytes)
        return 0;
    WindowPlace windows[2];
    for (int i = 0; i < 2; ++i)
        windows[i] = {Le32(data + 12 * i), Le32(data + 12 * i + 4), Le32(data + 12 * i + 8)};
    const uint8_t flags = data[24];

    DiskFileIO file;
    if (!file.Open(input.WidePath(), u"rb"))
        return 0;
    file.SetCipher(kCipherRC5, (flags & 2) ? nullptr : kPassword);
    SetWindows(file, windows, flags & 1);
    ReadEdges(file, windows);
    if (flags & 4) {
        // Opening again drops the cipher and the windows: the same reads see the stored bytes.
        if (!file.Open(input.WidePath(), u"rb"))
            return 0;
        SetWindows(file, windows, flags & 1);
        ReadEdges(file, windows);
    }
    file.Close();
    return 0;
}
