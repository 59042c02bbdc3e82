/*
 * Opens an AVI recording and turns its headers into the avi_reader_t that the frame readers work
 * from. avi_open_read opens m_file, unlocks a protected recording, then lets WalkChunk descend
 * through the first RIFF and collect stream headers, movie lists and index. ParseStreams runs
 * last, because it derives the audio format, frame duration and picture format from headers that
 * the walk must have filled. Damage met during the walk only ends it early; what was gathered
 * until then decides whether the open succeeds.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "recording/AVIDec.h"
#include "base/LibTrace.h"
#include "platform/core/Text.h"

namespace {

// Reads up to size bytes of a header chunk; what the chunk does not hold stays zero.
size_t HeaderBytes(uint32_t chunkLength, size_t size)
{
    // Only the count is clamped here. The avih, strh and strf callers clear their struct first, so
    // a short chunk leaves the later fields zero and a long one cannot write past the struct.
    return std::min<size_t>(chunkLength, size);
}

}  // namespace

// Returns the filled context, or null on failure. With parse false it stops after the file size
// and first four bytes, so index, movie lists and formats stay unfilled while m_file remains open.
std::unique_ptr<avi_reader_t> AVIDec::avi_open_read(const char16_t* path, bool parse)
{
    auto ctx = std::make_unique<avi_reader_t>();
    ctx->openResult = m_file->Open(path, u"rb");
    if (!ctx->openResult) {
        // Saved at once, since the text conversion and the trace call may change errno before
        // strerror sees it.
        const int error = errno;
        LibTrace("AVIDec::avi_open_read - open %s: %s\n", platform::ToUtf8(path).c_str(), std::strerror(error));
        return nullptr;
    }
    // Once Open has succeeded, each failing exit goes through here, so m_file is not left open
    // without a context.
    auto fail = [this]() -> std::unique_ptr<avi_reader_t> {
        m_file->Close();
        return nullptr;
    };
    ctx->fileSize = m_file->Position(kFileQuerySize);
    uint8_t start[12];
    if (ctx->fileSize < static_cast<int64_t>(sizeof(start)) || !ReadAt(0, start, sizeof(start)))
        return fail();
    uint8_t delta = 0;
    switch (ClassifyAviStart(start, &delta)) {
    case AviFileStart::NotRecording: return fail();
    case AviFileStart::Protected:
        // Has to come before any further read: it puts a plain RIFF header and the deciphered
        // start in front of the file, which the reads below rely on.
        if (!Unprotect(path, delta))
            return fail();
        break;
    case AviFileStart::Plain: break;
    }
    if (!ReadAt(0, &ctx->firstFourcc, 4))
        return fail();
    if (!parse)
        return ctx;

    uint32_t riffLength = 0;
    if (!ReadAt(4, &riffLength, 4))
        return fail();
    // Only the first RIFF is read; its walk never leaves the file.
    const int64_t end = std::min<int64_t>(riffLength, ctx->fileSize);
    // Position 0 is the RIFF header itself, so its members are reached by recursion. A RIFF length
    // of 1000 gives end 1000 at most and a step of 1008, which finishes the loop after one pass;
    // length 0 walks nothing and fails below for lack of a movie list.
    for (int64_t position = 0; position < end;) {
        const int64_t step = WalkChunk(*ctx, position, 0);
        if (step <= 0)
            break;
        position += step;
    }
    // Keeps the count positive when it is cast to a signed 32-bit value.
    if (ctx->mainHeader.totalFrames > static_cast<uint32_t>(INT32_MAX))
        ctx->mainHeader.totalFrames = INT32_MAX;
    // Neither case stops the open. FindNextChunk then walks the movie lists instead of using the
    // index, but with a zero total ReadVideo delivers one frame at most and ReadAudio none.
    if (ctx->mainHeader.totalFrames == 0 || ctx->index.empty())
        LibTrace("AVIDec::avi_open_read - totoal frame == %d index count %d \n",
                 static_cast<int>(ctx->mainHeader.totalFrames), ctx->IndexCount());
    if (ctx->movieLists.empty()) {
        LibTrace("AVIDec::avi_open_read - no movi chunk");
        return fail();
    }
    // Audio, video and mixed chunk reading each get their own cursor, so one does not move
    // another. Walk positions are file offsets, index positions are entry numbers.
    ctx->audioWalkPos = ctx->videoWalkPos = ctx->chunkWalkPos = ctx->movieLists.front().start;
    ctx->audioIndexPos = ctx->videoIndexPos = ctx->chunkIndexPos = 0;
    if (!ParseStreams(*ctx))
        return fail();
    return ctx;
}

// Handles one chunk, recursing into lists, and returns the distance to its next sibling, or -1
// when the walk cannot go on from here.
int64_t AVIDec::WalkChunk(avi_reader_t& ctx, int64_t position, int depth)
{
    AviChunkHeader header;
    if (!ReadAt(position, &header, sizeof(header)))
        return -1;
    // Added in 64 bits, so a length near 4 GiB does not wrap. A 56-byte avih gives a step of 64.
    const int64_t step = static_cast<int64_t>(header.length) + 8;
    // The end is clipped to the file but the step is not: a truncated list visits just the members
    // present, and its full step then carries the caller's loop past the end.
    const int64_t dataEnd = std::min<int64_t>(position + step, ctx.fileSize);
    const int64_t available = dataEnd - (position + 8);
    switch (header.id) {
    case kFccLIST:
    case kFccRIFF:
    case kFccQIFF: {
        uint32_t type = 0;
        if (header.length < 4 || !ReadAt(position + 8, &type, 4))
            return -1;
        if (header.id != kFccLIST)
            ctx.formType = type;
        // Movie members are not walked here; the readers do that later. A list at 1000 with length
        // 5004 has its first chunk at 1012 and ends at 6012, so {1012, 5000} is stored.
        if (type == kFccMovi) {
            // A movie list cut short by the file's end keeps what the file holds.
            const int64_t start = position + 12;
            ctx.movieLists.push_back({start, std::max<int64_t>(0, dataEnd - start)});
            return step;
        }
        // A list nested too deeply is stepped over rather than treated as an error, which bounds
        // the recursion whatever the file contains.
        if (depth >= kMaxListDepth)
            return step;
        for (int64_t member = position + 12; member < dataEnd;) {
            const int64_t memberStep = WalkChunk(ctx, member, depth + 1);
            // A broken member ends this list only. The list still reports its own step, so
            // siblings behind it, such as the index, are read.
            if (memberStep <= 0)
                break;
            member += memberStep;
        }
        return step;
    }
    case kFccAvih:
        ctx.mainHeader = {};
        if (!ReadAt(position + 8, &ctx.mainHeader, HeaderBytes(header.length, sizeof(AviMainHeader))))
            return -1;
        return step;
    case kFccStrh: {
        AviStreamHeader stream{};
        if (!ReadAt(position + 8, &stream, HeaderBytes(header.length, sizeof(stream))))
            return -1;
        // Tells the next strf which format struct to fill, so strh must come before its strf.
        // Streams of other types leave their strf unread.
        ctx.lastStreamType = stream.type;
        if (stream.type == kFccVids)
            ctx.videoStreamHeader = stream;
        else if (stream.type == kFccAuds)
            ctx.audioStreamHeader = stream;
        return step;
    }
    case kFccStrf:
        if (ctx.lastStreamType == kFccAuds) {
            ctx.audioFormatHeader = {};
            if (!ReadAt(position + 8, &ctx.audioFormatHeader, HeaderBytes(header.length, sizeof(AviWaveFormat))))
                return -1;
        } else if (ctx.lastStreamType == kFccVids) {
            ctx.videoFormatHeader = {};
            if (!ReadAt(position + 8, &ctx.videoFormatHeader, HeaderBytes(header.length, sizeof(AviBitmapInfoHeader))))
                return -1;
        }
        return step;
    case kFccStrd:
        if (header.length == kAviStreamDataLength) {
            if (!ReadAt(position + 8, ctx.streamData, kAviStreamDataLength))
                return -1;
            ctx.hasStreamData = true;
        }
        return step;
    case kFccDmlh:
        if (!ReadAt(position + 8, &ctx.totalFramesAllParts, HeaderBytes(header.length, 4)))
            return -1;
        return step;
    case kFccIdx1: {
        // An index cut short by the file's end keeps its whole entries.
        ctx.index.clear();
        ctx.indexPosition = position + 8;
        ctx.indexLength = header.length;
        // Counted from the bytes the file holds, not the declared length, and capped before memory
        // is requested. With 16-byte entries, 100 available bytes give 6.
        const uint32_t count = static_cast<uint32_t>(
            std::min<int64_t>(std::max<int64_t>(available, 0) / sizeof(AviIndexEntry), kMaxIndexEntries));
        try {
            ctx.index.resize(count);
        } catch (const std::bad_alloc&) {
            LibTrace("AVIDec::avi_open_read - no memory for %u index entries \n", count);
            ctx.index.clear();
            return step;
        }
        if (count && !ReadAt(position + 8, ctx.index.data(), static_cast<int64_t>(count) * sizeof(AviIndexEntry)))
            ctx.index.clear();
        return step;
    }
    default:
        // An unknown chunk is skipped by its length. A zero or very large length is taken as the
        // end of usable structure and stops the enclosing walk.
        if (header.length == 0 || header.length >= kAviWalkLengthLimit)
            return -1;
        return step;
    }
}

// Fails only on an unusable frame rate. An unknown codec or picture size leaves videoFormat unset
// and still returns true, so the audio stays readable.
bool AVIDec::ParseStreams(avi_reader_t& ctx)
{
    if (ctx.audioStreamHeader.type == kFccAuds) {
        const AviWaveFormat& wave = ctx.audioFormatHeader;
        int32_t code = kAudioFormatNone;
        if (wave.formatTag == kWaveFormatPcm || wave.formatTag == kWaveFormatPcmAlt)
            code = wave.bitsPerSample == 8 ? kAudioFormat8Mono : wave.bitsPerSample == 16 ? kAudioFormat16Mono : 0;
        else if (wave.formatTag == kWaveFormatImaAdpcm)
            code = wave.bitsPerSample == 4 ? kAudioFormat8Mono : wave.bitsPerSample == 8 ? kAudioFormat16Mono : 0;
        // Relies on each stereo code being one above its mono code; the constants must keep that
        // order.
        if (code != kAudioFormatNone && wave.channels > 1)
            ++code;
        ctx.audioFormat = {code, static_cast<int32_t>(wave.samplesPerSec)};
    }
    ctx.microSecPerFrame = ctx.mainHeader.microSecPerFrame;
    if (ctx.videoStreamHeader.type != kFccVids)
        return true;

    const AviStreamHeader& video = ctx.videoStreamHeader;
    // Frame times and the alignment to whole seconds need at least one frame per second and
    // at most one per microsecond.
    if (video.scale == 0 || video.rate < video.scale || video.rate / video.scale > 1000000) {
        LibTrace("AVIDec::avi_open_read - unusable frame rate %u / %u \n", video.rate, video.scale);
        return false;
    }
    // Rate 30000 with scale 1001 gives 33366 after truncation. As rate is at least scale, the
    // result never exceeds 1000000 and fits the 32-bit header field.
    ctx.microSecPerFrame = static_cast<uint64_t>(video.scale) * 1000000 / video.rate;
    ctx.mainHeader.microSecPerFrame = static_cast<uint32_t>(ctx.microSecPerFrame);

    const AviBitmapInfoHeader& bitmap = ctx.videoFormatHeader;
    int32_t code = kVideoFormatNone;
    int32_t bitsPerPixel = 0;
    if (video.handler == kFccH264) {
        code = kVideoFormatH264;
    } else if (video.handler == kFccMJPG) {
        code = kVideoFormatMjpeg;
    } else if (video.handler == 0 && bitmap.bitCount == 15) {
        code = kVideoFormatRgb15;
        // A 15-bit pixel occupies two bytes, so a width of 320 gives 640 bytes per line.
        bitsPerPixel = 16;
    } else if (video.handler == 0 && bitmap.bitCount == 24) {
        code = kVideoFormatBgr24;
        bitsPerPixel = 24;
    }
    if (code == kVideoFormatNone)
        return true;
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > kMaxFrameDimension ||
        bitmap.height > kMaxFrameDimension) {
        LibTrace("AVIDec::avi_open_read - unusable frame size %d x %d \n", bitmap.width, bitmap.height);
        return true;
    }
    // Compressed formats kept bitsPerPixel at 0 and so get 0 bytes per line. The size check above
    // bounds the multiplication.
    ctx.videoFormat = {code, bitmap.width, bitmap.height, bitmap.width * bitsPerPixel / 8};
    return true;
}
