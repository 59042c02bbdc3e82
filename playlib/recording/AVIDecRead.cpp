/*
 * Delivers video frames, audio chunks and raw movie chunks from the recording described by m_ctx.
 * FindNextChunk and FindAudioChunk locate the next chunk, through the index or by walking the
 * movie lists, and leave the file positioned at its data, which the caller must read or note with
 * Tell before seeking elsewhere. ReadVideo and ReadAudio stand behind the public variants, which
 * differ in who provides the buffer. Frame and audio counters in m_ctx supply numbers and time
 * stamps. Access by entry number and the user data scan leave cursors and counters alone.
 */
#include <algorithm>
#include <cstring>

#include "recording/AVIDec.h"
#include "base/LibTrace.h"

namespace {

bool IsVideoId(uint32_t id)
{
    return id == kFcc00db || id == kFcc00dc;
}

bool IsMovieChunkId(uint32_t id)
{
    return IsVideoId(id) || id == kFcc01wb;
}

// Whether an H.264 frame holds an IDR slice: the NAL unit after a 00 00 00 01 start code is
// of type 5 with a non-zero reference idc; a coded slice of type 1 ends the search.
bool HoldsIdrSlice(const uint8_t* data, uint32_t size)
{
    // The bound keeps the byte after the start code inside the data, so fewer than five bytes hold
    // no slice.
    for (uint32_t i = 0; i + 4 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 0 || data[i + 3] != 1)
            continue;
        const uint8_t nal = data[i + 4];
        // The top bit is zero in a valid NAL header. With it excluded, nal >> 5 below is exactly
        // the two-bit reference idc.
        if (nal & 0x80)
            continue;
        const int type = nal & 0x1F;
        // 0x65 has type 5 and idc 3, so the frame is a key frame. 0x67, a parameter set of type 7,
        // lets the search go on, while 0x41 has type 1 and ends it.
        if (type == 5 && (nal >> 5) != 0)
            return true;
        if (type == 1)
            return false;
    }
    return false;
}

// The room behind a chunk's data for the block the reader appends: the "USR1" block after
// audio, the "RLOG" block after video.
uint32_t TrailerRoom(uint32_t id)
{
    // A log length must stay below kAviLogLengthLimit, so the largest payload is one byte less.
    // ReadChunkAt applies the same limits, and the two must change together.
    return id == kFcc01wb ? sizeof(AviUserDataHeader) + kMaxUserDataLength
                          : sizeof(AviLogHeader) + kAviLogLengthLimit - 1;
}

}  // namespace

// With the first movie list starting at 1012, an entry offset of 4 means a chunk header at 1012.
// The first list is the base for each entry, even when there are several.
int64_t AVIDec::EntryHeaderPosition(const AviIndexEntry& entry) const
{
    // Offsets count from the list type "movi", 4 bytes before the list's start.
    return m_ctx->movieLists.front().start - 4 + static_cast<int64_t>(entry.offset);
}

// Header and data must both lie in one list. For a list from 1012 to 6012, a header at 5000 may
// have 1004 data bytes but not 1005.
bool AVIDec::ChunkInsideMovie(int64_t header, int64_t length) const
{
    return std::any_of(m_ctx->movieLists.begin(), m_ctx->movieLists.end(), [&](const avi_movie_list_t& list) {
        return header >= list.start && length >= 0 && header + 8 + length <= list.start + list.length;
    });
}

