/*
 * Copies a range of card recordings into AVI files on the computer, several recordings to a file.
 * Run takes the recordings in list order through one codec and hands each to AppendRecorderData
 * and then CopyRecording, which sends video chunks to WriteFrame and sound chunks to CopyAudio.
 * They share m_framesInFile, which numbers the frames, dates the stamps and places the recorder
 * data. OpenFile must come before all of them and FinishFile after, since only FinishFile commits
 * the file; DiscardFile drops one that failed.
 */
#include "jobs/CardBackup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recording/AVIDec.h"
#include "recording/ImaAdpcm.h"
#include "recording/MediaBuffers.h"
#include "card/QDiskSystem.h"
#include "recording/WZAVICodec.h"
#include "recording/WZCardAVICodec.h"
#include "base/LibTrace.h"
#include "card/RecordStart.h"
#include "jobs/BackupFileName.h"
#include "jobs/CardRecordingName.h"
#include "picture/PictureStamp.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

namespace {

// The longest sound chunk the recorder writes: 32 ADPCM blocks of 256 bytes, 16,160 samples.
constexpr uint32_t kLongestSoundChunk = 8192;
constexpr uint32_t kLongestSoundChunkPcm = 32320;
// The recorder's own rate, for a recording whose header does not give one.
constexpr int32_t kRecorderSampleRate = 8080;
// The card is read in pieces this large: a few hundred chunks of a recording per device read,
// while the piece still fits the processor's cache for the copy out of it.
constexpr uint32_t kCardReadAhead = 256 * 1024;

// An ADPCM block of 256 bytes holds 505 samples, 1,010 bytes of 16-bit sound, so 8,192 bytes give
// 32 x 1,010 = 32,320. The division comes first, so a partial block at the end counts for nothing:
// 300 bytes also give 1,010.
uint32_t DecodedBytes(uint32_t adpcmBytes)
{
    return adpcmBytes / kAdpcmBlockAlign * (2 * kAdpcmBlockAlign - 7) * 2;
}

// The samples per second of a recording's sound, as its stream header gives them.
int32_t SampleRateOf(WZCardAVICodec& recording)
{
    const AviWaveFormat* wave = recording.GetWaveFormat();
    // The upper bound keeps twice the rate, the bytes per second of 16-bit mono sound, within
    // int32_t.
    if (!wave || wave->samplesPerSec == 0 || wave->samplesPerSec > static_cast<uint32_t>(INT32_MAX / 2))
        return kRecorderSampleRate;
    return static_cast<int32_t>(wave->samplesPerSec);
}

}  // namespace

CardBackup::CardBackup(QDiskSystem& card, const ProtectionRecord* protection, const GroupJobCallbacks& callbacks,
                       const BackupPictures& pictures)
    : m_card(card), m_protection(protection), m_callbacks(callbacks), m_pictures(pictures)
{
}

CardBackup::~CardBackup()
{
    if (m_output && m_output->AVIEnc::IsOpen())
        DiscardFile();
    ClearRecorderData();
    DeleteChunk(m_chunk);
}

// Zeroes m_iqHeader along with the buffers, so OpenFile must call it before it reads the new
// file's header into that array.
void CardBackup::ClearRecorderData()
{
    std::free(m_gps);
    std::free(m_gsensor);
    std::free(m_iq);
    m_gps = m_gsensor = m_iq = nullptr;
    m_gpsLength = m_gsensorLength = m_iqLength = 0;
    std::memset(m_iqHeader, 0, sizeof(m_iqHeader));
}

