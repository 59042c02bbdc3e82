// ondra-card record CARD [--count N] [--seconds S] [--lock K] [--size WxH] [--sound-rate HZ]: test
// recordings written into the card's preallocated recording files as the recorder writes them.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/WZPlayLib.h"
#include "card/QDiskSystem.h"
#include "CardFileTable.h"
#include "CardMessages.h"
#include "CardRecording.h"
#include "CardStart.h"
#include "Commands.h"
#include "GpsLogImage.h"
#include "GpsRoute.h"
#include "RecArguments.h"
#include "RecordingClock.h"
#include "Report.h"
#include "card/CardLayout.h"
#include "CardDamage.h"
#include "card/StoReader.h"
#include "platform/core/Text.h"

namespace {

// Parses the options, opens the card and turns away one that is read-only, has a damaged file
// table or is refused by the card reader, all before the first write. Each recording is then
// generated and written into a card file of the exact recording length, while its GPS bytes are
// kept aside. The lock map follows, and last the GPS log built from those bytes. One QDiskSystem
// carries every write, so an exit after it has opened releases it first.
constexpr uint8_t kLockedByte = 0x02;
// The recordings follow each other from this moment, along one route.
constexpr RecordingStart kFirstStart{2026, 1, 1, 12, 0, 0};
// The vendor value the recorder writes into its headers; the viewer lists only its recordings.
constexpr uint32_t kRecorderVendor = 0x2000;

// Picture size and sound rate start from a default RecordingOptions, so leaving out those options
// gives the same values as the shared defaults.
struct RecordRequest {
    int count = 3;
    int seconds = 10;
    int lock = 0;
    int width = RecordingOptions().width;
    int height = RecordingOptions().height;
    int soundRate = RecordingOptions().soundRate;
};

// A picture size the recording tool accepts.
bool ParseSize(const std::string& text, RecordRequest* request)
{
    // The shared option parser judges the text, so no second list of sizes is kept here. Its error
    // text is dropped because ParseRequest prints its own message.
    std::string error;
    const std::optional<RecordingOptions> sized = ParseRecordingOptions({"--size", text}, &error);
    if (!sized)
        return false;
    request->width = sized->width;
    request->height = sized->height;
    return true;
}

// A sound rate the recording tool accepts.
bool ParseSoundRate(const std::string& text, RecordRequest* request)
{
    std::string error;
    const std::optional<RecordingOptions> rated = ParseRecordingOptions({"--sound-rate", text}, &error);
    if (!rated)
        return false;
    request->soundRate = rated->soundRate;
    return true;
}

// Accepts a decimal number from min to max and leaves *value untouched otherwise. The range is
// checked while the number is still a long, so the cast to int cannot cut it.
bool ParseCount(const std::string& text, int min, int max, int* value)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || parsed < min || parsed > max)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

// Reads name and value pairs after the card argument at index 0. A repeated option overwrites the
// earlier value.
bool ParseRequest(const std::vector<std::string>& arguments, RecordRequest* request)
{
    for (size_t i = 1; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size()) {
            std::fprintf(stderr, "ondra-card: \"%s\" needs a value\n", arguments[i].c_str());
            return false;
        }
        const std::string& name = arguments[i];
        const std::string& value = arguments[i + 1];
        // The count stops one below kMaxRecordings because RunRecord needs one more file than
        // there are recordings.
        bool ok;
        if (name == "--count")
            ok = ParseCount(value, 1, static_cast<int>(kMaxRecordings) - 1, &request->count);
        else if (name == "--seconds")
            ok = ParseCount(value, 1, 300, &request->seconds);
        else if (name == "--lock")
            ok = ParseCount(value, 0, static_cast<int>(kMaxRecordings), &request->lock);
        else if (name == "--size")
            ok = ParseSize(value, request);
        else if (name == "--sound-rate")
            ok = ParseSoundRate(value, request);
        else {
            std::fprintf(stderr, "ondra-card: unknown option \"%s\"\n", name.c_str());
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "ondra-card: \"%s\" is not a usable value for %s\n", value.c_str(), name.c_str());
            return false;
        }
    }
    // Compared only after the loop, so that --lock may stand before --count; without --count the
    // default of 3 is the limit.
    if (request->lock > request->count) {
        std::fprintf(stderr, "ondra-card: --lock %d is more than the %d recordings\n", request->lock, request->count);
        return false;
    }
    return true;
}

