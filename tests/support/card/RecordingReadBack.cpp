#include "support/card/RecordingReadBack.h"

#include <set>

#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "platform/core/DriveTable.h"
#include "platform/core/Text.h"
#include "recording/WZCardAVICodec.h"

namespace cardtest {

namespace {

bool IsPicture(const chunk_buf_t* chunk)
{
    return chunk && chunk->length >= 2 && chunk->data[0] == 0xFF && chunk->data[1] == 0xD8;
}

size_t PlayedFrames(WZCardAVICodec& reader, const std::vector<AviIndexEntry>& index)
{
    std::set<uint32_t> pictures;
    chunk_buf_t* chunk = nullptr;
    for (size_t i = 0; i < index.size(); ++i) {
        if (index[i].id == kFcc00dc && IsPicture(reader.ReadChunkDataByIndex(&chunk, static_cast<int32_t>(i))))
            pictures.insert(index[i].offset);
    }
    reader.FreeChunk(chunk);
    return pictures.size();
}

}  // namespace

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
        back.playedFrames = PlayedFrames(reader, back.index);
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
