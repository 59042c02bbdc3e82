/*
 * Plays generated recordings, and decoders that serve frames of chosen sizes, through
 * RecordingPlayer, which logs the frames, sound chunks and events handed out. A typical test opens
 * a file or seeks into a list, clears the log, starts play and waits for an entry that marks
 * progress; it then judges order, contents and times from the log. Play runs on other threads, so
 * the tests wait for log entries instead of guessing at delays. Many walks over the log stop at
 * the list-end event, because frames after it come from the end handling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/recording/AviFixture.h"
#include "RecordingPlayer.h"
#include "SizedFrameDecoder.h"
#include "platform/core/Text.h"
#include "platform/core/Tick.h"
#include "support/TempDir.h"

namespace {

using namespace avitest;
using namespace playertest;

// Frame n of a full recording belongs to second n / 20, and the sound of second s is due with
// frame 20 * s. Several checks below rest on this.
constexpr int kFps = 20;

// For an event, number holds the event's type and value its argument; for a frame or a chunk,
// number is its position in the recording.
bool IsEvent(const Handed& h, int32_t type)
{
    return h.kind == Handed::Event && h.number == type;
}

// The names of this process's threads, as top -H shows them.
std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    // Linux keeps one directory per thread here, and its comm file holds the thread's name. A
    // thread that ends between the listing and the read adds an empty name, which matches none of
    // the names looked for.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        names.push_back(name);
    }
    return names;
}

bool HasThread(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

class PlayCtrlTest : public ::testing::Test {
protected:
    // A recording of the given seconds at kFps with one audio chunk per second.
    ListFileInfo Write(const std::string& name, int seconds, AviFixture* out = nullptr)
    {
        AviFixtureOptions options;
        options.rate = kFps;
        // One entry per second of the recording: 2 seconds give {20, 20}, which is 40 frames.
        options.secondFrames.assign(static_cast<size_t>(seconds), kFps);
        AviFixture fixture = BuildAvi(options);
        if (out)
            *out = fixture;
        return WriteBytes(name, fixture.bytes);
    }

    ListFileInfo WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = m_dir.File(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        ListFileInfo entry;
        entry.path = platform::ToUtf16(path);
        entry.fileSize = bytes.size();
        return entry;
    }

    // Plays a single recording from its start; the log starts empty.
    void PlayFile(const ListFileInfo& entry)
    {
        // A failed ASSERT returns only from this helper, and the calling test runs on until its
        // own next check.
        ASSERT_EQ(m_player.OpenFile(entry.path.c_str()), 0);
        m_player.ClearLog();
        ASSERT_EQ(m_player.Play(), 0);
    }

    // Declared before the player so that it is destroyed after it: the recordings stay on disk for
    // as long as the player may read them.
    testsupport::TempDir m_dir;
    RecordingPlayer m_player;
};

TEST_F(PlayCtrlTest, PlaysFramesAndSoundInOrderAtTheRecordingsRate)
{
    AviFixture fixture;
    const ListFileInfo entry = Write("a.avi", 2, &fixture);
    const int64_t start = NowMs();
    PlayFile(entry);
    ASSERT_TRUE(m_player.WaitForEvent(kPlayEventListEnd));
    // Taken before WaitIdle(), so that waiting for the end handling is not counted as playing
    // time.
    const int64_t took = NowMs() - start;
    // The list-end event comes before the first frame is shown again. Without this wait the log
    // could be read before that frame is in it.
    ASSERT_TRUE(m_player.WaitIdle());

    // Every frame once, in order, with its own bytes, then the first frame shown again.
    std::vector<Handed> log = m_player.Log();
    std::vector<Handed> played;
    for (const Handed& h : log) {
        if (IsEvent(h, kPlayEventListEnd))
            break;
        if (h.kind == Handed::Video)
            played.push_back(h);
    }
    ASSERT_EQ(played.size(), fixture.frames.size());
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].number, static_cast<int32_t>(i));
        EXPECT_EQ(played[i].bytes, fixture.frames[i]) << "frame " << i;
    }
    // Roughly in real time: two seconds of frames neither rushed nor crawling.
    const int64_t span = played.back().at - played.front().at;
    // 40 frames at 50 ms lie 39 * 50 = 1950 ms apart from first to last. The lower bound of 1000
    // leaves room for uneven scheduling but catches frames handed over without pacing.
    EXPECT_GT(span, 1000);
    EXPECT_LT(took, 6000);

    // Each second's sound once, in order, while its second's frames play.
    std::vector<Handed> chunks = m_player.Chunks();
    ASSERT_EQ(chunks.size(), fixture.audio.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].number, static_cast<int32_t>(i));
        EXPECT_EQ(chunks[i].bytes, fixture.audio[i]);
        // Chunk 1 is measured against frame 20, the first of its second. The window is lopsided:
        // sound may come up to 2600 ms ahead of its frame but at most 500 ms after it.
        const Handed& due = played[i * kFps];
        EXPECT_LE(chunks[i].at, due.at + 500) << "chunk " << i;
        EXPECT_GE(chunks[i].at, due.at - 2600) << "chunk " << i;
    }

    // The clock followed the sound without resynchronising seeks; the end shows frame 0.
    int seeks = 0;
    for (const Handed& h : log)
        if (IsEvent(h, kPlayEventPosition))
            ++seeks;
    EXPECT_LE(seeks, 2);  // the two of the end handling
    EXPECT_EQ(m_player.Frames().back().number, 0);
    EXPECT_EQ(m_player.GetPlayState(), kPlayStatePaused);
}

TEST_F(PlayCtrlTest, PlaysAgainRightAfterTheEnd)
{
    const ListFileInfo entry = Write("a.avi", 1);
    PlayFile(entry);
    ASSERT_TRUE(m_player.WaitForEvent(kPlayEventListEnd));
    m_player.ClearLog();
    // The play-mode thread may still be showing the first frame.
    ASSERT_EQ(m_player.Play(), 0);
    // Frame 19 is the last of the one-second recording, so the second run has to play it through
    // and not merely show the first frame.
    EXPECT_TRUE(m_player.WaitFor([](const Handed& h) { return h.kind == Handed::Video && h.number == kFps - 1; }));
    EXPECT_TRUE(m_player.WaitForEvent(kPlayEventListEnd));
}

TEST_F(PlayCtrlTest, ItsThreadsCarryTheirNamesWhileTheyRun)
{
    const ListFileInfo first = Write("a.avi", 2);
    const ListFileInfo second = Write("b.avi", 1);
    m_player.SetPlayList({first, second});
    ASSERT_EQ(m_player.SeekList(0), 0);
    ASSERT_EQ(m_player.Play(), 0);
    // The second frame is proof that play is under way, so both threads must be in the list read
    // next.
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return h.kind == Handed::Video && h.number == 1; }));
    const std::vector<std::string> playing = ThreadNames();
    EXPECT_TRUE(HasThread(playing, "wz-play"));
    EXPECT_TRUE(HasThread(playing, "wz-reader"));
    ASSERT_EQ(m_player.Stop(), 0);
    ASSERT_TRUE(m_player.WaitIdle());
    // A thread whose body returned leaves the list a moment later.
    auto anyLeft = [] {
        const std::vector<std::string> names = ThreadNames();
        return HasThread(names, "wz-play") || HasThread(names, "wz-reader") || HasThread(names, "wz-preload");
    };
    const int64_t until = NowMs() + 5000;
    while (anyLeft() && NowMs() < until)
        platform::SleepMs(5);
    EXPECT_FALSE(anyLeft());
}

TEST_F(PlayCtrlTest, PauseAndStopReturnPromptlyAndResumeWhereItPaused)
{
    const ListFileInfo entry = Write("a.avi", 2);
    PlayFile(entry);
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return h.kind == Handed::Video && h.number >= 12; }));

    int64_t before = NowMs();
    ASSERT_EQ(m_player.Pause(), 0);
    EXPECT_LT(NowMs() - before, 1000);
    EXPECT_EQ(m_player.GetPlayState(), kPlayStatePaused);
    // Pause() answers 0 when it paused and 1 when nothing was playing, so a repeated call reports
    // 1.
    EXPECT_EQ(m_player.Pause(), 1);
    std::vector<Handed> log = m_player.Log();
    // The log is read without any wait: by the time Pause() returns, the last frame has been
    // handed over and the paused event has followed it.
    EXPECT_TRUE(IsEvent(log.back(), kPlayEventPaused));
    const int32_t last = m_player.Frames().back().number;

    // Nothing more is handed while paused.
    const size_t handed = log.size();
    // The condition is false for any entry, so this simply watches for 200 ms, the time of four
    // frames.
    m_player.WaitFor([](const Handed&) { return false; }, 200);
    EXPECT_EQ(m_player.Log().size(), handed);

    // Play again from the second that holds the frame after the last one.
    m_player.ClearLog();
    ASSERT_EQ(m_player.Play(), 0);
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return h.kind == Handed::Video; }));
    const int32_t resumed = m_player.Frames().front().number;
    // Play resumes at the start of a second. If 12 was the last frame shown, 13 / 20 * 20 gives 0;
    // if it was 19, 20 / 20 * 20 gives 20.
    EXPECT_EQ(resumed, (last + 1) / kFps * kFps);

    before = NowMs();
    ASSERT_EQ(m_player.Stop(), 0);
    EXPECT_LT(NowMs() - before, 1000);
    log = m_player.Log();
    bool stopped = false;
    for (const Handed& h : log)
        stopped = stopped || IsEvent(h, kPlayEventStopped);
    EXPECT_TRUE(stopped);
    // Stopping goes back to the start, and the first frame is already in the log when Stop()
    // returns.
    EXPECT_EQ(m_player.Frames().back().number, 0);
    EXPECT_EQ(m_player.GetPlayState(), kPlayStatePaused);
}

TEST_F(PlayCtrlTest, SeekWhilePlayingLandsOnTheAskedFrame)
{
    const ListFileInfo entry = Write("a.avi", 2);
    PlayFile(entry);
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return h.kind == Handed::Video && h.number >= 3; }));
    EXPECT_EQ(m_player.SeekVideo(kFps), kFps);
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return IsEvent(h, kPlayEventPosition) && h.value == kFps; }));
    // Waiting for the frame after the target makes sure the target itself had its turn before
    // Stop() adds frames of its own.
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return h.kind == Handed::Video && h.number == kFps + 1; }));
    m_player.Stop();

    std::vector<Handed> log = m_player.Log();
    size_t at = 0;
    // Neither search checks for the end of the log. Both rely on the waits above, which found a
    // position event and a later frame.
    while (!(IsEvent(log[at], kPlayEventPosition) && log[at].value == kFps))
        ++at;
    size_t next = at + 1;
    while (log[next].kind != Handed::Video)
        ++next;
    // The first picture after the position event has to be the one asked for; a frame read before
    // the seek would carry another number.
    EXPECT_EQ(log[next].number, kFps);
}

TEST_F(PlayCtrlTest, SpeedChangesAreTakenWhilePlaying)
{
    const ListFileInfo entry = Write("a.avi", 2);
    ASSERT_EQ(m_player.OpenFile(entry.path.c_str()), 0);
    // Out of range, or the same, changes nothing.
    for (int ignored : {-1, 9, kNormalSpeedIndex}) {
        m_player.SetSpeed(ignored);
        EXPECT_EQ(m_player.GetSpeed(), kNormalSpeedIndex) << ignored;
    }
    m_player.ClearLog();
    ASSERT_EQ(m_player.Play(), 0);
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return h.kind == Handed::Video && h.number >= 3; }));
    m_player.SetSpeed(6);
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return IsEvent(h, kPlayEventSpeed) && h.value == 6; }));
    ASSERT_TRUE(m_player.WaitForEvent(kPlayEventListEnd));
    m_player.SetSpeed(kNormalSpeedIndex);

    // Frames still come in order; sound handed after the change carries no samples.
    std::vector<Handed> log = m_player.Log();
    int32_t previous = -1;
    // Set by the speed event in the log, not by the call to SetSpeed(), since sound handed over
    // before the player took the change still carries samples.
    bool fast = false;
    for (const Handed& h : log) {
        if (IsEvent(h, kPlayEventSpeed))
            fast = true;
        if (IsEvent(h, kPlayEventListEnd))
            break;
        if (h.kind == Handed::Video) {
            // Greater, not one more: frames may be left out at this speed, but they may not go
            // back or repeat.
            EXPECT_GT(h.number, previous);
            previous = h.number;
        }
        if (h.kind == Handed::Audio && fast) {
            EXPECT_EQ(h.value, 0);
        }
    }
    // The last frame is number 39, and reaching 36 is enough, so up to three frames may be missing
    // at the end.
    EXPECT_GE(previous, 2 * kFps - 4);
}

TEST_F(PlayCtrlTest, SpeedBackToNormalRealignsPictureAndSound)
{
    const ListFileInfo entry = Write("a.avi", 2);
    // Set before PlayFile(), which clears the log. The first speed event found below is therefore
    // the one for the return to normal.
    m_player.SetSpeed(2);
    PlayFile(entry);
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return h.kind == Handed::Video && h.number >= 2; }));
    m_player.SetSpeed(kNormalSpeedIndex);
    ASSERT_TRUE(m_player.WaitForEvent(kPlayEventListEnd));
    std::vector<Handed> log = m_player.Log();
    size_t at = 0;
    // The event must be in the log for this search to end; the list-end event awaited above comes
    // after the whole recording has played at the new speed.
    while (!IsEvent(log[at], kPlayEventSpeed))
        ++at;
    // The restart begins at a whole second, where sound and picture meet.
    while (log[at].kind != Handed::Video || log[at].number % kFps != 0)
        ++at;
    bool sound = false;
    // A chunk's value is 1 here when it carries samples and 0 when it was handed over empty, so a
    // single 1 shows that sound came back.
    for (size_t i = at; i < log.size() && !IsEvent(log[i], kPlayEventListEnd); ++i)
        sound = sound || (log[i].kind == Handed::Audio && log[i].value == 1);
    EXPECT_TRUE(sound);
}

TEST_F(PlayCtrlTest, MovesToTheNextRecordingWithoutAGap)
{
    AviFixture first, second;
    std::vector<ListFileInfo> list = {Write("a.avi", 2, &first), Write("b.avi", 1, &second)};
    m_player.SetPlayList(list);
    ASSERT_EQ(m_player.SeekList(0), 0);
    m_player.ClearLog();
    ASSERT_EQ(m_player.Play(), 0);
    ASSERT_TRUE(m_player.WaitForEvent(kPlayEventListEnd));
    EXPECT_EQ(m_player.GetListIndex(), 1);

    std::vector<Handed> log = m_player.Log();
    std::vector<Handed> frames;
    std::vector<Handed> chunks;
    for (const Handed& h : log) {
        if (IsEvent(h, kPlayEventListEnd))
            break;
        if (h.kind == Handed::Video)
            frames.push_back(h);
        if (h.kind == Handed::Audio)
            chunks.push_back(h);
    }
    ASSERT_EQ(frames.size(), first.frames.size() + second.frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const bool inFirst = i < first.frames.size();
        // Frame numbers start again with each recording: entry 40 of the log is frame 0 of the
        // second one.
        const size_t n = inFirst ? i : i - first.frames.size();
        EXPECT_EQ(frames[i].number, static_cast<int32_t>(n));
        EXPECT_EQ(frames[i].listIndex, inFirst ? 0 : 1);
        EXPECT_EQ(frames[i].bytes, inFirst ? first.frames[n] : second.frames[n]);
    }
    const Handed& lastOfFirst = frames[first.frames.size() - 1];
    const Handed& firstOfSecond = frames[first.frames.size()];
    // 5 * 1000 / 20 allows 250 ms between the recordings, the time of five frames.
    EXPECT_LT(firstOfSecond.at - lastOfFirst.at, 5 * 1000 / kFps);

    // Each chunk of both recordings once, in order.
    ASSERT_EQ(chunks.size(), first.audio.size() + second.audio.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
        const bool inFirst = i < first.audio.size();
        EXPECT_EQ(chunks[i].listIndex, inFirst ? 0 : 1);
        EXPECT_EQ(chunks[i].bytes, inFirst ? first.audio[i] : second.audio[i - first.audio.size()]);
    }
    bool indexEvent = false;
    for (const Handed& h : log)
        indexEvent = indexEvent || (IsEvent(h, kPlayEventListIndex) && h.value == 1);
    EXPECT_TRUE(indexEvent);
}

// A recording's last frame stays on screen for its frame time, stretched by the speed, before
// the next recording's first frame or the first frame the end of the list shows again. The
// recordings are long enough for the next one to be opened ahead of time, so that nothing but the
// hold keeps the last frame on screen.
TEST_F(PlayCtrlTest, TheLastFrameStaysForItsFrameTimeAtNormalAndAtTheSlowestSpeed)
{
    constexpr int kSlowestSpeedIndex = 0;
    // A hold shorter than this share of the frame time is a fault; scheduling may cut it a little.
    constexpr double kHoldShare = 0.8;
    struct Case {
        const char* what;
        int speed;
        int frames;  // of each one-second recording
        int recordings;
    };
    // The slow cases use 5 frames instead of 20, because each one stays on screen for longer and
    // the test would otherwise drag on.
    const Case cases[] = {
        {"normal speed, next recording", kNormalSpeedIndex, kFps, 2},
        {"normal speed, end of the list", kNormalSpeedIndex, kFps, 1},
        {"slowest speed, next recording", kSlowestSpeedIndex, kFps / 4, 2},
        {"slowest speed, end of the list", kSlowestSpeedIndex, kFps / 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AviFixtureOptions options;
        options.rate = kFps;
        options.secondFrames = {c.frames};
        std::vector<ListFileInfo> list;
        for (int i = 0; i < c.recordings; ++i)
            list.push_back(WriteBytes(std::string(c.what) + std::to_string(i) + ".avi", BuildAvi(options).bytes));
        m_player.SetPlayList(list);
        ASSERT_EQ(m_player.SeekList(0), 0);
        m_player.SetSpeed(c.speed);
        m_player.ClearLog();
        ASSERT_EQ(m_player.Play(), 0);
        ASSERT_TRUE(m_player.WaitForEvent(kPlayEventListEnd, 30000));
        // At the end of the list the picture that replaces the last frame comes after the event,
        // and the loop below needs it in the log.
        ASSERT_TRUE(m_player.WaitIdle());
        m_player.SetSpeed(kNormalSpeedIndex);

        // At 20 frames a second this is 0.8 * 50 = 40 ms, multiplied by the speed's factor.
        const int64_t holdMs = static_cast<int64_t>(kHoldShare * 1000 / kFps * SpeedFactor(c.speed));
        const std::vector<Handed> frames = m_player.Frames();
        int lastFrames = 0;
        // Stops one entry early, because each last frame is judged by the time of the entry after
        // it.
        for (size_t i = 0; i + 1 < frames.size(); ++i) {
            // The count found so far is also the list index expected next. With 20 frames, number
            // 19 of recording 0 is looked for first, then number 19 of recording 1, so a last
            // frame out of turn is not counted.
            const bool last = frames[i].number == c.frames - 1 && frames[i].listIndex == lastFrames;
            if (!last)
                continue;
            ++lastFrames;
            const Handed& next = frames[i + 1];
            EXPECT_EQ(next.number, 0);
            EXPECT_GE(next.at - frames[i].at, holdMs)
                << "recording " << frames[i].listIndex << "'s last frame was replaced after " << next.at - frames[i].at
                << " ms";
        }
        EXPECT_EQ(lastFrames, c.recordings) << "every recording's last frame is shown";
    }
}

TEST_F(PlayCtrlTest, RepeatPlaysTheRangeAgain)
{
    std::vector<ListFileInfo> list = {Write("a.avi", 1), Write("b.avi", 1), Write("c.avi", 1)};
    m_player.SetPlayList(list);
    // The list's indices run from 0 to 2, so 3 is refused with 0, while the range 1 to 2 is taken
    // with 1.
    EXPECT_EQ(m_player.SetRecurrent(0, 3), 0);  // past the end: repeat off
    EXPECT_EQ(m_player.SetRecurrent(1, 2), 1);
    ASSERT_EQ(m_player.SeekList(1), 0);
    m_player.ClearLog();
    ASSERT_EQ(m_player.Play(), 0);
    // 1, 2, then 1 again.
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return IsEvent(h, kPlayEventListIndex) && h.value == 2; }));
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return h.kind == Handed::Video && h.listIndex == 2; }));
    // Cleared once recording 2 is on screen, so a frame of recording 1 seen after this can only
    // belong to the second round.
    m_player.ClearLog();
    ASSERT_TRUE(m_player.WaitFor([](const Handed& h) { return h.kind == Handed::Video && h.listIndex == 1; }));
    // Copied before Stop(), which hands out frames and events of its own.
    const std::vector<Handed> log = m_player.Log();
    EXPECT_EQ(m_player.Stop(), 0);
    for (const Handed& h : log) {
        EXPECT_FALSE(IsEvent(h, kPlayEventListEnd));
        if (h.kind == Handed::Video) {
            EXPECT_NE(h.listIndex, 0);
        }
    }
}

TEST_F(PlayCtrlTest, ListControlsRefuseWhatTheyCannotDo)
{
    EXPECT_EQ(m_player.SeekList(0), -1);  // empty list
    std::vector<ListFileInfo> list = {Write("a.avi", 1), Write("b.avi", 1)};
    m_player.SetPlayList(list);
    EXPECT_EQ(m_player.SeekList(2), -1);
    EXPECT_EQ(m_player.SeekList(-1), -1);
    EXPECT_EQ(m_player.GetPlayState(), kPlayStateStopped);
    EXPECT_EQ(m_player.Pause(), 1);
    ASSERT_EQ(m_player.SeekList(1), 0);
    EXPECT_EQ(m_player.Pause(), 1);
    // A seek while not playing shows the frame reached.
    m_player.ClearLog();
    EXPECT_EQ(m_player.SeekVideo(7), 7);
    // Read without waiting: a seek while paused hands the frame over before SeekVideo() returns.
    EXPECT_EQ(m_player.Frames().back().number, 7);
    EXPECT_EQ(m_player.GetPlayState(), kPlayStatePaused);
    // Stopping while paused goes back to the start.
    m_player.ClearLog();
    EXPECT_EQ(m_player.Stop(), 0);
    std::vector<Handed> log = m_player.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(IsEvent(log.front(), kPlayEventStopped));
    std::vector<Handed> frames = m_player.Frames();
    // Stopping from pause hands out exactly frames 0 and 1, and both are logged before the call
    // returns.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].number, 0);
    EXPECT_EQ(frames[1].number, 1);
    EXPECT_EQ(m_player.GetPlayState(), kPlayStatePaused);
    EXPECT_EQ(m_player.CloseFile(), 0);
    // With the file closed, each of these calls answers 1 instead of 0 or a frame number.
    EXPECT_EQ(m_player.Play(), 1);
    EXPECT_EQ(m_player.Stop(), 1);
    EXPECT_EQ(m_player.SeekVideo(0), 1);
}

TEST_F(PlayCtrlTest, ARecordingWithoutAFrameRateIsPassedOverInAList)
{
    AviFixtureOptions options;
    options.rate = kFps;
    options.secondFrames = {kFps};
    AviFixture fixture = BuildAvi(options);
    // One frame every two seconds: less than one per second.
    Poke<uint32_t>(fixture.bytes, fixture.videoStrhAt + offsetof(AviStreamHeader, rate), 1);
    Poke<uint32_t>(fixture.bytes, fixture.videoStrhAt + offsetof(AviStreamHeader, scale), 2);
    const ListFileInfo still = WriteBytes("still.avi", fixture.bytes);
    // Opened by itself the recording is an error and leaves the player with nothing to play. In
    // the list below the same file must not stop the ones after it.
    EXPECT_NE(m_player.OpenFile(still.path.c_str()), 0);
    EXPECT_EQ(m_player.GetPlayState(), kPlayStateNone);
    EXPECT_EQ(m_player.Play(), 1);

    std::vector<ListFileInfo> list = {Write("a.avi", 1), still, Write("c.avi", 1)};
    m_player.SetPlayList(list);
    ASSERT_EQ(m_player.SeekList(0), 0);
    m_player.ClearLog();
    ASSERT_EQ(m_player.Play(), 0);
    ASSERT_TRUE(m_player.WaitForEvent(kPlayEventListEnd));
    const std::vector<Handed> log = m_player.Log();
    bool skipped = false;
    bool played = false;
    for (const Handed& h : log) {
        if (IsEvent(h, kPlayEventListEnd))
            break;
        // The player announces the skipped recording with a total of 0 frames. This event is the
        // only trace it leaves, as no picture with list index 1 may appear.
        skipped = skipped || (IsEvent(h, kPlayEventTotalFrames) && h.value == 0);
        played = played || (h.kind == Handed::Video && h.listIndex == 2);
        if (h.kind == Handed::Video) {
            EXPECT_NE(h.listIndex, 1);
        }
    }
    EXPECT_TRUE(skipped);
    EXPECT_TRUE(played);
}

TEST(PlayCtrlRate, ADecoderWithoutAFrameRateIsRefused)
{
    // Two decoders with a frame rate of 0. They are declared before the player, which holds their
    // addresses, so they outlive it.
    SizedFrameDecoder decoder0({1000, 1000}, 0), decoder1({1000}, 0);
    RecordingPlayer player(&decoder0, &decoder1);
    EXPECT_EQ(player.OpenFile(u"still"), kOpenNotPlayable);
    // The player must not leave the decoder open after refusing what it found there.
    EXPECT_FALSE(decoder0.IsOpen());
    EXPECT_EQ(player.GetPlayState(), kPlayStateNone);
    EXPECT_EQ(player.Play(), 1);
    EXPECT_TRUE(player.Frames().empty());
}

TEST_F(PlayCtrlTest, ALoadWhilePlayingIsSafe)
{
    std::vector<ListFileInfo> list = {Write("a.avi", 1), Write("b.avi", 1)};
    m_player.SetPlayList(list);
    ASSERT_EQ(m_player.SeekList(0), 0);
    ASSERT_EQ(m_player.Play(), 0);
    std::vector<ListFileInfo> other = {list[1]};
    // Swaps between a list of two and a list of one, with an empty list after each, so that the
    // playing thread meets changes at many different moments.
    for (int i = 0; i < 200; ++i) {
        m_player.SetPlayList(i % 2 ? list : other);
        m_player.ClearPlayList();
    }
    m_player.SetPlayList(list);
    // Stop() answers 1 when no file is open, so 0 also shows that the recording survived the loss
    // of its list.
    EXPECT_EQ(m_player.Stop(), 0);
}

TEST(PlayCtrlFrames, FramesLargerThanTheHeadroomAreDropped)
{
    // The smallest size that no longer fits. Frame 5 tests this edge and frame 6, with 3 MiB, a
    // size well beyond a rounding difference.
    const uint32_t big = static_cast<uint32_t>(PlayCtrl::kVideoHeadroom) + 1;
    std::vector<uint32_t> sizes(static_cast<size_t>(kFps), 1000);
    sizes[5] = big;
    sizes[6] = 3u << 20;
    SizedFrameDecoder decoder0(sizes, kFps), decoder1(sizes, kFps);
    RecordingPlayer player(&decoder0, &decoder1);
    ASSERT_EQ(player.OpenFile(u"sized"), 0);
    player.ClearLog();
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(player.WaitForEvent(kPlayEventListEnd));
    std::vector<int32_t> numbers;
    for (const Handed& h : player.Log()) {
        if (IsEvent(h, kPlayEventListEnd))
            break;
        if (h.kind == Handed::Video) {
            numbers.push_back(h.number);
            ASSERT_EQ(h.size, 1000u);
            EXPECT_TRUE(h.uniform);
            // The decoder's frames are recognised by their bytes: all are alike and equal the low
            // byte of the frame's number, so data from another frame shows up here.
            EXPECT_EQ(h.value, h.number & 0xFF);
        }
    }
    std::vector<int32_t> expected;
    // Leaves 0 to 4 and 7 to 19: the two large frames vanish, and the rest keep their own numbers
    // instead of closing the gap.
    for (int32_t n = 0; n < kFps; ++n)
        if (n != 5 && n != 6)
            expected.push_back(n);
    EXPECT_EQ(numbers, expected);
    EXPECT_LE(decoder0.LargestCapacity(), PlayCtrl::kVideoHeadroom);
}

}  // namespace

namespace {

TEST(PlayCtrlFrames, FramesStayIntactWhenTheDataAreaWrapsAround)
{
    // About 140 MB of frames of uneven sizes pass through the 100 MiB area, so that the
    // reader writes close behind the frame waiting to be shown.
    constexpr int kFastFps = 40;
    std::vector<uint32_t> sizes;
    // Sizes run from 1200000 to 2320000 bytes; frame 2 has 1200000 + 1000000 + 40000 = 2240000.
    // The steps of 3 and 7 repeat together only after 21 frames, so frames do not settle at the
    // same places in the area.
    for (int n = 0; n < 2 * kFastFps; ++n)
        sizes.push_back(1200000 + static_cast<uint32_t>(n % 3) * 500000 + static_cast<uint32_t>(n % 7) * 20000);
    SizedFrameDecoder decoder0(sizes, kFastFps), decoder1(sizes, kFastFps);
    RecordingPlayer player(&decoder0, &decoder1);
    ASSERT_EQ(player.OpenFile(u"large"), 0);
    player.ClearLog();
    ASSERT_EQ(player.Play(), 0);
    ASSERT_TRUE(player.WaitForEvent(kPlayEventListEnd, 30000));
    int32_t previous = -1;
    for (const Handed& h : player.Log()) {
        if (IsEvent(h, kPlayEventListEnd))
            break;
        if (h.kind != Handed::Video)
            continue;
        // A frame may be dropped as late, which leaves a gap in the numbers, but the order must
        // hold.
        EXPECT_GT(h.number, previous);
        previous = h.number;
        EXPECT_EQ(h.size, sizes[static_cast<size_t>(h.number)]);
        EXPECT_TRUE(h.uniform) << "frame " << h.number;
        EXPECT_EQ(h.value, h.number & 0xFF) << "frame " << h.number;
    }
    // A loaded machine may drop the last frames as late; what matters is that frames read after
    // the area wrapped were handed over intact.
    size_t wrapsAt = 0;
    // Counts the frames needed to pass 100 MiB, which is 104857600 bytes. Frames 0 to 59 add up to
    // 105480000, so wrapsAt ends at 60, and the check below asks for a frame numbered 61 or higher
    // out of 79.
    for (uint64_t total = 0; wrapsAt < sizes.size() && total <= 100ull * 1024 * 1024; ++wrapsAt)
        total += sizes[wrapsAt];
    EXPECT_GT(previous, static_cast<int32_t>(wrapsAt));
}

}  // namespace
