/*
 * Writes an AVI recording through m_file, with one avi_writer_t holding counts, lengths and
 * headers between calls. Open writes a header area with provisional lengths; WriteVideo and
 * WriteAudio then append chunks and index them while the first RIFF lasts, and a video chunk that
 * passes the size limit starts a continuation part. Finish must come before Close, which does not
 * call it: it adds the index or settles the last part. Close rewrites the headers in place,
 * applies the protection and closes the file. For an output, Commit then puts the file at its
 * name.
 */
#include "recording/AVIEnc.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <random>

#include "card/CryptoI.h"
#include "base/LibTrace.h"
#include "platform/core/ErrorLine.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

namespace {

constexpr uint32_t kMicrosecondsPerSecond = 1000000;
// Chunks this long or longer are refused: the reader would not take them.
constexpr uint64_t kMaxChunkLength = kAviWalkLengthLimit;
// Rounding a frame up to a multiple of 4 adds at most 3 zeros, so 4 bytes cover the longest
// padding WriteChunk is asked for.
constexpr uint32_t kPaddingZeros = 4;

// Format codes of the frames the writer stores (Motion-JPEG, JPEG, H.264).
bool IsCompressedVideo(int32_t code)
{
    return code == kVideoFormatMjpeg || code == kVideoFormatJpeg || code == kVideoFormatH264;
}

// Channels and bits of the writer's audio codes: 1/2 are 8-bit mono/stereo, 3/4 16-bit.
bool AudioLayout(int32_t code, uint32_t* channels, uint32_t* bits)
{
    if (code < kAudioFormat8Mono || code > kAudioFormat16Stereo)
        return false;
    *bits = code <= kAudioFormat8Stereo ? 8 : 16;
    *channels = (code == kAudioFormat8Stereo || code == kAudioFormat16Stereo) ? 2 : 1;
    return true;
}

std::string PathText(const std::u16string& path)
{
    return platform::ToUtf8(path);
}

}  // namespace

AVIEnc::~AVIEnc()
{
    AVIEnc::Close();
}

int AVIEnc::Open(const char16_t* path, void*, const video_format_t* video, const VideoEncodeParams* params,
                 int framesPerSecond, const audio_format_t* audio, int, const ProtectionRecord* protection)
{
    // The earlier recording is closed before m_protection is replaced, because its final headers
    // are still written, and protected, under the old record.
    if (IsOpen())
        Close();
    m_protection = protection ? *protection : ProtectionRecord{};
    // The texts are used as C strings: make sure they end inside their fields.
    m_protection.password[sizeof(m_protection.password) - 1] = '\0';
    m_protection.hint[std::size(m_protection.hint) - 1] = u'\0';
    m_finishFailed = false;
    m_writeErrorReported = false;
    m_context = avi_open_write(path, video, params, framesPerSecond, audio);
    return m_context ? 0 : 1;
}

