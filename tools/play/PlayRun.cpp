/*
 * Plays one source from start to finish around a notification window. The library's messages reach
 * Note, which either prints them or stores them in a PlayState; a tick each second prints that
 * state, saves a picture if asked and checks that the player is still running. RunUntil holds the
 * run until the state, a failure, idleness or the time limit ends it. The window, the panes, the
 * session and the opened source must be made in that order, since each needs the one before.
 */
#include "PlayRun.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "Counted.h"
#include "LibrarySession.h"
#include "NotificationNames.h"
#include "NotificationWindow.h"
#include "PaneSnapshots.h"
#include "RecordListing.h"
#include "VideoPanes.h"
#include "base/WzNotifications.h"
#include "platform/core/Text.h"
#include "platform/core/Tick.h"

namespace {

constexpr platform::Size kVideoSize{640, 480};
constexpr uint32_t kTickMs = 1000;
// The player is given this many ticks to start or go on playing before the run ends.
constexpr int kIdleTicks = 3;
constexpr int kNormalSpeed = 4;

// What the notifications have told so far.
struct PlayState {
    bool stopped = false;
    long framesShown = 0;
    platform::LPARAM lastTime = 0;
    bool haveGps = false;
    _GpsValEntry gps{};
};

void PrintNotification(uint32_t message, platform::LPARAM value)
{
    // For this message the value is an address, or null, of a 32-bit length; memcpy reads it
    // without relying on its alignment. A null value prints as length 0.
    if (message == WM_WZ_GSENSOR_INFO) {
        int32_t length = 0;
        if (value)
            std::memcpy(&length, reinterpret_cast<const void*>(value), sizeof length);
        std::printf("%s length %d\n", NotificationName(message), length);
    } else if (message == WM_WZ_GSENSOR_DATA) {
        std::printf("%s\n", NotificationName(message));
    } else {
        std::printf("%s %ld\n", NotificationName(message), static_cast<long>(value));
    }
    // Flushed line by line so that a reader on a pipe sees each notification as it comes.
    std::fflush(stdout);
}

// Play times and GPS entries are kept for the line of each second instead of being printed one by
// one; other messages are printed at once.
void Note(PlayState& state, uint32_t message, platform::LPARAM value)
{
    if (message == WM_WZ_PLAY_TIME) {
        ++state.framesShown;
        state.lastTime = value;
        return;
    }
    if (message == WM_WZ_GPS_DATA) {
        if (value) {
            // The entry is copied, so PrintSecond does not depend on the sender's memory later. A
            // null value leaves the previous entry in place.
            std::memcpy(&state.gps, reinterpret_cast<const void*>(value), sizeof state.gps);
            state.haveGps = true;
        }
        return;
    }
    if (message == WM_WZ_PLAY_STOPPED)
        state.stopped = true;
    PrintNotification(message, value);
}

void PrintSecond(int second, const PlayState& state)
{
    std::printf("%4d s  frame %ld, %s", second, static_cast<long>(state.lastTime),
                (Counted(state.framesShown, "frame") + " shown").c_str());
    // Three cases: a valid entry prints its position, an invalid one prints "no fix", and before
    // the first entry nothing about GPS is printed.
    if (state.haveGps && state.gps.valid)
        std::printf(", GPS %.6f %.6f %.1f km/h %.0f deg", state.gps.latitude, state.gps.longitude, state.gps.speed,
                    state.gps.direction);
    else if (state.haveGps)
        std::printf(", GPS no fix");
    std::printf("\n");
    std::fflush(stdout);
}

// Plays from the first recording. One recording given alone is opened for playing by its load
// and has no play list to seek in; a folder or a card plays its list from the top.
bool StartPlaying(const LibraryExports& wz, LibrarySession& session)
{
    // The two exports report differently: the seek succeeds with 0, while the result of the play
    // call is itself the answer.
    if (session.Kind() != SourceKind::File && wz.WZ_Media_SeekList_IF(session.Player(), 0) != 0)
        return false;
    return wz.WZ_Media_Play_IF(session.Player());
}

}  // namespace

