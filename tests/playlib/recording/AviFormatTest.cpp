/*
 * Pins the on-disk layout of recordings: record sizes, field offsets, four-character codes, and
 * the small functions that classify recorder headers, resolutions and file starts. The
 * expectations are literal numbers and texts, so a changed field, packing or constant fails here.
 * The tests share no state and open no files; those with many inputs walk a table and print the
 * input that failed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "recording/AviFormat.h"

namespace {

// Copies the bytes of id in memory order, the order in which they go to a file. The text has its
// full length of 4 beforehand, so a trailing space as in "AVI " counts in the comparison.
std::string FourCCText(uint32_t id)
{
    std::string text(4, '\0');
    std::memcpy(text.data(), &id, 4);
    return text;
}

// The writer's header image with both streams, laid out record after record, must put every
// field at the file offset the recorder's fixed layout and the readers expect.
TEST(AviFormat, WriterHeaderRecordsLieAtTheirFileOffsets)
{
    struct Header {
        AviFileHeader file;
        AviVideoStreamList video;
        AviAudioStreamList audio;
        AviOdmlList odml;
        AviListHeader movi;
    };
    // 320 bytes in front of movi plus its 12-byte list header; padding between the records would
    // stop the build here.
    static_assert(sizeof(Header) == 332, "first chunk at 332");
    EXPECT_EQ(offsetof(Header, video), 88u);
    // The stream list starts at 88, and 12 bytes of list header plus 8 of chunk header put the
    // strh fields at 108. The audio list repeats this: 204 + 20 = 224.
    EXPECT_EQ(offsetof(Header, video.strh), 108u);
    EXPECT_EQ(offsetof(Header, video.strf), 164u);
    EXPECT_EQ(offsetof(Header, audio), 204u);
    EXPECT_EQ(offsetof(Header, audio.strh), 224u);
    EXPECT_EQ(offsetof(Header, audio.strf), 280u);
    EXPECT_EQ(offsetof(Header, odml), 296u);
    EXPECT_EQ(offsetof(Header, odml.totalFrames), 316u);
    EXPECT_EQ(offsetof(Header, movi), 320u);
}

TEST(AviFormat, FourCCsAreTheBytesInWrittenOrder)
{
    EXPECT_EQ(FourCCText(kFccRIFF), "RIFF");
    EXPECT_EQ(FourCCText(kFccAVI), "AVI ");
    EXPECT_EQ(FourCCText(kFcc01wb), "01wb");
    EXPECT_EQ(FourCCText(kFccUSR1), "USR1");
    EXPECT_EQ(FourCCText(VendorHeaderChunkId(0)), "wzh1");
    // The high byte is added to 'h' and the low byte to '1': 0x0102 gives 'h' + 1 = 'i' and '1' +
    // 2 = '3'.
    EXPECT_EQ(FourCCText(VendorHeaderChunkId(0x0102)), "wzi3");
    // Each byte wraps at 256 on its own.
    EXPECT_EQ(VendorHeaderChunkId(0xA0D0), MakeFourCC('w', 'z', static_cast<char>(0x08), static_cast<char>(0x01)));
}

TEST(AviFormat, RecorderHeaderKeepsTheOldHeaderAsItsFirst36Bytes)
{
    EXPECT_EQ(sizeof(WZAviHeader), 72u);
    EXPECT_EQ(kWZAviHeaderOldSize, offsetof(WZAviHeader, vendorId));
    // width occupies bytes 5 and 6, an odd offset, so the struct has to stay packed.
    EXPECT_EQ(offsetof(WZAviHeader, width), 5u);
    EXPECT_EQ(offsetof(WZAviHeader, height), 7u);
    EXPECT_EQ(offsetof(WZAviHeader, startTime), 18u);
    EXPECT_EQ(offsetof(WZAviHeader, noFrames), 27u);
    EXPECT_EQ(offsetof(WZAviHeader, recorderByte), 28u);
}

TEST(AviFormat, OldRecorderHeadersAreRecognised)
{
    struct Case {
        const char* version;
        uint32_t length;
        RecorderHeaderKind kind;
    };
    // From 72 bytes up the length decides alone, even for version "0400". Below that, Old0400
    // needs both "0400" and exactly 36 bytes.
    const Case cases[] = {
        {"0500", 72, RecorderHeaderKind::Current},    {"0400", 36, RecorderHeaderKind::Old0400},
        {"0500", 36, RecorderHeaderKind::OldUnknown}, {"0400", 40, RecorderHeaderKind::OldUnknown},
        {"0400", 4, RecorderHeaderKind::OldUnknown},  {"0400", 80, RecorderHeaderKind::Current},
    };
    for (const Case& c : cases) {
        // The array stays at 72 bytes even for the case with length 80, so the classifier must not
        // read as far as the length it is given.
        uint8_t header[72] = {};
        std::memcpy(header, c.version, 4);
        EXPECT_EQ(ClassifyRecorderHeader(header, c.length), c.kind) << c.version << " " << c.length;
    }
}

TEST(AviFormat, CardRecordingFieldsAndBlocks)
{
    EXPECT_EQ(kCardAviDirectoryOffset + offsetof(CardAviDirectory, gpsAddress), 330u);
    EXPECT_EQ(kCardAviDirectoryOffset + offsetof(CardAviDirectory, gsensorAddress), 326u);
    EXPECT_EQ(kCardGpsBlockDefault + 0x8000u, 0x8000000u);
    // The results fit 8 extra bytes rounded up to 512-byte sectors: 504 + 8 = 512 takes one, 505 +
    // 8 = 513 takes two.
    EXPECT_EQ(CardDataBlockReadLength(1), 512u);
    EXPECT_EQ(CardDataBlockReadLength(504), 512u);
    EXPECT_EQ(CardDataBlockReadLength(505), 1024u);
}

TEST(AviFormat, ResolutionClasses)
{
    struct Case {
        uint32_t width, height;
        uint8_t cls;
    };
    // Width and height are not interchangeable: 1080x1920 gets 0, the same as the unlisted size
    // 800x600.
    const Case cases[] = {{1920, 1080, 8}, {1280, 720, 1}, {1280, 480, 5}, {1440, 240, 5}, {640, 480, 2},
                          {640, 360, 6},   {640, 390, 6},  {720, 480, 3},  {720, 240, 3},  {720, 576, 4},
                          {720, 288, 4},   {800, 600, 0},  {1080, 1920, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ResolutionClass(c.width, c.height), c.cls) << c.width << "x" << c.height;
    }
}

TEST(AviFormat, FileStartsArePlainProtectedOrRefused)
{
    struct Case {
        const char* first12;
        AviFileStart kind;
        uint8_t delta;
    };
    // Protected starts: "RIFF" with d added to each byte, the form type enciphered.
    auto raised = [](uint8_t d) {
        // The explicit length 12 keeps the zero bytes of the RIFF length, which would otherwise
        // end the text.
        std::string text("RIFF\x10\0\0\0xxxx", 12);
        for (int i = 0; i < 4; ++i)
            text[i] = static_cast<char>(text[i] + d);
        return text;
    };
    const std::string plainRiff("RIFF\x10\0\0\0AVI ", 12);
    const std::string plainQiff("QIFF\x10\0\0\0AVIX", 12);
    const std::string wave("RIFF\x10\0\0\0WAVE", 12);
    std::string d5 = raised(5), d29 = raised(29), d21 = raised(21), d3 = raised(3), d33 = raised(33);
    std::string mixed = d21;
    // The last byte is now raised by 25 and the other three by 21, so no single delta fits.
    mixed[3] = static_cast<char>(mixed[3] + 4);
    const Case cases[] = {
        {plainRiff.data(), AviFileStart::Plain, 0},    {plainQiff.data(), AviFileStart::Plain, 0},
        {wave.data(), AviFileStart::NotRecording, 0},  {d5.data(), AviFileStart::Protected, 5},
        {d21.data(), AviFileStart::Protected, 21},     {d29.data(), AviFileStart::Protected, 29},
        {d3.data(), AviFileStart::NotRecording, 0},    {d33.data(), AviFileStart::NotRecording, 0},
        {mixed.data(), AviFileStart::NotRecording, 0},
    };
    for (const Case& c : cases) {
        // A value that no case expects, so a match proves that the call stored the delta.
        uint8_t delta = 0xEE;
        const AviFileStart kind = ClassifyAviStart(reinterpret_cast<const uint8_t*>(c.first12), &delta);
        EXPECT_EQ(kind, c.kind) << std::string(c.first12, 4);
        if (kind != AviFileStart::NotRecording) {
            EXPECT_EQ(delta, c.delta);
        }
    }
    // The window grows by 16 bytes per step of delta, 16 * (delta - 1): 5 gives 64, 21 gives 320
    // and 29 gives 448.
    EXPECT_EQ(ProtectedWindowLength(5), 64u);
    EXPECT_EQ(ProtectedWindowLength(kProtectDelta), 320u);
    EXPECT_EQ(ProtectedWindowLength(29), 448u);
}

}  // namespace