std::unique_ptr<avi_writer_t> AVIEnc::avi_open_write(const char16_t* path, const video_format_t* video,
                                                     const VideoEncodeParams* params, int framesPerSecond,
                                                     const audio_format_t* audio)
{
    std::unique_ptr<avi_writer_t> ctx(new (std::nothrow) avi_writer_t);
    if (!ctx) {
        LibTrace("AVIEnc::avi_open_write - malloc memory failed \n");
        return nullptr;
    }
    if (!path) {
        LibTrace("AVIEnc::avi_open_write - Filename is NULL \n");
        return nullptr;
    }
    ctx->hasVideo = video && video->format != 0;
    uint32_t channels = 0;
    uint32_t bits = 0;
    // An audio code that AudioLayout does not know only drops the audio stream; the recording
    // still opens.
    ctx->hasAudio = audio && AudioLayout(audio->format, &channels, &bits);
    if (ctx->hasVideo)
        ctx->video = *video;
    if (ctx->hasAudio)
        ctx->audio = *audio;
    // The frame time is 1,000,000 / frames per second microseconds and becomes the stream's
    // scale: a rate that gives no whole microsecond would leave readers dividing by zero.
    if (ctx->hasVideo && (framesPerSecond <= 0 || framesPerSecond > static_cast<int>(kMicrosecondsPerSecond))) {
        LibTrace("AVIEnc::avi_open_write - frame rate %d refused \n", framesPerSecond);
        return nullptr;
    }
    const VideoEncodeParams noParams{};
    const VideoEncodeParams& vp = params ? *params : noParams;
    ctx->path.assign(path, std::min<size_t>(std::char_traits<char16_t>::length(path), 255));

    ctx->openResult = OpenFile(path);
    if (!ctx->openResult) {
        platform::SetLastErrorFromErrno(errno);
        const std::string failure = platform::FileFailureText(PathText(ctx->path), errno);
        platform::PrintErrorLine("open %s", failure.c_str());
        LibTrace("AVIEnc::avi_open_write - Open %s \n", failure.c_str());
        return nullptr;
    }

    // 25 frames per second give 40000, 30 give 33333. The test for a positive rate matters without
    // video, where the rate was not checked above.
    const uint32_t usPerFrame =
        framesPerSecond > 0 ? kMicrosecondsPerSecond / static_cast<uint32_t>(framesPerSecond) : 0;
    const uint32_t width = ctx->hasVideo ? static_cast<uint32_t>(ctx->video.width) : 0;
    const uint32_t height = ctx->hasVideo ? static_cast<uint32_t>(ctx->video.height) : 0;

    AviFileHeader& h = ctx->header;
    h.riff = {kFccRIFF, 0, kFccAVI};
    h.hdrl = {kFccLIST, 0, kFccHdrl};
    h.avihChunk = {kFccAvih, sizeof(AviMainHeader)};
    h.avih.microSecPerFrame = usPerFrame;
    uint64_t maxBytes = 0;
    if (ctx->hasVideo) {
        h.avih.width = width;
        h.avih.height = height;
        maxBytes = static_cast<uint64_t>(framesPerSecond) * static_cast<uint32_t>(vp.bytesPerPixel) / 1000;
    }
    if (ctx->hasAudio)
        maxBytes += static_cast<uint64_t>(bits) * channels * static_cast<uint32_t>(ctx->audio.sampleRate) / 8;
    h.avih.maxBytesPerSec = static_cast<uint32_t>(maxBytes);
    h.avih.streams = (ctx->hasVideo ? 1 : 0) + (ctx->hasAudio ? 1 : 0);
    // Grows with each block: 88, then 204 with video, 296 with audio and 320 with the odml list,
    // or 180 for audio alone. The blocks must be added under the same conditions as
    // WriteHeaderArea writes them, as chunk positions rest on this sum.
    ctx->headerBytes = sizeof(AviFileHeader);

    if (ctx->hasVideo) {
        AviVideoStreamList& v = ctx->videoList;
        v.strl = {kFccLIST, sizeof(AviVideoStreamList) - 8, kFccStrl};
        v.strhChunk = {kFccStrh, sizeof(AviStreamHeader)};
        v.strh.type = kFccVids;
        v.strh.handler = vp.handler;
        v.strh.scale = usPerFrame;
        v.strh.rate = kMicrosecondsPerSecond;
        v.strfChunk = {kFccStrf, sizeof(AviBitmapInfoHeader)};
        v.strf.size = sizeof(AviBitmapInfoHeader);
        v.strf.width = static_cast<int32_t>(width);
        v.strf.height = static_cast<int32_t>(height);
        v.strf.planes = 1;
        v.strf.bitCount = ctx->video.format == kVideoFormatRgb15 ? 16 : 24;
        v.strf.compression = vp.compression;
        v.strf.sizeImage = static_cast<uint32_t>(vp.bytesPerPixel) * width * height;
        ctx->headerBytes += sizeof(AviVideoStreamList);
    }
    if (ctx->hasAudio) {
        AviAudioStreamList& a = ctx->audioList;
        // One sample for all channels: 16-bit stereo gives 4 bytes. At 8000 samples per second,
        // scale is then 4 and rate 32000, which makes 8000 blocks per second.
        const uint32_t blockAlign = bits * channels / 8;
        const uint32_t rate = static_cast<uint32_t>(ctx->audio.sampleRate);
        a.strl = {kFccLIST, sizeof(AviAudioStreamList) - 8, kFccStrl};
        a.strhChunk = {kFccStrh, sizeof(AviStreamHeader)};
        a.strh.type = kFccAuds;
        a.strh.scale = blockAlign;
        a.strh.rate = bits * rate * channels / 8;
        a.strh.sampleSize = blockAlign;
        a.strfChunk = {kFccStrf, sizeof(AviWaveFormat)};
        a.strf.formatTag = kWaveFormatPcm;
        a.strf.channels = static_cast<uint16_t>(channels);
        a.strf.samplesPerSec = rate;
        a.strf.avgBytesPerSec = a.strh.rate;
        a.strf.blockAlign = static_cast<uint16_t>(blockAlign);
        a.strf.bitsPerSample = static_cast<uint16_t>(bits);
        ctx->headerBytes += sizeof(AviAudioStreamList);
    }
    if (ctx->hasVideo) {
        ctx->odml.odml = {kFccLIST, sizeof(AviOdmlList) - 8, kFccOdml};
        ctx->odml.dmlhChunk = {kFccDmlh, sizeof(uint32_t)};
        ctx->headerBytes += sizeof(AviOdmlList);
    }
    ctx->part.riff = {kFccRIFF, 0, kFccAVIX};
    ctx->part.movi = {kFccLIST, 0, kFccMovi};
    ctx->movieList = {kFccLIST, 0, kFccMovi};
    // The first chunk goes behind the 12-byte "movi" list header, at 320 + 12 = 332 with both
    // streams. movieLength starts at 4 because a list's length counts its type word.
    ctx->offset = ctx->headerBytes + sizeof(AviListHeader);
    ctx->movieLength = 4;

    // Writing the headers now, with provisional lengths, reserves their room; their size stays
    // fixed, so WriteFinalHeaders can overwrite them without touching the chunks.
    UpdateHeaders(*ctx);
    if (!WriteHeaderArea(*ctx) || m_file->Seek(ctx->offset, kFileSeekSet) != ctx->offset) {
        // ReportWriteError cannot serve here: it reads the path from m_context, which Open sets
        // only after this function returns.
        const std::string failure = platform::FileFailureText(PathText(ctx->path), errno);
        platform::PrintErrorLine("write %s", failure.c_str());
        LibTrace("AVIEnc::avi_open_write - Write %s \n", failure.c_str());
        m_file->Close();
        return nullptr;
    }
    return ctx;
}