int RunPlay(const LibraryBinding& library, const PlayArguments& arguments)
{
    const LibraryExports& wz = library.Exports();
    // Declared before the window because the window's callback holds a reference to it, so it must
    // outlive the window.
    PlayState state;
    NotificationWindow window(wz, u"ondra-play " + platform::ToUtf16(arguments.source), kVideoSize, true,
                              [&state](uint32_t message, platform::LPARAM value) { Note(state, message, value); });
    if (!window.Handle()) {
        std::fprintf(stderr, "ondra-play: the window cannot be made\n");
        return 1;
    }
    const VideoPanes panes = CreateVideoPanes(window.Handle());
    // Declared after the window, so it is destroyed first, while the window and its panes still
    // exist.
    LibrarySession session(wz, window, panes.channel0, panes.channel1);
    if (!session.Ready()) {
        std::fprintf(stderr, "ondra-play: the library's controller or player cannot be made\n");
        return 1;
    }
    std::string error;
    if (!session.Open(arguments.source, arguments.password, &error)) {
        std::fprintf(stderr, "ondra-play: %s: %s\n", arguments.source.c_str(), error.c_str());
        return 1;
    }
    const std::vector<WZFileInfo> records = session.Records();
    PrintRecords(records, session.Kind());
    if (records.empty()) {
        std::fprintf(stderr, "ondra-play: %s: no recording to play\n", arguments.source.c_str());
        return 1;
    }

    std::unique_ptr<PaneSnapshots> pictures;
    if (!arguments.pngDir.empty())
        pictures = std::make_unique<PaneSnapshots>(panes.channel0, arguments.pngDir);
    if (arguments.speed != kNormalSpeed)
        wz.WZ_Media_SetSpeed_IF(session.Player(), arguments.speed);
    if (!StartPlaying(wz, session)) {
        std::fprintf(stderr, "ondra-play: the first recording does not play\n");
        return 1;
    }

    const uint64_t start = platform::TickCount64();
    // 2.5 seconds become 2500 ms; the default of 0 means no time limit.
    const uint64_t limitMs = static_cast<uint64_t>(arguments.seconds * 1000);
    int second = 0;
    int idle = 0;
    bool failed = false;
    window.SetTicks(kTickMs, [&] {
        PrintSecond(++second, state);
        if (pictures && !pictures->Write(&error)) {
            std::fprintf(stderr, "ondra-play: %s\n", error.c_str());
            failed = true;
        }
        // Idle ticks count only in a row: playing, idle, idle, playing gives 0, 1, 2, 0. Three in
        // a row end the run, which leaves the player time to start or to go on after a pause.
        idle = wz.WZ_Media_IsPlaying_IF(session.Player()) ? 0 : idle + 1;
    });
    window.RunUntil([&] {
        return state.stopped || failed || idle >= kIdleTicks ||
               (limitMs > 0 && platform::TickCount64() - start >= limitMs);
    });
    // A run that ends before its first tick has no picture yet, so one is taken here. After a
    // failed write it is not tried again.
    if (pictures && !failed && pictures->Written() == 0 && !pictures->Write(&error)) {
        std::fprintf(stderr, "ondra-play: %s\n", error.c_str());
        failed = true;
    }
    if (idle >= kIdleTicks && !state.stopped)
        std::printf("the player stopped without reaching the end of the list\n");
    std::printf("played %.1f s: %s", static_cast<double>(platform::TickCount64() - start) / 1000,
                (Counted(state.framesShown, "frame") + " shown").c_str());
    if (pictures)
        std::printf(", %s in %s", Counted(pictures->Written(), "picture").c_str(), arguments.pngDir.c_str());
    std::printf("\n");
    // Only a picture that could not be written makes the status 1 here; a player that went idle is
    // reported above but still gives 0.
    return failed ? 1 : 0;
}