// Finds the next chunk whose id passes wanted and returns its data length, or -1 when none is left
// or the structure breaks off. entryUsed receives the index entry, or -1 for a chunk found by
// walking. wanted is a plain function pointer, so a lambda passed here cannot capture anything.
int64_t AVIDec::FindNextChunk(bool (*wanted)(uint32_t), int32_t* indexPos, int64_t* walkPos, int32_t* entryUsed)
{
    avi_reader_t& ctx = *m_ctx;
    *entryUsed = -1;
    // The choice is final for the call: when the index runs out, the lists are not walked as well.
    if (!ctx.index.empty() && indexPos && ctx.mainHeader.totalFrames != 0) {
        for (int32_t i = std::max(*indexPos, 0); i < ctx.IndexCount(); ++i) {
            const AviIndexEntry& entry = ctx.index[static_cast<size_t>(i)];
            if (!wanted(entry.id))
                continue;
            const int64_t header = EntryHeaderPosition(entry);
            // The cursor has not moved yet, so a bad entry is met again on the next call rather
            // than silently passed.
            if (!ChunkInsideMovie(header, entry.length) || m_file->Seek(header + 8, kFileSeekSet) != header + 8)
                return -1;
            *indexPos = i + 1;
            *entryUsed = i;
            return entry.length;
        }
        return -1;
    }

    // The upper bound is inclusive because the cursor rests exactly on the list's end after its
    // last chunk; the loop then moves on to the next list.
    auto list = std::find_if(ctx.movieLists.begin(), ctx.movieLists.end(), [&](const avi_movie_list_t& l) {
        return *walkPos >= l.start && *walkPos <= l.start + l.length;
    });
    while (list != ctx.movieLists.end()) {
        const int64_t listEnd = list->start + list->length;
        // Fewer than 8 bytes cannot hold a header. With the list ending at 6012, a cursor at 6006
        // goes on to the next list.
        if (*walkPos + 8 > listEnd) {
            if (++list == ctx.movieLists.end())
                break;
            *walkPos = list->start;
            continue;
        }
        AviChunkHeader header;
        if (!ReadAt(*walkPos, &header, sizeof(header)))
            return -1;
        const int64_t data = *walkPos + 8;
        // A chunk that runs past its list is where the readable movie data ends; so is a
        // header of zeros, the unwritten rest of a preallocated recording.
        if (data + header.length > listEnd || (header.id == 0 && header.length == 0))
            return -1;
        *walkPos = data + header.length;
        if (wanted(header.id))
            return m_file->Seek(data, kFileSeekSet) == data ? header.length : -1;
    }
    return -1;
}

// Fills either the caller's buffer in into, or the one out points to, which is created when null
// and permitted. A null result can still leave a new buffer in *out, so callers must go by the
// return value.
video_buf_t* AVIDec::ReadVideo(video_buf_t** out, video_buf_t* into, int32_t skip, bool mayAllocate)
{
    if (!m_ctx)
        return nullptr;
    avi_reader_t& ctx = *m_ctx;
    // Without a frame count in the header, reading ends after the first frame.
    if (ctx.mainHeader.totalFrames == 0 && ctx.frameIndex >= 1)
        return nullptr;
    int32_t entry = -1;
    for (int32_t i = 0; i < skip; ++i) {
        if (FindNextChunk(IsVideoId, &ctx.videoIndexPos, &ctx.videoWalkPos, &entry) < 0)
            return nullptr;
        // Skipped frames are counted, so the delivered one keeps its place: at frame 10, a skip of
        // 5 delivers number 15.
        ++ctx.frameIndex;
    }
    const int64_t length = FindNextChunk(IsVideoId, &ctx.videoIndexPos, &ctx.videoWalkPos, &entry);
    if (length < 0 || (!into && !out))
        return nullptr;

    video_buf_t* frame = into ? into : *out;
    if (!frame) {
        if (!mayAllocate)
            return nullptr;
        frame = NewVideoFrame(FrameArea());
        if (!frame)
            return nullptr;
        *out = frame;
    }
    frame->format = ctx.videoFormat.format;
    frame->width = ctx.videoFormat.width;
    frame->height = ctx.videoFormat.height;
    frame->bytesPerLine = ctx.videoFormat.bytesPerLine;
    frame->size = 0;
    const bool compressed =
        frame->format == kVideoFormatMjpeg || frame->format == kVideoFormatJpeg || frame->format == kVideoFormatH264;
    if (compressed) {
        // Video buffers are not grown here, unlike audio ones, so a compressed frame has to fit
        // the existing area.
        if (length > frame->capacity) {
            LibTrace("AVIDec::ReadVideoFrame - frame %d of %lld bytes exceeds its %u-byte area \n", ctx.frameIndex,
                     static_cast<long long>(length), frame->capacity);
            // The frame is passed over, so the frames after it keep their numbers and times.
            ++ctx.frameIndex;
            return nullptr;
        }
        if (!ReadNext(frame->data, length))
            return nullptr;
        frame->size = static_cast<int32_t>(length);
    }
    frame->frameNumber = ctx.frameIndex;
    // For H.264 the key frame flag comes from the data itself and the index flags are ignored.
    // Other formats take the index flags, or 0 when the chunk was found by walking.
    if (frame->format == kVideoFormatH264)
        frame->flags = HoldsIdrSlice(frame->data, static_cast<uint32_t>(frame->size)) ? kAviIndexKeyFrame : 0;
    else
        frame->flags = entry >= 0 ? static_cast<int32_t>(ctx.index[static_cast<size_t>(entry)].flags) : 0;
    // In nanoseconds, with dummyFrames shifting the start: frame 30 at 40000 microseconds per
    // frame and no dummy frames gives 1200000000, or 1.2 seconds.
    frame->timeStamp = (ctx.dummyFrames + ctx.frameIndex) * static_cast<int64_t>(ctx.microSecPerFrame) * 1000;
    ++ctx.frameIndex;
    return frame;
}

