#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recording/AviFormat.h"
#include "base/LibGlobals.h"
#include "jobs/BackupFileName.h"
#include "jobs/BackupPictureEncoder.h"
#include "card/CardLayout.h"
#include "jobs/GroupJobCallbacks.h"
#include "jobs/GroupJobResult.h"

class QDiskSystem;
class WZAVICodec;
class WZCardAVICodec;
struct chunk_buf_t;

// Copies one group of card recordings into AVI files on the computer, 14 recordings per file,
// with their GPS, G-sensor and image-quality data and a recorder header at the end of each
// file. Frames are copied as recorded, except the pictures that BackupPictureEncoder re-encodes
// (chosen by the first recording of each file); the sound is decoded to 16-bit PCM at the rate
// of the file's first recording. Each file takes its name only once it is whole, with its
// recorder chunks and headers: a file whose writing failed is removed, so no backup that looks
// complete is left behind, and a file that was at the name before stays as it was.
class CardBackup {
public:
    // protection: the backup password record, or null for plain files.
    CardBackup(QDiskSystem& card, const ProtectionRecord* protection, const GroupJobCallbacks& callbacks,
               const BackupPictures& pictures);
    ~CardBackup();
    CardBackup(const CardBackup&) = delete;
    CardBackup& operator=(const CardBackup&) = delete;

    // Recordings [first, first + count) of the card list into files named after target. One
    // progress step per sound chunk copied. A stop finishes the file being written.
    GroupJobResult Run(const std::vector<DirFileEntry>& list, GroupJobRange range, const std::u16string& target);

private:
    // OutputFailed when the file cannot be made, Failed when its pictures cannot be prepared.
    GroupJobResult OpenFile(WZCardAVICodec& recording, const std::u16string& path);
    void AppendRecorderData(WZCardAVICodec& recording);
    // WriteFailed when a write failed, Failed when a picture could not be re-encoded.
    GroupJobResult CopyRecording(WZCardAVICodec& recording, bool* stopped);
    GroupJobResult WriteFrame(const chunk_buf_t& chunk);
    bool CopyAudio(const uint8_t* data, uint32_t length);
    bool FinishFile();
    void DiscardFile();
    void ClearRecorderData();

    QDiskSystem& m_card;
    const ProtectionRecord* m_protection;
    GroupJobCallbacks m_callbacks;
    BackupPictures m_pictures;
    BackupPictureEncoder m_encoder;
    std::unique_ptr<WZAVICodec> m_output;
    int m_recordingsInFile = kRecordingsPerBackupFile;
    uint32_t m_framesInFile = 0;
    WZAviHeader m_header{};
    uint32_t m_vendorId = 0;
    uint8_t* m_gps = nullptr;
    int32_t m_gpsLength = 0;
    uint8_t* m_gsensor = nullptr;
    int32_t m_gsensorLength = 0;
    uint8_t* m_iq = nullptr;
    int32_t m_iqLength = 0;
    uint8_t m_iqHeader[kIqHeaderSize] = {};
    int32_t m_sampleRate = 0;
    std::vector<uint8_t> m_pcm;
    // The chunk read last; its buffer serves every recording of the run.
    chunk_buf_t* m_chunk = nullptr;
};
