/*
 * Reads one recording back from a card image through the program's own disk and AVI classes, and
 * gathers what they report in a ReadBack. The image is registered as a drive, the directory entry
 * gives the name, a file object gives the start address, and the codec then supplies index,
 * G-sensor records and pictures. If the drive, the disk or entry k is not available, the result
 * keeps its zero and empty defaults.
 */
#include "support/card/RecordingReadBack.h"

#include <optional>
#include <set>
#include <string>

#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "platform/core/DriveTable.h"
#include "platform/core/Text.h"
#include "recording/WZCardAVICodec.h"

namespace cardtest {

namespace {

bool IsPicture(const chunk_buf_t* chunk)
{
    // A JPEG picture begins with the bytes FF D8; the null and length tests must come first.
    return chunk && chunk->length >= 2 && chunk->data[0] == 0xFF && chunk->data[1] == 0xD8;
}

size_t PlayedFrames(WZCardAVICodec& reader, const std::vector<AviIndexEntry>& index)
{
    // Keyed by offset, so several index entries that point at one picture count as a single played
    // frame.
    std::set<uint32_t> pictures;
    chunk_buf_t* chunk = nullptr;
    for (size_t i = 0; i < index.size(); ++i) {
        // The same chunk pointer goes into each read and is freed once after the loop.
        if (index[i].id == kFcc00dc && IsPicture(reader.ReadChunkDataByIndex(&chunk, static_cast<int32_t>(i))))
            pictures.insert(index[i].offset);
    }
    reader.FreeChunk(chunk);
    return pictures.size();
}

// Gives back the drive letter an image took for reading it, where it had none before: a long
// run of tests reads back more images than there are letters.
class ImageDrive {
public:
    explicit ImageDrive(const std::string& image)
        : m_image(image), m_registeredBefore(platform::DriveTable::Instance().ByDevicePath(image).has_value())
    {
    }
    ~ImageDrive()
    {
        if (!m_registeredBefore)
            platform::DriveTable::Instance().UnregisterImage(m_image);
    }
    ImageDrive(const ImageDrive&) = delete;
    ImageDrive& operator=(const ImageDrive&) = delete;

    std::optional<platform::DriveInfo> Register() { return platform::DriveTable::Instance().RegisterImage(m_image); }

private:
    std::string m_image;
    bool m_registeredBefore;
};

}  // namespace

ReadBack ReadRecording(const std::string& image, size_t k)
{
    ReadBack back;
    // Declared before the disk, so it is destroyed after it and the letter is given up last, on
    // the early return too.
    ImageDrive imageDrive(image);
    const auto drive = imageDrive.Register();
    QDiskSystem disk;
    if (!drive || disk.Init(static_cast<char16_t>(drive->letter), 1) != kDiskInitOk ||
        k >= disk.GetFileEntryList().size())
        return back;
    const DirFileEntry& entry = disk.GetFileEntryList()[k];
    // Exactly 8 characters are taken, so the name field needs no terminator.
    const std::u16string name = platform::FromAnsi(std::string(entry.name, 8));
    {
        QDiskFileIO io(&disk);
        back.fileStart = io.Open(name.c_str(), u"r") ? io.WindowStart() : 0;
        io.Close();
    }
    WZCardAVICodec reader(&disk);
    // The qualified call runs AVIDec's Open itself, whatever a derived class may override.
    if (reader.AVIDec::Open(name.c_str(), true) == 0 && reader.GetContext()) {
        back.index = reader.GetContext()->index;
        back.headerFrames = reader.GetContext()->mainHeader.totalFrames;
        int32_t length = 0;
        uint8_t* records = reader.ReadGSensorData(&length, nullptr);
        // The records are copied before FreeData releases them.
        if (records)
            back.gsensor.assign(records, records + length);
        reader.FreeData(records);
        back.playedFrames = PlayedFrames(reader, back.index);
    }
    reader.AVIDec::Close();
    disk.Release();
    return back;
}

uint64_t ChunkAt(const ReadBack& recording, const AviIndexEntry& entry)
{
    // Index offsets count from the list's movie type, not from the start of the file, so both
    // bases are added. A recording that did not open has fileStart 0, and the sum is then no card
    // address.
    return recording.fileStart + kCardAviMovieTypeOffset + entry.offset;
}

}  // namespace cardtest