GroupJobResult CardBackup::Run(const std::vector<DirFileEntry>& list, GroupJobRange range, const std::u16string& target)
{
    if (target.empty() || range.count <= 0)
        return GroupJobResult::Failed;
    int part = 0;
    // A full count means that no file is open, so the first recording that can be read opens one.
    // FinishFile leaves the count full for the same reason.
    m_recordingsInFile = kRecordingsPerBackupFile;
    bool stopped = false;
    // One codec reads the recordings one after the other, each from its start to its end.
    WZCardAVICodec recording(&m_card);
    recording.SetReadAhead(kCardReadAhead);
    for (int i = range.first; i < range.first + range.count && !stopped; ++i) {
        if (i < 0 || static_cast<size_t>(i) >= list.size())
            continue;
        const std::u16string name = CardRecordingName(list[static_cast<size_t>(i)]);
        if (recording.AVIDec::Open(name.c_str(), true) != 0) {
            LibTrace("CSourceBoxCtx:: media_codec %d == NULL\n", i);
            continue;
        }
        if (!m_callbacks.Running()) {
            LibTrace("FATSaveByGroup - !m_running 1\n");
            break;
        }
        // A file is opened only when a recording is at hand for it, so a range of 28 makes two
        // files and no empty third.
        if (m_recordingsInFile == kRecordingsPerBackupFile) {
            const std::u16string path = BackupFileName(target, range.count, part);
            const GroupJobResult opened = OpenFile(recording, path);
            if (opened != GroupJobResult::Done) {
                // A disk too full for the file's headers asks the user to check its capacity.
                const bool full = platform::LastError() == platform::kErrorDiskFull;
                LibTrace("CSourceBoxCtx: AVIFileOpen %s Failed \n", platform::ToUtf8(path).c_str());
                return full ? GroupJobResult::WriteFailed : opened;
            }
        }
        LibTrace("FATSaveByGroup - Check AVI ... \n");
        // This has to run before CopyRecording, while m_framesInFile still counts only the frames
        // of earlier recordings.
        AppendRecorderData(recording);
        if (!m_callbacks.Running()) {
            LibTrace("FATSaveByGroup - !m_running 2\n");
            break;
        }
        const avi_reader_t* context = recording.GetContext();
        if (!context || context->index.empty()) {
            LibTrace("CSourceBoxCtx::FATSaveByGroup2 - Index Table Error \n");
            continue;
        }
        // Chosen again for each recording, so FinishFile writes the choice made for the last one;
        // the id itself comes from the file's first recording.
        if (recording.GetContext()->firstFourcc == kFccQIFF)
            m_vendorId = m_header.vendorId;
        else
            m_vendorId = 0;
        // A stop comes back as Done with stopped set, so the part already copied is kept and the
        // file is finished below.
        const GroupJobResult copied = CopyRecording(recording, &stopped);
        if (copied != GroupJobResult::Done) {
            DiscardFile();
            if (copied == GroupJobResult::WriteFailed)
                LibTrace("FATSaveByGroup - AVI Write file Fail, Please check your disk !! \n");
            return copied;
        }
        if (++m_recordingsInFile == kRecordingsPerBackupFile) {
            if (!FinishFile())
                return GroupJobResult::WriteFailed;
            ++part;
        }
    }
    // Finishes a file with fewer than 14 recordings, such as the last 6 of 20, or one cut short by
    // a stop. FinishFile leaves m_output in place but closed, hence the IsOpen test.
    if (m_output && m_output->AVIEnc::IsOpen() && !FinishFile())
        return GroupJobResult::WriteFailed;
    return GroupJobResult::Done;
}

GroupJobResult CardBackup::OpenFile(WZCardAVICodec& recording, const std::u16string& path)
{
    const video_format_t* format = recording.GetVideoFormat();
    // Comes before the output is made because the encoder decides its picture size: a 1280 x 480
    // picture with one camera cut out gives a 640 x 480 file.
    if (!format || !m_encoder.Prepare(format->width, format->height, m_pictures))
        return GroupJobResult::Failed;
    m_output = std::make_unique<WZAVICodec>();
    m_output->WriteAsOutputs();
    const video_format_t video{kVideoFormatMjpeg, m_encoder.OutputWidth(), m_encoder.OutputHeight(), 0};
    const VideoEncodeParams params{kFccMJPG, kFccMJPG, 3};
    // The file's sound keeps the rate of its first recording's, so that it plays at its speed.
    m_sampleRate = SampleRateOf(recording);
    const audio_format_t audio{kAudioFormat16Mono, m_sampleRate};
    const ProtectionRecord* protection = m_protection && m_protection->protect == 1 ? m_protection : nullptr;
    if (m_output->AVIEnc::Open(path.c_str(), nullptr, &video, &params, recording.GetFramesPerSecond(), &audio, 0,
                               protection) != 0) {
        DiscardFile();
        return GroupJobResult::OutputFailed;
    }
    ClearRecorderData();
    m_framesInFile = 0;
    m_header = WZAviHeader{};
    int32_t length = 0;
    uint8_t* header = recording.ReadHeaderData(&length);
    // A missing or short header leaves m_header zeroed, so its frame rate is 0, which WriteFrame
    // allows for.
    if (header && length >= static_cast<int32_t>(kWZAviHeaderSize))
        std::memcpy(&m_header, header, kWZAviHeaderSize);
    recording.FreeData(header);
    std::memcpy(m_header.version, kWZAviHeaderVersion, sizeof(m_header.version));
    m_header.zero16 = 0;
    std::memset(m_header.unknown44, 0, sizeof(m_header.unknown44));
    // Only m_iqHeader is wanted from this read. The data is freed at once because
    // AppendRecorderData gathers it for each recording, this one included.
    uint8_t* iq = recording.ReadIQData(&length, m_iqHeader);
    recording.FreeData(iq);
    m_recordingsInFile = 0;
    return GroupJobResult::Done;
}

