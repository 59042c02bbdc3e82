#include "support/card/RecordingReadBack.h"

#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "platform/core/DriveTable.h"
#include "platform/core/Text.h"
#include "recording/WZCardAVICodec.h"

namespace cardtest {

ReadBack ReadRecording(const std::string& image, size_t k)
{
    ReadBack back;
    const auto drive = platform::DriveTable::Instance().RegisterImage(image);
    QDiskSystem disk;
    if (!drive || disk.Init(static_cast<char16_t>(drive->letter), 1) != kDiskInitOk ||
        k >= disk.GetFileEntryList().size())
        return back;
    const DirFileEntry& entry = disk.GetFileEntryList()[k];
    const std::u16string name = platform::FromAnsi(std::string(entry.name, 8));
    {
        QDiskFileIO io(&disk);
        back.fileStart = io.Open(name.c_str(), u"r") ? io.WindowStart() : 0;
        io.Close();
    }
    WZCardAVICodec reader(&disk);
    if (reader.AVIDec::Open(name.c_str(), true) == 0 && reader.GetContext()) {
        back.index = reader.GetContext()->index;
        back.headerFrames = reader.GetContext()->mainHeader.totalFrames;
        int32_t length = 0;
        uint8_t* records = reader.ReadGSensorData(&length, nullptr);
        if (records)
            back.gsensor.assign(records, records + length);
        reader.FreeData(records);
    }
    reader.AVIDec::Close();
    disk.Release();
    return back;
}

uint64_t ChunkAt(const ReadBack& recording, const AviIndexEntry& entry)
{
    return recording.fileStart + kCardAviMovieTypeOffset + entry.offset;
}

}  // namespace cardtest
