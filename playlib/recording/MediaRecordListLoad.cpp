/*
 * Fills the record list from a folder, a set of paths, one file or the card's directory. Each load
 * clears the old records, passes its candidates through Recognise, collects the accepted ones with
 * Take in a local Loaded and swaps that in with Commit. List loads then call HandPlayList, which
 * must follow Commit because it reads the committed records; LoadFile skips it and, in host mode,
 * opens the file in the engine itself. Recognition uses a temporary codec and no lock, so slow
 * file access does not block readers of the list.
 */
#include <algorithm>
#include <cstring>

#include "card/QDiskSystem.h"
#include "base/LibTrace.h"
#include "recording/MediaRecordList.h"
#include "card/RecordStart.h"
#include "platform/core/FindFile.h"
#include "platform/core/Text.h"

namespace {

// What the recognition reads of a recording: its container id and up to 72 bytes of its
// recorder header, with the header's real length.
struct RawHeader {
    bool opened = false;
    uint32_t container = 0;
    // May be larger than the bytes kept; the recognition tests this real length, not the size of
    // the array.
    int32_t length = 0;
    uint8_t bytes[kWZAviHeaderSize] = {};
};

// A template because GetContext is called on the codec type itself; the other calls go through its
// decoder and recorder interfaces.
template <typename Codec>
RawHeader ReadRawHeader(Codec& codec, const std::u16string& path, bool parse)
{
    RawHeader raw;
    MediaDecoderInstance& decoder = codec;
    if (decoder.Open(path.c_str(), parse) != 0)
        return raw;
    raw.opened = true;
    // The container id is read while the decoder is still open.
    if (const avi_reader_t* context = codec.GetContext())
        raw.container = context->firstFourcc;
    WZCodecInstance& recorder = codec;
    int32_t length = 0;
    if (uint8_t* header = recorder.ReadHeaderData(&length)) {
        raw.length = std::max<int32_t>(length, 0);
        // A short header leaves the rest of the array zero: a length of 40 copies 40 bytes and
        // leaves the last 32 at 0. The later fixed-size compares and copies rely on that.
        std::memcpy(raw.bytes, header, std::min<size_t>(static_cast<size_t>(raw.length), sizeof(raw.bytes)));
        recorder.FreeData(header);
    }
    decoder.Close();
    return raw;
}

uint16_t SizeInMiB(uint64_t size)
{
    // Rounds down: 5,767,168 bytes, or 5.5 MiB, gives 5, and anything below 1 MiB gives 0.
    return static_cast<uint16_t>(size >> 20);
}

// Whether the path names a folder. The file system answers for a path that exists (a folder may
// have a full stop in its name, "trip.2026"); for one that does not, a slash or backslash before
// any full stop, scanning from the end, marks a folder, and a path with neither is a file.
bool IsFolderPath(const std::u16string& path)
{
    if (const std::optional<platform::FoundFile> found = platform::FindFile(path))
        return found->directory;
    // For paths that do not exist, "a.b/clip" meets the slash first and counts as a folder, while
    // "a/clip.avi" meets the full stop first and counts as a file.
    for (size_t i = path.size(); i > 0; --i) {
        const char16_t c = path[i - 1];
        if (c == u'.')
            return false;
        if (c == u'/' || c == u'\\')
            return true;
    }
    return false;
}

}  // namespace