// Passes the number of frames before this recording as offset: 0 for the first, 900 for the second
// if the first had 900. The buffers go in by address, and each returned length is passed in again
// next time.
void CardBackup::AppendRecorderData(WZCardAVICodec& recording)
{
    const auto offset = static_cast<int32_t>(m_framesInFile);
    m_gpsLength = recording.ReadCardData(&m_gps, m_gpsLength, kCardDataGps, offset);
    m_gsensorLength = recording.ReadCardData(&m_gsensor, m_gsensorLength, kCardDataGsensor, offset);
    m_iqLength = recording.ReadCardData(&m_iq, m_iqLength, kCardDataIq, offset);
}

GroupJobResult CardBackup::CopyRecording(WZCardAVICodec& recording, bool* stopped)
{
    const std::vector<AviIndexEntry>& index = recording.GetContext()->index;
    GroupJobResult result = GroupJobResult::Done;
    for (size_t i = 0; i < index.size() && result == GroupJobResult::Done; ++i) {
        if (!m_callbacks.Running()) {
            LibTrace("FATSaveByGroup - !m_running 3\n");
            LibTrace("CSourceBoxCtx::FATSaveByGroup2  Stop...\n");
            *stopped = true;
            break;
        }
        const chunk_buf_t* chunk = recording.ReadChunkDataByIndex(&m_chunk, static_cast<int32_t>(i));
        if (!chunk) {
            LibTrace("CSourceBoxCtx::FATSaveByGroup2 - ReadChunkDataByIndex == NULL \n");
            continue;
        }
        if (chunk->id == kFcc00db || chunk->id == kFcc00dc) {
            // An entry with the same offset as the one before it names the same chunk again. A
            // dummy frame stands in for the repeat, so offsets 4096, 4096 give one written frame
            // and one dummy.
            if (i > 0 && index[i].offset == index[i - 1].offset) {
                LibTrace("CSourceBoxCtx::FATSaveByGroup2 - WriteDummyVideo at frame index %u\n", m_framesInFile);
                if (m_output->WriteDummyVideo() != 0)
                    result = GroupJobResult::WriteFailed;
            } else {
                result = WriteFrame(*chunk);
            }
            // Dummies count too, which keeps frame numbers, stamp times and recorder data offsets
            // in step with the pictures.
            ++m_framesInFile;
        } else if (chunk->id == kFcc01wb) {
            if (!CopyAudio(chunk->data, chunk->length))
                result = GroupJobResult::WriteFailed;
            m_callbacks.Step();
        } else {
            LibTrace("FATSaveByGroup -data error index %u \n", m_framesInFile);
        }
    }
    return result;
}

// A frame as recorded, or re-encoded; the time burnt into a half-height picture is the file's
// start plus the whole seconds of the frames before it.
GroupJobResult CardBackup::WriteFrame(const chunk_buf_t& chunk)
{
    video_buf_t frame{};
    frame.format = kVideoFormatMjpeg;
    frame.width = m_encoder.OutputWidth();
    frame.height = m_encoder.OutputHeight();
    frame.size = static_cast<int32_t>(chunk.length);
    frame.data = chunk.data;
    frame.frameNumber = static_cast<int32_t>(m_framesInFile);
    frame.flags = kAviIndexKeyFrame;
    if (m_encoder.GetMode() != BackupPictureEncoder::Mode::Copy) {
        // Whole division: at 30 frames per second, frame 95 is stamped 3 seconds after the start.
        // A rate of 0 leaves every stamp at the start time.
        const uint32_t rate = m_header.framesPerSecond;
        const int64_t seconds = RecordStartToTime(m_header.startTime) + (rate ? m_framesInFile / rate : 0);
        const size_t encoded = m_encoder.Encode(chunk.data, chunk.length, frame.frameNumber,
                                                FormatLocalTime(seconds, "%Y/%m/%d  %H:%M:%S"));
        if (encoded == 0)
            return GroupJobResult::Failed;
        frame.size = static_cast<int32_t>(encoded);
        frame.data = m_pictures.buffer;
    }
    return m_output->WriteVideo(&frame) == 0 ? GroupJobResult::Done : GroupJobResult::WriteFailed;
}