void* AVIEnc::OpenFile(const char16_t* path)
{
    if (!m_asOutputs)
        return m_file->Open(path, u"w+b");
    return m_made.Make(PathText(path)) ? m_file->Open(platform::ToUtf16(m_made.Path()).c_str(), u"w+b") : nullptr;
}

// Write gets a 32-bit count, so longer data go out in steps of at most INT32_MAX. A short write
// counts as a failure, and a count of 0 succeeds without looking at data, which may then be null.
bool AVIEnc::WriteAll(const void* data, uint64_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
        const int32_t step = static_cast<int32_t>(std::min<uint64_t>(count, INT32_MAX));
        if (m_file->Write(bytes, step) != step)
            return false;
        bytes += step;
        count -= static_cast<uint64_t>(step);
    }
    return true;
}

// Needs an open m_context, and must run before another file call can replace the errno of the
// failed write.
void AVIEnc::ReportWriteError()
{
    // The first failed write names the reason; the steps that fail after it (the index, the
    // headers written as the file is given up) would only repeat it.
    if (m_writeErrorReported)
        return;
    m_writeErrorReported = true;
    platform::PrintErrorLine("write %s", platform::FileFailureText(PathText(m_context->path), errno).c_str());
}

// Writes {id, length}, the data and, behind them, the extra bytes. A chunk that fails part way
// is taken back, so that what follows is written where the chunk began.
bool AVIEnc::WriteChunk(uint32_t id, uint32_t length, const void* data, uint32_t dataLength, const void* extra,
                        uint32_t extraLength)
{
    static const uint8_t zeros[kPaddingZeros] = {};
    const int64_t start = m_file->Tell();
    const AviChunkHeader header{id, length};
    bool ok = WriteAll(&header, sizeof(header)) && WriteAll(data, dataLength);
    // Frames are padded with zeros up to their rounded length.
    if (ok && length > dataLength)
        ok = WriteAll(zeros, length - dataLength);
    // The extra bytes are not counted in the chunk's length: 8000 audio bytes with 30 extra ones
    // write 8038 bytes behind a header that says 8000.
    if (ok && extraLength > 0)
        ok = WriteAll(extra, extraLength);
    if (!ok) {
        ReportWriteError();
        if (start >= 0)
            m_file->Seek(start, kFileSeekSet);
    }
    return ok;
}

