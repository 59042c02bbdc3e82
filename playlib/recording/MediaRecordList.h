#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "recording/WZAVICodec.h"
#include "recording/WZCardAVICodec.h"
#include "recording/PlayListEngine.h"
#include "recording/RecordingFilter.h"
#include "base/WZPlayLib.h"

class QDiskSystem;

// The recording list of the library's player (`MediaPlayCtrl`): where recordings come from
// (host folders and files, or the recorder card), which of them are listed (recorder header,
// vendor filter, key-1 callback), their WZFileInfo records in start-time order, the play list
// handed to the engine, the record iterator and the auxiliary codec through which the group
// jobs and data queries open one entry.
//
// The player owns one and implements PlayListEngine over its engine. It binds CurrentDecoder()
// and NextDecoder() to the engine when it is built; after that the list rebinds them on each
// source-mode switch. The engine must outlive the list: the list closes it before the codecs
// the engine plays from go away.
//
// Loads run on the caller's thread. A load closes the engine before it replaces or empties the
// play list, so the engine's threads never read a list being replaced. The record list is
// guarded by one lock: the iterator, the auxiliary codec and a load's replacement of the list
// take it, and a group-job worker holds LockRecords() while it reads GetFileInfoList().
class MediaRecordList {
public:
    // card: the card reader whose files are listed in source mode 2; the library's own when null.
    explicit MediaRecordList(PlayListEngine& engine, QDiskSystem* card = nullptr);
    ~MediaRecordList();
    MediaRecordList(const MediaRecordList&) = delete;
    MediaRecordList& operator=(const MediaRecordList&) = delete;

    // The engine's decoder slots 0 and 1 of the current source mode.
    MediaDecoderInstance* CurrentDecoder();
    MediaDecoderInstance* NextDecoder();
    // The recorder data of the current codec of the source mode.
    WZCodecInstance* CurrentRecorderData();
    // The recorder data of the current or next codec whose decoder is given; null for any other.
    WZCodecInstance* RecorderDataOf(const MediaDecoderInstance* decoder);

    // Closes the engine, empties the record list, selects the card codecs for mode 2 and the
    // file codecs for any other value, and rebinds the engine; the play list stays.
    int SetMediaSourceMode(int32_t mode);
    int32_t GetMediaSourceMode();

    // Mode 1: the recordings of a folder; mode 2: the card's (the folder is not used). The
    // number of records.
    int LoadFileList(const char16_t* folder);
    // Mode 1 only: the recordings among the paths, in start-time order when sort is set. A
    // list of one folder loads the folder.
    int LoadFileList(const std::vector<std::u16string>& paths, bool sort);
    // One recording; in mode 1 it is also opened for playing. 0 or 1.
    int LoadFile(const char16_t* path);

    // The first record (its index, 0, goes to index), or null for an empty list.
    WZFileInfo* GetFirstRecord(int32_t* index);
    // The record after previous; null at the end or when previous is not in the list.
    WZFileInfo* GetNextRecord(const WZFileInfo* previous);
    // The paths of the records in list order; the iterator is left at the end.
    std::vector<std::u16string> GetFileNameList();
    // For the group jobs: the records, read while holding the lock.
    std::unique_lock<std::mutex> LockRecords();
    const std::vector<WZFileInfo>& GetFileInfoList() const { return m_records; }

    // Opens list entry index in the auxiliary codec of the source mode: its decoder, or null
    // past the end or when it does not open. The outs (each optional) receive its interfaces.
    MediaDecoderInstance* OpenDecoderByIndex(int32_t index, MediaDecoderInstance** decoder,
                                             MediaEncoderInstance** encoder, WZCodecInstance** recorder);
    WZCodecInstance* OpenCodecInstanceByIndex(int32_t index);
    // Closes the auxiliary codec whose recorder data are given; any other pointer is ignored.
    void CloseCodecInstance(WZCodecInstance* recorder);

private:
    enum class Loader { Folder, PathList, SingleFile, Card, CardFile };

    // A file to recognise, with what its loader knows of it.
    struct Candidate {
        std::u16string path;
        uint64_t size = 0;
        uint8_t attributes = 0;
        uint8_t cardIndex = 0;  // card entries: the entry's running index and lock byte
        uint8_t cardLock = 0;
    };
    // A recognised recording: usable when its header can be listed, accepted when the filter took it.
    struct Recognised {
        bool usable = false;
        bool accepted = false;
        WZFileInfo info{};
        std::unique_ptr<std::u16string> path;
    };
    struct Loaded {
        std::vector<WZFileInfo> records;
        std::vector<std::unique_ptr<std::u16string>> paths;
    };

    Recognised Recognise(const Candidate& candidate, Loader loader, int32_t mode);
    void Take(Recognised recognised, Loaded* loaded);
    std::vector<Candidate> ScanFolder(const std::u16string& folder);
    std::vector<Candidate> CardEntries();
    // Replaces the record list, sorted when asked.
    void Commit(Loaded loaded, bool sort);
    // Closes the engine and hands it the play list made from the records (emptied for none).
    void HandPlayList();
    void ClearRecords();
    MediaDecoderInstance* OpenAuxiliary(int32_t index);

    PlayListEngine& m_engine;
    QDiskSystem& m_card;
    std::mutex m_lock;
    int32_t m_mode = kSourceHostFiles;
    WZAVICodec m_currentFile;
    WZAVICodec m_nextFile;
    WZAVICodec m_auxFile;
    WZCardAVICodec m_currentCard;
    WZCardAVICodec m_nextCard;
    WZCardAVICodec m_auxCard;
    std::vector<WZFileInfo> m_records;
    std::vector<std::unique_ptr<std::u16string>> m_paths;  // owned by the list; records point into them
    size_t m_cursor = 0;
};