// The caller's buffer is neither replaced nor enlarged; the result is that same pointer or null.
video_buf_t* AVIDec::ReadVideoFrameInto(video_buf_t* frame, int32_t skip)
{
    return ReadVideo(nullptr, frame, skip, false);
}

// A null pointer in *frame receives a new buffer, which later calls reuse when it is passed in
// again.
video_buf_t* AVIDec::ReadVideoFrame(video_buf_t** frame, int32_t skip)
{
    return ReadVideo(frame, nullptr, skip, true);
}

void AVIDec::SkipVideoFrames(int32_t skip)
{
    ReadVideo(nullptr, nullptr, skip, false);
}

video_buf_t* AVIDec::NextVideoFrame(video_buf_t** frame)
{
    return ReadVideo(frame, nullptr, 0, true);
}

int64_t AVIDec::FindAudioChunk(int32_t* entryUsed)
{
    avi_reader_t& ctx = *m_ctx;
    *entryUsed = -1;
    // The walk uses the audio cursor, so video chunks passed on the way remain available to
    // ReadVideo.
    if (ctx.index.empty())
        return FindNextChunk([](uint32_t id) { return id == kFcc01wb; }, nullptr, &ctx.audioWalkPos, entryUsed);
    // Audio entries stand one second of video entries apart: try there first.
    const int64_t ahead = static_cast<int64_t>(std::max(ctx.audioIndexPos, 0)) + GetFramesPerSecond();
    int32_t found = -1;
    // At 30 frames per second, 30 video entries and one audio entry alternate: from cursor 31 the
    // next audio is at 61. If another kind stands there, the scan below starts from the cursor
    // itself.
    if (ahead < ctx.IndexCount() && ctx.index[static_cast<size_t>(ahead)].id == kFcc01wb) {
        found = static_cast<int32_t>(ahead);
    } else {
        for (int32_t i = std::max(ctx.audioIndexPos, 0); i < ctx.IndexCount(); ++i) {
            if (ctx.index[static_cast<size_t>(i)].id == kFcc01wb) {
                found = i;
                break;
            }
        }
    }
    if (found < 0)
        return -1;
    const AviIndexEntry& entry = ctx.index[static_cast<size_t>(found)];
    const int64_t header = EntryHeaderPosition(entry);
    if (!ChunkInsideMovie(header, entry.length) || m_file->Seek(header + 8, kFileSeekSet) != header + 8)
        return -1;
    ctx.audioIndexPos = found + 1;
    *entryUsed = found;
    return entry.length;
}

