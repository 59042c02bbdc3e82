/*
 * Answers queries about list entries and exports the open recording's image-quality records as
 * CSV. The GPS and G-sensor queries go through ForEachEntry, which opens the entries one after
 * another and lets a callback append their samples to one result. ReadUserData opens a codec of
 * its own instead, and ExportIQ works from a copy of m_iq without opening a recording.
 */
#include "player/MediaPlayCtrl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "recording/WZAVICodec.h"
#include "recording/WZCardAVICodec.h"
#include "recording/GSensorConvert.h"
#include "recording/GpsSamples.h"
#include "base/LibTrace.h"
#include "platform/core/MadeFile.h"
#include "platform/core/Text.h"

namespace {

// A malloc'ed copy of the bytes for the caller to release, or null for none.
uint8_t* CopyForCaller(const void* bytes, size_t size)
{
    // Tested here because malloc(0) may return a pointer, while the caller is promised null for no
    // data.
    if (size == 0)
        return nullptr;
    auto* copy = static_cast<uint8_t*>(std::malloc(size));
    if (copy)
        std::memcpy(copy, bytes, size);
    return copy;
}

}  // namespace

// With first 5 and count 3 it opens entries 5, 6 and 7; a count of 0 or less opens none. The
// callback runs before the next entry is opened and must not keep the codec reference.
void MediaPlayCtrl::ForEachEntry(int32_t first, int32_t count, const char* query,
                                 const std::function<void(WZCodecInstance&)>& read)
{
    WZCodecInstance* codec = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        codec = m_list.OpenCodecInstanceByIndex(first + i);
        if (!codec) {
            LibTrace("MediaPlayCtrl::%s - codec==NULL , index = %d \n", query, i);
            continue;
        }
        read(*codec);
    }
    if (codec)
        m_list.CloseCodecInstance(codec);
}

std::vector<_GpsValEntry> MediaPlayCtrl::GetGPSData(int32_t first, int32_t count)
{
    std::vector<_GpsValEntry> samples;
    if (!m_controller)
        return samples;
    ForEachEntry(first, count, "GetGPSData", [&](WZCodecInstance& codec) {
        int32_t length = 0;
        if (uint8_t* records = codec.ReadGPSData(&length)) {
            // The codec's buffer may be freed only after this conversion. Appending entry by entry
            // keeps the samples in list order.
            const std::vector<_GpsValEntry> part = ConvertGpsRecords(records, length, "AB");
            samples.insert(samples.end(), part.begin(), part.end());
            codec.FreeData(records);
        }
    });
    return samples;
}

std::vector<GSENSOR_VALENTRY> MediaPlayCtrl::GetGSensorData(int32_t first, int32_t count)
{
    std::vector<GSENSOR_VALENTRY> samples;
    if (!m_controller)
        return samples;
    ForEachEntry(first, count, "GetGSensorData", [&](WZCodecInstance& codec) {
        int32_t length = 0;
        GsensorChunkHeader header{};
        if (uint8_t* records = codec.ReadGSensorData(&length, &header)) {
            // Gains are taken anew for each entry, as they come with that recording's chunk
            // header.
            const uint8_t gains[3] = {header.params[0], header.params[1], header.params[2]};
            AppendGSensorSamples(records, length, gains, &samples);
            codec.FreeData(records);
        }
    });
    return samples;
}

int MediaPlayCtrl::ReadUserData(int32_t index, uint8_t** table, int32_t* tableLength, uint8_t** data,
                                int32_t* dataLength)
{
    std::u16string path;
    {
        // Held only for the check and the copy of the path, so opening and reading the file does
        // not hold up the list.
        auto hold = m_list.LockRecords();
        const std::vector<WZFileInfo>& records = m_list.GetFileInfoList();
        // The negative test comes first, since the cast would turn -1 into a huge number.
        if (index < 0 || static_cast<size_t>(index) >= records.size() || !records[index].path)
            return -1;
        path = records[index].path;
    }
    std::unique_ptr<AVIDec> codec;
    switch (m_list.GetMediaSourceMode()) {
    case kSourceHostFiles: codec = std::make_unique<WZAVICodec>(); break;
    case kSourceCard: codec = std::make_unique<WZCardAVICodec>(); break;
    default: return -1;
    }
    if (codec->Open(path.c_str(), true) != 0)
        return -1;
    // The caller's outputs are written only after this point; the returns of -1 above leave them
    // untouched.
    std::vector<AviUserDataEntry> entries;
    std::vector<uint8_t> bytes;
    const int result = codec->GetUserData(&entries, &bytes);
    codec->Close();
    // Callers read the table as raw 12-byte entries, so a change of the struct's size must stop
    // the build. Three entries give a table of 36 bytes.
    static_assert(sizeof(AviUserDataEntry) == 12, "user-data table entry");
    const size_t tableBytes = entries.size() * sizeof(AviUserDataEntry);
    if (table)
        *table = CopyForCaller(entries.data(), tableBytes);
    if (tableLength)
        *tableLength = static_cast<int32_t>(tableBytes);
    if (data)
        *data = CopyForCaller(bytes.data(), bytes.size());
    if (dataLength)
        *dataLength = static_cast<int32_t>(bytes.size());
    return result;
}

bool MediaPlayCtrl::ExportIQ(const char16_t* path)
{
    std::vector<pack_iq_info2> records;
    {
        // The copy lets the file be written without the lock, which OnVideoFrame needs for each
        // frame.
        std::lock_guard<std::mutex> hold(m_dataLock);
        records = m_iq;
    }
    if (records.empty() || !path)
        return false;
    const std::string name = platform::ToUtf8(path);
    platform::MadeFile made;
    FILE* file = made.Make(name) ? made.Open("w") : nullptr;
    if (!file)
        return false;
    bool written = std::fputs(kIqCsvHeader, file) >= 0;
    // After the first failed write the remaining records are passed over.
    for (const pack_iq_info2& record : records)
        written = written && std::fputs(IqCsvLine(record).c_str(), file) >= 0;
    // fclose stands first so that the file is closed even after a failed write. It also flushes
    // what is buffered, so a full disk may show only here.
    written = std::fclose(file) == 0 && written;
    // A cut-off table is no export: it never takes the name, and what was there stays.
    return written && made.Commit();
}
