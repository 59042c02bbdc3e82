/*
 * Fills existing recording files on a formatted card with generated recordings. The card is opened
 * by drive letter, its files of the recording length are picked in list order, and each recording
 * is built and written into the file of the same rank. The lock map is updated last, once all
 * recordings are in place, and the card is released whether or not the writing succeeded.
 */
#include "CardRecordings.h"

#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "CardRecording.h"
#include "card/CardLayout.h"
#include "card/StoReader.h"
#include "platform/core/Text.h"

#include <cstring>
#include <filesystem>

namespace viewermain {

namespace {

constexpr uint8_t kManualLockByte = 0x02;

std::u16string EntryName(const DirFileEntry& entry)
{
    // The length is bounded by the field, since a name that fills it has no terminating zero.
    return platform::FromAnsi(std::string(entry.name, strnlen(entry.name, sizeof(entry.name))));
}

bool WriteAt(QDiskFileIO& file, int64_t offset, const std::vector<uint8_t>& bytes)
{
    // A seek that lands elsewhere or a write that stores fewer bytes than given counts as failure.
    return file.Seek(offset, kFileSeekSet) == offset &&
           file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
}

bool WriteInto(QDiskSystem& card, const DirFileEntry& entry, const CardRecording& recording)
{
    QDiskFileIO file(&card);
    if (!file.Open(EntryName(entry).c_str(), u"w"))
        return false;
    // The four parts lie at fixed offsets within one file. The first failure skips the rest, but
    // the file is still closed and parts already written stay.
    const bool written = WriteAt(file, 0, recording.avi) && WriteAt(file, kCardIqBlockDefault, recording.iqBlock) &&
                         WriteAt(file, kCardGsensorBlockDefault, recording.gsensorBlock) &&
                         WriteAt(file, kCardGpsBlockDefault, recording.gpsBlock);
    file.Close();
    return written;
}

// Needs at least as many files as recordings, which Record checks before calling.
bool WriteLocks(QDiskSystem& card, const std::vector<DirFileEntry>& files,
                const std::vector<CardRecordingSpec>& recordings)
{
    CardLockMap map;
    const auto address = static_cast<int64_t>(card.GetLockMapAddr());
    // The whole map is read first so that entries of files not used here keep their state when it
    // is written back.
    if (!card.SeekDevice(address, kSeekFromBegin) || !card.ReadDevice(&map, sizeof(map)))
        return false;
    for (size_t k = 0; k < recordings.size(); ++k)
        map.entries[files[k].index].state = recordings[k].locked ? kManualLockByte : 0;
    // Reading moved the device position, so it is set back to the start of the map before writing.
    return card.SeekDevice(address, kSeekFromBegin) && card.WriteDevice(&map, sizeof(map), CardWritePurpose::LockMap);
}

bool Record(QDiskSystem& card, const std::vector<CardRecordingSpec>& recordings, std::string* error)
{
    std::vector<DirFileEntry> files;
    for (const DirFileEntry& entry : card.GetFileEntryList())
        if (entry.fileLength == kRecordingFileLength)
            files.push_back(entry);
    // Checked before anything is written, so a card with too few files stays unchanged.
    if (files.size() < recordings.size()) {
        *error = "the card has too few recording files";
        return false;
    }
    const std::string scratch = std::filesystem::temp_directory_path().string();
    for (size_t k = 0; k < recordings.size(); ++k) {
        RecordingContent content(recordings[k].options);
        // Declared inside the loop, so only one recording's blocks are held in memory at a time.
        CardRecording recording;
        if (!MakeCardRecording(content, scratch, &recording, error))
            return false;
        if (!WriteInto(card, files[k], recording)) {
            *error = "a recording cannot be written";
            return false;
        }
    }
    if (!WriteLocks(card, files, recordings)) {
        *error = "the lock map cannot be written";
        return false;
    }
    return true;
}

}  // namespace

bool RecordOnCard(char letter, const std::vector<CardRecordingSpec>& recordings, std::string* error)
{
    QDiskSystem card;
    if (card.Init(static_cast<char16_t>(letter), 1) != kDiskInitOk) {
        *error = "the card cannot be opened";
        return false;
    }
    const bool recorded = Record(card, recordings, error);
    card.Release();
    return recorded;
}

}  // namespace viewermain