// Delivers one audio chunk and, when present, the user data stored behind it. As in ReadVideo,
// into is a fixed buffer while a buffer behind out may be created or grown.
audio_buf_t* AVIDec::ReadAudio(audio_buf_t** out, audio_buf_t* into, bool mayAllocate)
{
    if (!m_ctx || m_ctx->mainHeader.totalFrames == 0)
        return nullptr;
    avi_reader_t& ctx = *m_ctx;
    int32_t entry = -1;
    const int64_t length = FindAudioChunk(&entry);
    if (length < 0 || (!into && !out))
        return nullptr;
    // Checked before the length is narrowed to 32 bits and used to size memory.
    if (length > kMaxChunkBytes) {
        LibTrace("AVIDec::ReadAudioFrame - audio chunk of %lld bytes refused \n", static_cast<long long>(length));
        return nullptr;
    }
    // Has to be taken before any other read: both the chunk's own header, 8 bytes back, and the
    // user data behind the samples are located from it.
    const int64_t dataPosition = m_file->Tell();
    const uint32_t wanted = static_cast<uint32_t>(length) + kMaxUserDataRecord;

    audio_buf_t* frame = into ? into : *out;
    if (!frame) {
        if (!mayAllocate)
            return nullptr;
        frame = NewAudioFrame(wanted);
        if (!frame)
            return nullptr;
        *out = frame;
    } else if (frame->capacity < length) {
        if (into) {
            // Passed over, so the chunks after it keep their times.
            LibTrace("AVIDec::ReadAudioFrame - chunk %d of %lld bytes exceeds its %u-byte area \n", ctx.audioChunkCount,
                     static_cast<long long>(length), frame->capacity);
            ++ctx.audioChunkCount;
            return nullptr;
        }
        // Here the samples themselves do not fit, so failing to grow ends the read; in the next
        // branch it costs only the user data.
        if (!GrowAudioFrame(out, wanted))
            return nullptr;
        // Read again from out, because growing may have put a different buffer there.
        frame = *out;
    } else if (frame->capacity < wanted && !into) {
        // Room for the user data too; without it the chunk is still delivered.
        if (GrowAudioFrame(out, wanted))
            frame = *out;
    }
    frame->format = ctx.audioFormat.format;
    frame->sampleRate = ctx.audioFormat.sampleRate;
    frame->size = static_cast<int32_t>(length);
    // Cleared so that a reused buffer does not present the previous chunk's user data as its own.
    frame->userData = nullptr;
    frame->userDataSize = 0;

    // A chunk whose own length disagrees with the index is delivered as silence.
    AviChunkHeader header;
    // Reading the header also leaves the file at the data, where ReadNext carries on.
    if (ReadAt(dataPosition - 8, &header, sizeof(header)) && header.length == length) {
        if (!ReadNext(frame->data, length))
            return nullptr;
    } else {
        std::memset(frame->data, 0, static_cast<size_t>(length));
    }
    // Each audio chunk counts as one second, so chunk 3 is stamped 3000000000 nanoseconds.
    frame->timeStamp = static_cast<int64_t>(ctx.audioChunkCount) * 1000000000;
    ctx.audioBytes += length;

    AviUserDataHeader user;
    // User data is optional: if it is missing, empty, too long or without room, the audio is
    // delivered and userData stays null.
    if (ReadAt(dataPosition + length, &user, sizeof(user)) && user.magic == kFccUSR1 && user.length >= 1 &&
        user.length <= kMaxUserDataLength &&
        static_cast<uint64_t>(length) + kAviUserDataRecordHeader + user.length <= frame->capacity) {
        // The record lies in the frame's own buffer right behind the samples, so it shares that
        // buffer's lifetime. The room check counts kAviUserDataRecordHeader while the copy uses
        // sizeof(head); the two must agree.
        uint8_t* record = frame->data + length;
        const AviUserDataRecord head{static_cast<uint32_t>(ctx.audioChunkCount), kAviUserDataRecordHeader, user.length};
        std::memcpy(record, &head, sizeof(head));
        if (ReadNext(record + sizeof(head), user.length)) {
            frame->userData = record;
            frame->userDataSize = static_cast<int32_t>(kAviUserDataRecordHeader + user.length);
        }
    }
    ++ctx.audioChunkCount;
    return frame;
}

