/*
 * Places the reader on a video frame by walking the loaded index. Both entry points go through
 * Seek, which returns the shared context to the start of the movie data, then counts video entries
 * and audio chunks from index entry 0 until it has a landing entry, and sets the read positions
 * from it. An aligned seek also evens out the audio second count and the video frame count.
 */
#include "recording/AVIDec.h"
#include "base/LibTrace.h"

int AVIDec::SeekVideo(int frame)
{
    return Seek(frame, false);
}

int AVIDec::SeekVideoAligned(int frame)
{
    return Seek(frame, true);
}

int AVIDec::Seek(int n, bool aligned)
{
    if (!m_ctx || n < 0)
        return -1;
    avi_reader_t& ctx = *m_ctx;
    const int64_t total = ctx.mainHeader.totalFrames;
    if (total != 0 && n >= total)
        return -1;

    // The reset comes before the index tests, so their -1 leaves the reader at the start of the
    // movie, while the range checks above leave it untouched.
    ctx.frameIndex = 0;
    ctx.audioChunkCount = 0;
    ctx.audioBytes = 0;
    ctx.dummyFrames = 0;
    ctx.audioWalkPos = ctx.videoWalkPos = ctx.chunkWalkPos = ctx.movieLists.front().start;
    ctx.audioIndexPos = ctx.videoIndexPos = ctx.chunkIndexPos = 0;
    if (ctx.indexPosition == 0 || total == 0)
        return -1;
    if (ctx.index.empty())
        return 0;

    // The landing frame: the first video entry after the audio chunk before the target, or
    // the target itself in an exact seek, or the frame 60 past it when no audio follows.
    int32_t candidateEntry = -1;
    int32_t candidateVideo = 0;
    bool audioBefore = true;
    bool passed = false;
    int32_t video = 0;
    for (int32_t i = 0; i < ctx.IndexCount(); ++i) {
        const AviIndexEntry& entry = ctx.index[static_cast<size_t>(i)];
        if (entry.id == kFcc00db || entry.id == kFcc00dc) {
            // Only the first video entry after an audio chunk becomes the candidate. With V0..V24
            // A V25..V49 A and an aligned seek to 30, that is frame 25, and the second A ends the
            // walk.
            if (audioBefore) {
                candidateEntry = i;
                candidateVideo = video;
                audioBefore = false;
            }
            if (video >= n) {
                passed = true;
                // The 64-bit sum cannot overflow for a large n. The bound first holds at n + 61:
                // an aligned seek to 30 stops at frame 91 when no audio chunk comes sooner.
                if ((video == n && !aligned) || static_cast<int64_t>(video) > static_cast<int64_t>(n) + 60) {
                    candidateEntry = i;
                    candidateVideo = video;
                    break;
                }
            }
            ++video;
        } else if (entry.id == kFcc01wb) {
            ctx.audioBytes += entry.length;
            ctx.audioWalkPos = EntryHeaderPosition(entry);
            ctx.audioIndexPos = i;
            audioBefore = true;
            if (passed)
                break;
            ++ctx.audioChunkCount;
        } else {
            LibTrace("AVIDec::SeekVideo data error index %d \n", i);
        }
    }
    if (candidateEntry < 0)
        return ctx.frameIndex;

    ctx.frameIndex = candidateVideo;
    ctx.audioIndexPos = ctx.videoIndexPos = ctx.chunkIndexPos = candidateEntry;
    ctx.videoWalkPos = ctx.chunkWalkPos = EntryHeaderPosition(ctx.index[static_cast<size_t>(candidateEntry)]);
    if (!aligned)
        return ctx.frameIndex;

    // Video time stamps move by whole frames so that they meet the audio chunks, which are
    // timed in whole seconds.
    const int32_t fps = GetFramesPerSecond();
    if (fps <= 0)
        return ctx.frameIndex;  // no video stream to align
    int32_t second = ctx.frameIndex / fps;
    if (ctx.audioChunkCount == second && ctx.frameIndex % fps == 0)
        return ctx.frameIndex;
    if (ctx.frameIndex % fps != 0) {
        // At 25 frames per second, landing on 30 gives 20 dummy frames and raises second from 1 to
        // 2, as 30 + 20 = 2 * 25.
        ctx.dummyFrames = fps - ctx.frameIndex % fps;
        LibTrace("AVIDec::SeekVideo - Add dummy frames %d \n", static_cast<int>(ctx.dummyFrames));
        ++second;
    }
    if (ctx.audioChunkCount != second)
        LibTrace(
            "AVIDec::SeekVideo - audio data does not match video data, video frames %d, time %d , audio count %d \n",
            ctx.frameIndex, second, ctx.audioChunkCount);
    if (ctx.audioChunkCount < second) {
        LibTrace("AVIDec::SeekVideo - update audio from %d to %d \n", ctx.audioChunkCount, second);
        ctx.audioChunkCount = second;
    } else if (ctx.audioChunkCount > second) {
        // Audio that is ahead is met with whole seconds of dummy frames: 4 audio chunks against
        // second 2 add 50 at 25 frames per second.
        ctx.dummyFrames += static_cast<int64_t>(ctx.audioChunkCount - second) * fps;
        LibTrace("AVIDec::SeekVideo - Add dummy frames %d again \n", static_cast<int>(ctx.dummyFrames));
    }
    return ctx.frameIndex;
}