// Opens the candidate, checks its header, builds the record and asks the filter. A default result
// means the header cannot be listed; usable without accepted means that only the filter refused
// it.
MediaRecordList::Recognised MediaRecordList::Recognise(const Candidate& candidate, Loader loader, int32_t mode)
{
    // Single loads open the file with parsing on, list loads with it off.
    const bool single = loader == Loader::SingleFile || loader == Loader::CardFile;
    const std::string name = platform::ToUtf8(candidate.path);
    RawHeader raw;
    if (mode == kSourceCard) {
        WZCardAVICodec codec(&m_card);
        raw = ReadRawHeader(codec, candidate.path, single);
    } else {
        WZAVICodec codec;
        raw = ReadRawHeader(codec, candidate.path, single);
    }
    Recognised result;
    if (!raw.opened)
        return result;
    const bool current = raw.length >= static_cast<int32_t>(kWZAviHeaderSize);
    if (mode == kSourceCard) {
        // Card recordings need the exact current header size, so the old format is accepted from
        // host files only.
        if (raw.length != static_cast<int32_t>(kWZAviHeaderSize)) {
            if (single)
                LibTrace("%s is not WZ AVI format \n", name.c_str());
            else
                LibTrace("MediaPlayCtrl::LoadFileList - %s is not WZ AVI format \n", name.c_str());
            return result;
        }
        if (loader == Loader::Card) {
            // Set in the raw bytes before the record is copied from them below.
            raw.bytes[offsetof(WZAviHeader, zero16)] = candidate.cardIndex;
            raw.bytes[offsetof(WZAviHeader, zero26)] = candidate.cardLock;
        }
    } else if (current) {
        if (raw.bytes[offsetof(WZAviHeader, resolutionClass)] == 5)
            return result;
    } else if (raw.length == 0) {
        if (!single)
            LibTrace("MediaPlayCtrl::LoadFileList - %s doesn't have WZ AVI header \n", name.c_str());
        return result;
    } else {
        if (loader == Loader::Folder)
            LibTrace("MediaPlayCtrl::LoadFileList - %s is Old WZ AVI Header Format \n", name.c_str());
        else if (single)
            LibTrace("MediaPlayCtrl::LoadFile - %s is Old WZ AVI Header Format \n", name.c_str());
        // Both the version bytes and the exact old size must match. The trace above is written
        // before this test, so it also appears for headers that are then refused.
        if (std::memcmp(raw.bytes, kWZAviHeaderVersionOld, 4) != 0 ||
            raw.length != static_cast<int32_t>(kWZAviHeaderOldSize))
            return result;
        if (single)
            LibTrace("MediaPlayCtrl::LoadFile - %s is Old WZ AVI Header Format Version 0400 \n", name.c_str());
        else
            LibTrace("MediaPlayCtrl::LoadFileList - %s is Old WZ AVI Header Format Version 0400 \n", name.c_str());
    }
    // Set before the filter runs, because LoadFile plays a usable recording even when the filter
    // keeps it off the list.
    result.usable = true;

    WZFileInfo& info = result.info;
    // Header bytes 4 to 35 land on the first 32 bytes of WZFileInfo, so the two layouts must stay
    // in step.
    std::memcpy(&info, raw.bytes + 4, 32);
    // Host loads replace the header's size and state with what the file system reports. The card
    // loaders keep the header's values, and Card adds only the directory's file size.
    switch (loader) {
    case Loader::Folder:
    case Loader::PathList:
        info.sizeMiB = SizeInMiB(candidate.size);
        info.state = candidate.attributes;
        info.extra[0] = info.extra[1] = 0;
        info.fileSize = candidate.size;
        info.attributes = loader == Loader::Folder ? candidate.attributes : 0;
        break;
    case Loader::SingleFile:
        info.sizeMiB = SizeInMiB(candidate.size);
        info.state = 0;
        info.fileSize = candidate.size;
        break;
    case Loader::Card: info.fileSize = candidate.size; break;
    case Loader::CardFile: break;
    }

    // The filter sees the record's bytes in place of the header's; an old header has no
    // vendor id or flags.
    uint8_t copy[kWZAviHeaderSize] = {};
    // The copy is put together as 4 version bytes, 32 record bytes and the last 36 header bytes,
    // 72 in all. For an old header the last 36 stay zero.
    std::memcpy(copy, raw.bytes, 4);
    std::memcpy(copy + 4, &info, 32);
    if (current)
        std::memcpy(copy + 36, raw.bytes + 36, kWZAviHeaderSize - 36);
    result.accepted = IsRecordingAccepted(copy, raw.container, mode);
    // The text sits in its own heap object because info.path points into it. A string held by
    // value could store a short path inside itself, and the pointer would break when the result is
    // moved.
    if (result.accepted) {
        result.path = std::make_unique<std::u16string>(candidate.path);
        info.path = result.path->c_str();
    }
    return result;
}