audio_buf_t* AVIDec::ReadAudioFrameInto(audio_buf_t* frame)
{
    return ReadAudio(nullptr, frame, false);
}

audio_buf_t* AVIDec::ReadAudioFrame(audio_buf_t** frame)
{
    return ReadAudio(frame, nullptr, true);
}

void AVIDec::SkipAudioFrame()
{
    ReadAudio(nullptr, nullptr, false);
}

// Takes id and length from the chunk's header in the file, not from the index. *out must already
// point to a chunk, which is enlarged if needed.
chunk_buf_t* AVIDec::ReadChunkAt(chunk_buf_t** out, int64_t header, bool withTrailer)
{
    AviChunkHeader head;
    if (!ReadAt(header, &head, sizeof(head)) || !IsMovieChunkId(head.id))
        return nullptr;
    // Also needed after ReadChunkDataByIndex has checked the entry, since the length in the file
    // may differ from the indexed one.
    if (!ChunkInsideMovie(header, head.length) || head.length > kMaxChunkBytes) {
        LibTrace("AVIDec::ReadChunk - chunk of %u bytes at %lld refused \n", head.length,
                 static_cast<long long>(header));
        return nullptr;
    }
    chunk_buf_t* chunk = *out;
    // Room for the trailer is reserved together with the data, so the writes behind the data stay
    // within the buffer.
    const uint32_t wanted = head.length + (withTrailer ? TrailerRoom(head.id) : 0);
    if (chunk->capacity < wanted && !GrowChunk(chunk, wanted))
        return nullptr;
    chunk->id = head.id;
    chunk->length = head.length;
    if (!ReadNext(chunk->data, head.length))
        return nullptr;
    if (!withTrailer)
        return chunk;

    uint8_t* behind = chunk->data + head.length;
    const int64_t dataEnd = header + 8 + head.length;
    if (head.id == kFcc01wb) {
        // Behind the audio: the "USR1" block when the file has one, else zeros.
        AviUserDataHeader user{};
        // The order of these tests matters: magic and length are verified before the payload is
        // read, and ReadNext continues where ReadAt stopped. On failure only the block's header is
        // zeroed, so users must check it before touching the payload.
        if (!ReadAt(dataEnd, &user, sizeof(user)) || user.magic != kFccUSR1 || user.length > kMaxUserDataLength ||
            !ReadNext(behind + sizeof(user), user.length)) {
            user = {};
        }
        std::memcpy(behind, &user, sizeof(user));
    } else {
        AviLogHeader log{};
        // In the file the log stands kAviLogGap bytes behind the video data, but in the buffer it
        // follows the data directly.
        if (!ReadAt(dataEnd + kAviLogGap, &log, sizeof(log)) || log.magic != kFccRLOG ||
            log.length >= kAviLogLengthLimit || !ReadNext(behind + sizeof(log), log.length)) {
            log = {};
        }
        std::memcpy(behind, &log, sizeof(log));
    }
    return chunk;
}