// The name alone, without the extension, is what the files are opened by. strnlen bounds the read
// for a name that fills its array with no terminating zero.
std::u16string EntryName(const DirFileEntry& entry)
{
    return platform::FromAnsi(std::string(entry.name, strnlen(entry.name, sizeof(entry.name))));
}

std::string EntryFileName(const DirFileEntry& entry)
{
    return std::string(entry.name, strnlen(entry.name, sizeof(entry.name))) + "." +
           std::string(entry.extension, strnlen(entry.extension, sizeof(entry.extension)));
}

// Writes whole sectors into the open card file at an offset.
bool WriteAt(QDiskFileIO& file, int64_t offset, const std::vector<uint8_t>& bytes)
{
    // A short write counts as a failure, just as a seek that lands elsewhere does.
    return file.Seek(offset, kFileSeekSet) == offset &&
           file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size());
}

// Puts the AVI data at the file's start and the three data blocks at their fixed offsets. The
// first failing part skips the rest, and the file is closed either way.
bool WriteRecordingFile(QDiskSystem& card, const DirFileEntry& entry, const CardRecording& recording)
{
    QDiskFileIO file(&card);
    const std::u16string name = EntryName(entry);
    if (!file.Open(name.c_str(), u"w"))
        return false;
    const bool ok = WriteAt(file, 0, recording.avi) && WriteAt(file, kCardIqBlockDefault, recording.iqBlock) &&
                    WriteAt(file, kCardGsensorBlockDefault, recording.gsensorBlock) &&
                    WriteAt(file, kCardGpsBlockDefault, recording.gpsBlock);
    file.Close();
    return ok;
}

bool WriteWholeFile(QDiskSystem& card, const DirFileEntry& entry, const std::vector<uint8_t>& bytes)
{
    QDiskFileIO file(&card);
    const std::u16string name = EntryName(entry);
    if (!file.Open(name.c_str(), u"w"))
        return false;
    const bool ok = WriteAt(file, 0, bytes);
    file.Close();
    return ok;
}

// Sets the lock bytes of the recordings written: the first `lock` of them locked, the others
// unlocked; the rest of the map stays as it is.
bool WriteLocks(QDiskSystem& card, const std::vector<DirFileEntry>& entries, int count, int lock)
{
    // The map is read whole, changed in memory and written back, which is what preserves the other
    // entries. The caller must pass at least `count` entries.
    CardLockMap map;
    const int64_t address = static_cast<int64_t>(card.GetLockMapAddr());
    if (!card.SeekDevice(address, kSeekFromBegin) || !card.ReadDevice(&map, sizeof(map)))
        return false;
    // The slot comes from the entry's own index in the card's table, not from k. With count 3 and
    // lock 1, the first entry's slot gets 0x02 and the next two get 0.
    for (int k = 0; k < count; ++k)
        map.entries[entries[static_cast<size_t>(k)].index].state = k < lock ? kLockedByte : 0;
    return card.SeekDevice(address, kSeekFromBegin) && card.WriteDevice(&map, sizeof(map), CardWritePurpose::LockMap);
}

// Builds the options of recording k so that it starts where the one before it ends, in time and on
// the route. With 10 s recordings, k = 2 gives an offset of 20 s: it starts at 12:00:20, at the
// position reached after 20 s.
RecordingOptions OptionsOf(const RecordRequest& request, int k)
{
    RecordingOptions options;
    options.seconds = request.seconds;
    options.vendorId = kRecorderVendor;
    options.width = request.width;
    options.height = request.height;
    options.soundRate = request.soundRate;
    const int64_t offset = static_cast<int64_t>(k) * request.seconds;
    uint8_t time[6];
    RecorderTimeBytes(kFirstStart, offset, time);
    // The year byte counts from 2000, so it is added back here.
    options.start = {2000 + time[0], time[1], time[2], time[3], time[4], time[5]};
    const RoutePosition where = PositionOnRoute(options.route, static_cast<double>(offset));
    options.route.latitude = where.latitude;
    options.route.longitude = where.longitude;
    options.route.heading = where.heading;
    return options;
}