void MediaRecordList::Take(Recognised recognised, Loaded* loaded)
{
    if (!recognised.accepted)
        return;
    // Moving the unique_ptr leaves the string where it is, so the path pointer in the copied
    // record stays valid.
    loaded->records.push_back(recognised.info);
    loaded->paths.push_back(std::move(recognised.path));
}

std::vector<MediaRecordList::Candidate> MediaRecordList::ScanFolder(const std::u16string& folder)
{
    std::vector<Candidate> candidates;
    std::vector<platform::FoundFile> entries;
    // A folder that cannot be listed looks the same to the caller as one without recordings.
    if (!platform::ListFolder(folder, &entries))
        return candidates;
    // Folder "rec" and folder "rec/" both give "rec/a.avi".
    const bool separated = !folder.empty() && folder.back() == u'/';
    for (const platform::FoundFile& entry : entries) {
        // Only regular files: opening a pipe or a device of that name would wait or read forever.
        if (!entry.regular || !platform::HasExtension(entry.name, u".avi"))
            continue;
        Candidate candidate;
        candidate.path = separated ? folder + entry.name : folder + u"/" + entry.name;
        candidate.size = entry.size;
        candidate.attributes = entry.readOnly ? kFileAttrReadOnly : 0;
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

std::vector<MediaRecordList::Candidate> MediaRecordList::CardEntries()
{
    std::vector<Candidate> candidates;
    if (!m_card.IsInit())
        return candidates;
    for (const DirFileEntry& entry : m_card.GetFileEntryList()) {
        // The name is the entry's 8-bit text up to its first zero, but never beyond the name and
        // extension: the lock byte and running index that follow are no part of it.
        const char* text = entry.name;
        const size_t limit = sizeof(entry.name) + sizeof(entry.extension);
        Candidate candidate;
        candidate.path = platform::FromAnsi(std::string_view(text, strnlen(text, limit)));
        candidate.size = entry.fileLength;
        candidate.cardIndex = entry.index;
        candidate.cardLock = entry.lockState;
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

// Invalidates the WZFileInfo pointers and path pointers handed out before, but leaves the engine
// and its play list alone.
void MediaRecordList::ClearRecords()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_records.clear();
    m_paths.clear();
    m_cursor = 0;
}

void MediaRecordList::Commit(Loaded loaded, bool sort)
{
    // Sorting works on local data before the lock is taken. Only the records are reordered, so
    // m_paths no longer matches them by index; it just owns the text they point to.
    if (sort)
        std::sort(loaded.records.begin(), loaded.records.end(), CompareRecordStart);
    std::lock_guard<std::mutex> hold(m_lock);
    m_records = std::move(loaded.records);
    m_paths = std::move(loaded.paths);
    m_cursor = 0;
}

void MediaRecordList::HandPlayList()
{
    std::vector<ListFileInfo> list;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // The paths are copied into the play list, so the engine does not depend on m_paths, and
        // the lock is released before the engine is called.
        for (const WZFileInfo& record : m_records)
            list.push_back({record.path, record.fileSize, record.attributes});
    }
    m_engine.CloseAll();
    if (list.empty())
        m_engine.ClearPlayList();
    else
        m_engine.SetPlayList(list);
}

int MediaRecordList::LoadFileList(const char16_t* folder)
{
    // Cleared before any check, so a refused or empty load still leaves an empty record list.
    ClearRecords();
    const int32_t mode = GetMediaSourceMode();
    std::vector<Candidate> candidates;
    if (mode == kSourceHostFiles) {
        if (!folder || !*folder)
            return 0;
        candidates = ScanFolder(folder);
        // This early return leaves the engine and its play list as they were. An empty card goes
        // on instead, and HandPlayList then clears the play list.
        if (candidates.empty())
            return 0;
    } else {
        candidates = CardEntries();
    }
    const Loader loader = mode == kSourceCard ? Loader::Card : Loader::Folder;
    Loaded loaded;
    for (const Candidate& candidate : candidates)
        Take(Recognise(candidate, loader, mode), &loaded);
    // Counted before the move, which hands the vectors over.
    const int count = static_cast<int>(loaded.records.size());
    Commit(std::move(loaded), true);
    HandPlayList();
    return count;
}

int MediaRecordList::LoadFileList(const std::vector<std::u16string>& paths, bool sort)
{
    ClearRecords();
    const int32_t mode = GetMediaSourceMode();
    if (mode == kSourceCard)
        return 0;
    // The folder load sorts by start time, whatever the sort argument says.
    if (paths.size() == 1 && IsFolderPath(paths.front()))
        return LoadFileList(paths.front().c_str());
    Loaded loaded;
    for (const std::u16string& path : paths) {
        const std::optional<platform::FoundFile> found = platform::FindFile(path);
        // Missing paths and anything but regular files are passed over, and the rest of the list
        // still loads.
        if (!found || !found->regular)
            continue;
        Candidate candidate;
        candidate.path = path;
        candidate.size = found->size;
        candidate.attributes = found->readOnly ? kFileAttrReadOnly : 0;
        Take(Recognise(candidate, Loader::PathList, mode), &loaded);
    }
    const int count = static_cast<int>(loaded.records.size());
    Commit(std::move(loaded), sort);
    HandPlayList();
    if (count) {
        // Watch a removable medium that holds the files, so that pulling it is reported.
        std::u16string first;
        {
            // Copied under the lock because the record's text could be replaced once it is
            // released; the drive query then runs without it.
            std::lock_guard<std::mutex> hold(m_lock);
            if (!m_records.empty())
                first = m_records.front().path;
        }
        // Only the first record's drive is looked up, and it stands for the whole list.
        const std::optional<platform::DriveInfo> drive = platform::DriveOfPath(first);
        if (drive && (drive->type == platform::DriveType::Removable || drive->type == platform::DriveType::RamDisk))
            m_card.Init(static_cast<char16_t>(drive->letter), 0);
    }
    return count;
}

int MediaRecordList::LoadFile(const char16_t* path)
{
    ClearRecords();
    const int32_t mode = GetMediaSourceMode();
    if (!path)
        return 0;
    Candidate candidate;
    candidate.path = path;
    Loaded loaded;
    if (mode == kSourceHostFiles) {
        // A path that is not found is not refused here: it goes on with size 0, and opening it in
        // Recognise decides.
        if (const std::optional<platform::FoundFile> found = platform::FindFile(path)) {
            // A folder, pipe or device is no recording, and opening a pipe would wait for a writer.
            if (!found->regular)
                return 0;
            candidate.size = found->size;
        }
        Recognised recognised = Recognise(candidate, Loader::SingleFile, mode);
        // Read before the result is moved into Take.
        const bool usable = recognised.usable;
        Take(std::move(recognised), &loaded);
        // The return value can be 0 even though the engine was told to open the file, namely when
        // the filter refused it.
        if (usable)
            m_engine.OpenFile(path);
    } else {
        Take(Recognise(candidate, Loader::CardFile, mode), &loaded);
    }
    const int count = static_cast<int>(loaded.records.size());
    // With at most one record there is nothing to sort, and the engine keeps its earlier play
    // list.
    Commit(std::move(loaded), false);
    return count;
}