// Every whole block of the chunk is decoded, however many the chunk holds. Only a chunk that
// cannot be decoded, too long for the recorder to have written or with a damaged block,
// becomes silence, as long as it would have played.
bool CardBackup::CopyAudio(const uint8_t* data, uint32_t length)
{
    const uint32_t decoded = DecodedBytes(length);
    m_pcm.resize(decoded);
    // The length is tested first, so a chunk beyond the limit is not examined and the casts to int
    // cannot overflow.
    if (length <= kLongestSoundChunk && AdpcmBlocksIntact(data, static_cast<int>(length), kAdpcmBlockAlign)) {
        DecodeAdpcmAudio(data, m_pcm.data(), static_cast<int>(length), kAdpcmBlockAlign);
    } else {
        LibTrace("CSourceBoxCtx::FATSaveByGroup2 -audio size != %u  at frame index %u \n", kLongestSoundChunkPcm,
                 m_framesInFile);
        std::fill(m_pcm.begin(), m_pcm.end(), 0);
    }
    audio_buf_t chunk{};
    chunk.format = kAudioFormat16Mono;
    chunk.sampleRate = m_sampleRate;
    chunk.size = static_cast<int32_t>(decoded);
    chunk.data = m_pcm.data();
    AviUserDataHeader user{};
    // User data follows directly after the sound, outside length, so the buffer must be readable
    // for at least a header beyond it. Without the magic, or with a length above the limit, the
    // sound is written alone.
    std::memcpy(&user, data + length, sizeof(user));
    if (user.magic == kFccUSR1 && user.length <= kMaxUserDataLength) {
        chunk.userData = const_cast<uint8_t*>(data + length);
        chunk.userDataSize = static_cast<int32_t>(sizeof(user) + user.length);
    }
    return m_output->WriteAudio(&chunk) == 0;
}

// Writes the recorder chunks after the sound and pictures, then the header chunk, then closes and
// commits. One failed step skips the rest and discards the file. m_output must be open.
bool CardBackup::FinishFile()
{
    WZAVICodec& out = *m_output;
    out.Finish();
    bool ok = true;
    if (m_gpsLength > 0)
        ok = out.WriteGPSChunk(m_gps, m_gpsLength) == 0;
    if (ok && m_gsensorLength > 0) {
        const GsensorChunkHeader header{static_cast<uint32_t>(m_gsensorLength), {0, 0, 0}};
        ok = out.WriteGSensorChunk(m_gsensor, m_gsensorLength, &header) == 0;
    }
    if (ok && m_iqLength > 0)
        ok = out.WriteIQChunk(m_iq, m_iqLength, m_iqHeader) == 0;
    if (ok) {
        m_header.totalFrames = m_framesInFile;
        uint32_t values[16];
        uint64_t last = 0;
        // WriteHeaderChunk takes the header in two pieces, the first 64 bytes as sixteen words and
        // the next 8 as one value; memcpy avoids reading the struct through pointers of another
        // type.
        std::memcpy(values, &m_header, sizeof(values));
        std::memcpy(&last, reinterpret_cast<const uint8_t*>(&m_header) + sizeof(values), sizeof(last));
        ok = out.WriteHeaderChunk(values, last, m_vendorId) == 0;
    }
    if (!ok) {
        DiscardFile();
        LibTrace("FATSaveByGroup - AVI Write file Fail, Please check your disk !! \n");
        return false;
    }
    // Close has to come first, as its outcome is what LastCloseFailed reports, and Commit is tried
    // only after a good close.
    out.AVIEnc::Close();
    if (out.LastCloseFailed() || !out.Commit()) {
        // A backup whose headers or protection did not make it must not stay looking finished.
        DiscardFile();
        LibTrace("FATSaveByGroup - AVI Write file Fail, Please check your disk !! \n");
        return false;
    }
    ClearRecorderData();
    return true;
}

void CardBackup::DiscardFile()
{
    if (m_output)
        m_output->AVIEnc::Close();
    // The file was never committed: it goes, and whatever was at the name before stays.
    m_output.reset();
}