// Refuses a card whose file table the library's jobs would refuse: the recordings go into the
// files the table names, so files that share clusters would be written over each other.
int RefuseDamagedFileTable(QDiskSystem& card)
{
    const FileTableFault fault = CheckCardFileTable(card);
    if (fault.kind == FileTableFault::Kind::None)
        return 0;
    // The card is released here because the caller returns at once on a nonzero status.
    card.Release();
    return ReportFailureBecause(DamagedCardMessage(CardLayoutFaultName(CardLayoutFault::FileTable)),
                                kDiskInitNoFileTable, DescribeFileTableFault(fault));
}

}  // namespace

// Returns 2 for a command line it cannot use, before the card is opened. A failure midway does not
// undo the recordings already written.
int RunRecord(const std::vector<std::string>& arguments)
{
    RecordRequest request;
    if (!ParseRequest(arguments, &request))
        return 2;
    QDiskSystem card;
    platform::DriveInfo drive;
    if (const int status = OpenCardReader(arguments[0], &card, &drive))
        return status;
    if (card.IsReadOnly()) {
        card.Release();
        return ReportFailure(CardReadOnlyMessage(), kCardToolReadOnly);
    }
    if (const int status = RefuseDamagedFileTable(card))
        return status;
    // The reader lists a card whose partition table names another first volume, but nothing
    // may be written to it.
    if (const int refused = CardReaderRefusal(drive); refused != kDiskInitOk) {
        card.Release();
        return ReportCardFailure(CardOpenMessage(refused, drive.letter), refused, drive);
    }
    // Recordings go into the first files, the GPS log into the last one.
    std::vector<DirFileEntry> files;
    // Only files of exactly the recording length qualify, and their order in the table decides
    // which one takes which recording.
    for (const DirFileEntry& entry : card.GetFileEntryList())
        if (entry.fileLength == kRecordingFileLength)
            files.push_back(entry);
    // The extra file keeps the log off the recordings: with a count of 3 and four files, the
    // recordings take files 0 to 2 and the log takes file 3.
    if (static_cast<int>(files.size()) < request.count + 1) {
        card.Release();
        std::fprintf(stderr, "ondra-card: the card has %zu recording files; %d recordings and the GPS log need %d\n",
                     files.size(), request.count, request.count + 1);
        return 1;
    }

    const std::string scratch = std::filesystem::temp_directory_path().string();
    std::vector<std::vector<uint8_t>> gpsSegments;
    for (int k = 0; k < request.count; ++k) {
        const DirFileEntry& entry = files[static_cast<size_t>(k)];
        RecordingContent content(OptionsOf(request, k));
        CardRecording recording;
        std::string error;
        if (!MakeCardRecording(content, scratch, &recording, &error)) {
            card.Release();
            std::fprintf(stderr, "ondra-card: %s\n", error.c_str());
            return 1;
        }
        if (!WriteRecordingFile(card, entry, recording)) {
            card.Release();
            return ReportCardFailure("the recording cannot be written into " + EntryFileName(entry), -1, drive);
        }
        // Kept in recording order, one segment for each recording, for the log written at the end.
        gpsSegments.push_back(content.GpsBytes());
        const RecordingStart& start = content.Options().start;
        std::printf("%s: %04d-%02d-%02d %02d:%02d:%02d, %d frames at %d fps, %zu GPS samples%s\n",
                    EntryFileName(entry).c_str(), start.year, start.month, start.day, start.hour, start.minute,
                    start.second, content.TotalFrames(), content.Options().fps, content.GpsRecords().size(),
                    k < request.lock ? ", locked" : "");
    }
    // Locks are set only once all the recordings are on the card.
    if (!WriteLocks(card, files, request.count, request.lock)) {
        card.Release();
        return ReportCardFailure("the lock map cannot be written", -1, drive);
    }
    const DirFileEntry& logEntry = files.back();
    // An empty image means that no log could be made, and is reported like a failed write.
    const std::vector<uint8_t> log = GpsLogImage(gpsSegments, logEntry.fileLength);
    if (log.empty() || !WriteWholeFile(card, logEntry, log)) {
        card.Release();
        return ReportCardFailure("the GPS log cannot be written into " + EntryFileName(logEntry), -1, drive);
    }
    std::printf("GPS log: %s, %zu segments\n", EntryFileName(logEntry).c_str(), gpsSegments.size());
    card.Release();
    return 0;
}