// Delivers video and audio chunks in stored order, without their trailers.
chunk_buf_t* AVIDec::ReadNextChunk(chunk_buf_t** chunk)
{
    if (!m_ctx || !chunk)
        return nullptr;
    avi_reader_t& ctx = *m_ctx;
    int32_t entry = -1;
    const int64_t length = FindNextChunk(IsMovieChunkId, &ctx.chunkIndexPos, &ctx.chunkWalkPos, &entry);
    if (length < 0)
        return nullptr;
    // The search stopped at the data; ReadChunkAt wants the header 8 bytes before it.
    const int64_t header = m_file->Tell() - 8;
    if (!*chunk) {
        *chunk = NewChunk(FrameArea());
        if (!*chunk)
            return nullptr;
    }
    chunk_buf_t* result = ReadChunkAt(chunk, header, false);
    if (!result)
        return nullptr;
    // These counters are shared with ReadVideo and ReadAudio although the cursors are not, so
    // mixing both ways of reading shifts frame numbers and times.
    if (IsVideoId(result->id))
        ++ctx.frameIndex;
    else
        ++ctx.audioChunkCount;
    return result;
}

// Random access by entry number, with the trailer included. It moves the file position, which does
// no harm to sequential reading because the finders seek anew for each chunk.
chunk_buf_t* AVIDec::ReadChunkDataByIndex(chunk_buf_t** chunk, int32_t entry)
{
    if (!m_ctx || !chunk || entry < 0 || entry >= m_ctx->IndexCount())
        return nullptr;
    if (!*chunk) {
        *chunk = NewChunk(FrameArea());
        if (!*chunk)
            return nullptr;
    }
    const AviIndexEntry& index = m_ctx->index[static_cast<size_t>(entry)];
    const int64_t header = EntryHeaderPosition(index);
    if (!ChunkInsideMovie(header, index.length))
        return nullptr;
    return ReadChunkAt(chunk, header, true);
}

// Gathers the user data of the whole recording in two passes: first the positions behind the
// indexed audio chunks, then the bytes, packed into one vector. Blocks of 10 and 20 bytes get
// offsets 0 and 10. Returns the number of entries, 0 without an index or data, and -1 when an
// output is null.
int AVIDec::GetUserData(std::vector<AviUserDataEntry>* entries, std::vector<uint8_t>* data)
{
    if (!entries || !data)
        return -1;
    entries->clear();
    data->clear();
    if (!m_ctx)
        return 0;
    struct Found {
        int32_t chunkNumber;
        int64_t position;
        uint16_t length;
    };
    std::vector<Found> found;
    int32_t chunkNumber = 0;
    for (const AviIndexEntry& entry : m_ctx->index) {
        if (entry.id != kFcc01wb)
            continue;
        const int64_t after = EntryHeaderPosition(entry) + 8 + static_cast<int64_t>(entry.length);
        AviUserDataHeader user;
        if (ReadAt(after, &user, sizeof(user)) && user.magic == kFccUSR1 && user.length >= 1 &&
            user.length <= kMaxUserDataLength) {
            found.push_back({chunkNumber, after + static_cast<int64_t>(sizeof(user)), user.length});
            if (static_cast<int32_t>(found.size()) == kMaxUserDataBlocks)
                break;
        }
        // Chunks without a block are counted too: blocks behind the first and third audio chunk
        // get numbers 0 and 2.
        ++chunkNumber;
    }
    for (const Found& block : found) {
        const size_t offset = data->size();
        data->resize(offset + block.length);
        const bool read = ReadAt(block.position, data->data() + offset, block.length);
        // Takes back the space of a failed read so the next offset stays right; the entry itself
        // remains, with length 0.
        if (!read)
            data->resize(offset);
        // Stores an offset rather than a pointer, because data may move in memory as it grows.
        entries->push_back({block.chunkNumber, static_cast<int32_t>(offset), read ? block.length : 0});
    }
    // If no block could be read, the zero-length entries are dropped and the result is the same as
    // for a recording without user data.
    if (data->empty()) {
        entries->clear();
        return 0;
    }
    return static_cast<int>(entries->size());
}