int AVIEnc::WriteVideo(const video_buf_t* frame)
{
    if (!m_context || !frame)
        return -1;
    avi_writer_t& ctx = *m_context;
    if (frame->size < 0 || (frame->size > 0 && !frame->data))
        return -1;
    const uint32_t size = static_cast<uint32_t>(frame->size);
    // 5001 bytes become 5004, and 5000 stay as they are. The header and the index carry the
    // rounded length, and WriteChunk fills the gap with zeros.
    const uint64_t rounded = (static_cast<uint64_t>(size) + 3) / 4 * 4;
    // Raw RGB frames are not stored; a chunk header without its data would break the file.
    if (!IsCompressedVideo(frame->format) || rounded >= kMaxChunkLength)
        return -1;
    const uint32_t length = static_cast<uint32_t>(rounded);
    if (!WriteChunk(kFcc00db, length, frame->data, size, nullptr, 0))
        return -1;
    ++ctx.totalFrames;
    if (ctx.partCount == 0) {
        // Index offsets count from the "movi" word at headerBytes + 8: with 320 header bytes the
        // first chunk lies at 332 and gets 332 - 320 - 8 = 4.
        ctx.index.push_back(
            {kFcc00db, kAviIndexVideoFlags, static_cast<uint32_t>(ctx.offset - ctx.headerBytes - 8), length});
        ctx.offset += length + 8;
        ctx.movieLength += length + 8;
        ++ctx.framesFirstRiff;
    } else {
        ctx.partMovieLength += length + 8;
        ++ctx.partFrames;
    }
    // The check follows the write, so the frame that passes the limit stays in the current part
    // and the next chunk goes into the new one. A -1 from here therefore concerns a frame that is
    // already stored and counted. WriteAudio has no such check, so a part is only ever followed by
    // another after a video chunk.
    const uint64_t current = ctx.partCount == 0 ? ctx.movieLength : ctx.partMovieLength;
    if (current > kAviMovieLimit && !StartContinuationPart()) {
        ReportWriteError();
        return -1;
    }
    return 0;
}

int AVIEnc::WriteAudio(const audio_buf_t* chunk)
{
    if (!m_context || !chunk)
        return -1;
    avi_writer_t& ctx = *m_context;
    if (chunk->size < 0 || (chunk->size > 0 && !chunk->data) || (chunk->userData && chunk->userDataSize < 0))
        return -1;
    const uint32_t size = static_cast<uint32_t>(chunk->size);
    const uint32_t extra = chunk->userData ? static_cast<uint32_t>(chunk->userDataSize) : 0;
    if (static_cast<uint64_t>(size) + extra >= kMaxChunkLength)
        return -1;
    if (!WriteChunk(kFcc01wb, size, chunk->data, size, chunk->userData, extra))
        return -1;
    const uint64_t bytes = static_cast<uint64_t>(size) + extra + 8;
    if (ctx.partCount == 0) {
        // The entry holds the audio size alone, while offset moves past the extra bytes too, so
        // the next entry still points at its own chunk header.
        ctx.index.push_back(
            {kFcc01wb, kAviIndexAudioFlags, static_cast<uint32_t>(ctx.offset - ctx.headerBytes - 8), size});
        ctx.offset += static_cast<int64_t>(bytes);
        ctx.movieLength += bytes;
        ctx.audioBytes += size;
    } else {
        ctx.partMovieLength += bytes;
    }
    return 0;
}

int AVIEnc::WriteDummyVideo()
{
    if (!m_context)
        return -1;
    avi_writer_t& ctx = *m_context;
    // Searches from the end, past audio entries added since the last frame. The copied entry keeps
    // its offset, so the index names one stored chunk twice and the frame counts grow without new
    // movie data.
    const auto last = std::find_if(ctx.index.rbegin(), ctx.index.rend(),
                                   [](const AviIndexEntry& entry) { return entry.id == kFcc00db; });
    if (last == ctx.index.rend())
        return -1;
    // Copied by value, as push_back may move the entries and make the iterator invalid.
    const AviIndexEntry copy = *last;
    ctx.index.push_back(copy);
    ++ctx.totalFrames;
    ++ctx.framesFirstRiff;
    return 0;
}

// Fixes the lengths of the open continuation part in its header and comes back.
bool AVIEnc::FinishContinuationPart()
{
    avi_writer_t& ctx = *m_context;
    const int64_t back = m_file->Tell();
    // The RIFF length adds 16 for its type word (4) and the "movi" list header (12), the list
    // length adds 4 for its own type: 1000 chunk bytes give 1016 and 1004.
    ctx.part.riff.length = static_cast<uint32_t>(ctx.partMovieLength + 16);
    ctx.part.movi.length = static_cast<uint32_t>(ctx.partMovieLength + 4);
    return back >= 0 && m_file->Seek(ctx.partHeaderPosition, kFileSeekSet) == ctx.partHeaderPosition &&
           WriteAll(&ctx.part, sizeof(ctx.part)) && m_file->Seek(back, kFileSeekSet) == back;
}

bool AVIEnc::StartContinuationPart()
{
    avi_writer_t& ctx = *m_context;
    // The open part is settled first, because its header fields and position are reused for the
    // new one. The first RIFF is not settled here: UpdateHeaders sets its lengths at the close.
    if (ctx.partCount > 0 && !FinishContinuationPart())
        return false;
    ctx.partHeaderPosition = m_file->Tell();
    ++ctx.partCount;
    ctx.partFrames = 0;
    ctx.partMovieLength = 0;
    ctx.part.riff.length = 16;
    ctx.part.movi.length = 4;
    return ctx.partHeaderPosition >= 0 && WriteAll(&ctx.part, sizeof(ctx.part));
}

void AVIEnc::Finish()
{
    if (!m_context || !m_context->hasVideo)
        return;
    avi_writer_t& ctx = *m_context;
    // Once a continuation part exists no index is written, since that part already follows the
    // first RIFF's movie data. Only the last part's lengths remain to be settled.
    if (ctx.partCount > 0) {
        if (!FinishContinuationPart()) {
            ReportWriteError();
            m_finishFailed = true;
        }
        ctx.indexBytes = 0;
        return;
    }
    const uint32_t entryBytes = static_cast<uint32_t>(ctx.index.size() * sizeof(AviIndexEntry));
    const AviChunkHeader header{kFccIdx1, entryBytes};
    // The index counts only once it is in the file whole.
    if (!WriteAll(&header, sizeof(header)) || !WriteAll(ctx.index.data(), entryBytes)) {
        ReportWriteError();
        m_finishFailed = true;
        return;
    }
    // The added 8 bytes are the chunk header. UpdateHeaders counts indexBytes into the RIFF
    // length, so it is set only after both writes succeeded.
    ctx.indexBytes = entryBytes + 8;
    ctx.header.avih.flags |= kAviFlagHasIndex;
}

void AVIEnc::UpdateHeaders(avi_writer_t& ctx)
{
    // The length is the size of the first RIFF less 8. With both streams and no chunks the file
    // has 332 bytes, and 0 + 320 + 4 = 324.
    ctx.header.riff.length = static_cast<uint32_t>(ctx.indexBytes + ctx.headerBytes + ctx.movieLength);
    // The 20 bytes are the RIFF header (12) and this list's own id and length (8): 320 header
    // bytes give 300.
    ctx.header.hdrl.length = ctx.headerBytes - 20;
    ctx.header.avih.totalFrames = ctx.framesFirstRiff;
    if (ctx.hasVideo)
        ctx.videoList.strh.length = ctx.framesFirstRiff;
    // Counted in blocks: 32000 bytes at scale 4 are 8000. The scale cannot be 0, because hasAudio
    // is set only for layouts AudioLayout knows.
    if (ctx.hasAudio)
        ctx.audioList.strh.length = static_cast<uint32_t>(ctx.audioBytes / ctx.audioList.strh.scale);
    ctx.odml.totalFrames = ctx.totalFrames;
    ctx.movieList.length = static_cast<uint32_t>(ctx.movieLength);
}

// The header area from offset 0 up to and with the "movi" list header.
bool AVIEnc::WriteHeaderArea(const avi_writer_t& ctx)
{
    if (m_file->Seek(0, kFileSeekSet) != 0 || !WriteAll(&ctx.header, sizeof(ctx.header)))
        return false;
    if (ctx.hasVideo && !WriteAll(&ctx.videoList, sizeof(ctx.videoList)))
        return false;
    if (ctx.hasAudio && !WriteAll(&ctx.audioList, sizeof(ctx.audioList)))
        return false;
    if (ctx.hasVideo && !WriteAll(&ctx.odml, sizeof(ctx.odml)))
        return false;
    return WriteAll(&ctx.movieList, sizeof(ctx.movieList));
}

void AVIEnc::WriteFinalHeaders()
{
    avi_writer_t& ctx = *m_context;
    UpdateHeaders(ctx);
    const int64_t back = m_file->Tell();
    // The headers go out in plain before Protect, which enciphers part of them in the file;
    // writing them afterwards would undo that. A recording without index entries skips the
    // protection.
    if (!WriteHeaderArea(ctx)) {
        ReportWriteError();
        m_closeFailed = true;
    } else if (m_protection.protect == kProtectionMode && !ctx.index.empty() && !Protect()) {
        LibTrace("AVIEnc::Close - protection of %s failed \n", PathText(ctx.path).c_str());
        m_closeFailed = true;
    }
    if (back >= 0)
        m_file->Seek(back, kFileSeekSet);
}

// Enciphers the bytes after the RIFF length, appends the "cryp" chunk and only then marks the
// file as protected, so that a failure on the way leaves a plain file that still reads.
bool AVIEnc::Protect()
{
    // kProtectDelta is 21: (21 >> 2) & 7 = 5, and 5 * 64 = 320, so file bytes 8 to 327 are
    // enciphered.
    const uint32_t window = ProtectedWindowLength(kProtectDelta);
    if (!m_file->SetCipher(kCipherRC5, m_protection.password) || !m_file->GetCipher())
        return false;
    if (m_file->EncryptRegion(kProtectedWindowOffset, static_cast<int32_t>(window), 0) != static_cast<int32_t>(window))
        return false;

    AviProtectionChunk cryp{};
    std::random_device random;
    // A random 100 at position 3 puts 103 at position 11. The values stay below 128, so a sum is
    // at most 134 and fits a byte. After deciphering, these fixed distances can tell whether the
    // password matches.
    for (int i = 0; i < 8; ++i) {
        cryp.check[i] = static_cast<uint8_t>(random() & 0x7F);
        cryp.check[i + 8] = static_cast<uint8_t>(cryp.check[i] + i);
    }
    CryptoI* cipher = m_file->GetCipher();
    // The reset keeps the check block independent of the window enciphered before it, so that it
    // can be deciphered by itself.
    cipher->Reset();
    if (cipher->Encrypt(cryp.check, sizeof(cryp.check), cryp.check) != static_cast<int32_t>(sizeof(cryp.check)))
        return false;
    cryp.mode = kProtectionMode;
    for (size_t i = 0; i < std::size(cryp.hint) - 1 && m_protection.hint[i] != u'\0'; ++i)
        cryp.hint[i] = m_protection.hint[i];
    const AviChunkHeader header{kFccCryp, sizeof(cryp)};
    // The chunk goes behind everything already written and is not counted in the RIFF length.
    if (m_file->Seek(0, kFileSeekEnd) < 0 || !WriteAll(&header, sizeof(header)) || !WriteAll(&cryp, sizeof(cryp)))
        return false;

    // Raising the bytes turns 0x52 into 0x67 and 0x46 into 0x5B. ClassifyAviStart can find the
    // delta again because it is the same for all four bytes.
    uint32_t id = kFccRIFF;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&id);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(bytes[i] + kProtectDelta);
    return m_file->Seek(0, kFileSeekSet) == 0 && WriteAll(&id, sizeof(id));
}

void AVIEnc::Close()
{
    if (!m_context)
        return;
    // Takes over a failure of Finish, so that LastCloseFailed covers the index too; the flag is
    // then cleared for the next recording.
    m_closeFailed = m_finishFailed;
    m_finishFailed = false;
    WriteFinalHeaders();
    // Written bytes may wait in the file's buffer until here: a close that fails lost them.
    if (m_file->Close() != 0) {
        ReportWriteError();
        m_closeFailed = true;
    }
    // Released last, because the steps above read the path and the counts from it.
    m_context.reset();
}

bool AVIEnc::Commit()
{
    // The recording must have been closed without failure first; otherwise the new file is
    // discarded and nothing is put in place.
    if (m_context || m_closeFailed || !m_made.IsMade()) {
        m_made.Discard();
        return false;
    }
    const std::string target = m_made.Target();
    if (m_made.Commit())
        return true;
    platform::PrintErrorLine("write %s", platform::FileFailureText(target, errno).c_str());
    platform::SetLastErrorFromErrno(errno);
    return false;
}
