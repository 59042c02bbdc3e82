/*
 * Runs a real MediaPlayCtrl against a headless pane and collects the messages it sends to a hidden
 * notify window. Receive turns each message into a Notice that holds its own copy of the payload,
 * and the tests pump, then read those notices, the pane's pixels or the library's log. Messages
 * are handled only while a test pumps. The controller is built before the player and destroyed
 * after it, because the player keeps a pointer to it.
 */
#include "PlaybackFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "RecordingContent.h"
#include "RecordingWriter.h"
#include "platform/core/Tick.h"
#include "platform/core/Trace.h"
#include "platform/gfx/PngFile.h"
#include "support/PumpUntil.h"

namespace playbacktest {

namespace {

// The library's log file lives in one folder for the whole run: it is opened once per process.
const std::string& StateFolder()
{
    static testsupport::TempDir folder;
    return folder.Path();
}

}  // namespace

void MakeRecording(const std::string& path, const RecordingOptions& options)
{
    RecordingContent content(options);
    std::string error;
    // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
    ASSERT_TRUE(WriteRecording(content, path, true, &error)) << error;
}

RecordingOptions Options(int seconds, int fps, int width, int height, RecordingStart start)
{
    RecordingOptions options;
    options.seconds = seconds;
    options.fps = fps;
    options.width = width;
    options.height = height;
    options.start = start;
    return options;
}

int64_t NowMs()
{
    return static_cast<int64_t>(platform::TickCount64());
}

// Each channel has to be below 48, so 0x2F2F2F passes and 0x303030 does not. A strong pure colour
// fails through its one bright channel.
bool NearBlack(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) < 48 && ((pixel >> 8) & 0xFF) < 48 && (pixel & 0xFF) < 48;
}

bool NearWhite(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) > 200;
}

void PlaybackTest::SetUp()
{
    // The variables are set before the controller and the player exist, so that whatever these
    // read while starting up sees them. The last argument replaces values inherited from the
    // environment.
    setenv("ONDRA_AUDIO", "null", 1);
    setenv("XDG_STATE_HOME", StateFolder().c_str(), 1);
    m_backend = platform::InstallHeadlessBackend({1280, 1024});
    m_pane = Make(nullptr, {100, 50, 100 + kPaneWidth, 50 + kPaneHeight}, platform::WS_POPUP | platform::WS_VISIBLE);
    m_notify =
        Make(nullptr, {0, 0, 10, 10}, platform::WS_POPUP,
             [this](platform::HWND, uint32_t message, platform::WPARAM, platform::LPARAM value, platform::LRESULT*) {
                 if (message >= kWmWzBase && message <= WM_WZ_TIMED_VALUE)
                     Receive(message, value);
                 return false;
             });
    ASSERT_TRUE(m_pane && m_notify);
    m_ctrl = std::make_unique<WZCtrl>();
    m_ctrl->SetMessageWnd(m_notify, 0);
    m_ctrl->SetDisplayWnd(m_pane, nullptr);
    m_ctrl->Init();
    m_player = std::make_unique<MediaPlayCtrl>(m_ctrl.get());
}

void PlaybackTest::TearDown()
{
    // What the player posted is read while the player still owns it; the GPS records posted
    // while it closes are the receiver's to free.
    PumpFor(50);
    // reset() clears the pointer before it runs the destructor, so Receive already sees a null
    // m_player for messages handled during or after the closing, and leaves their G-sensor
    // payloads alone.
    m_player.reset();
    PumpFor(50);
    m_ctrl.reset();
    uitest::WindowTest::TearDown();
    platform::SetBackend(nullptr);
}

// The payload is copied here because the pointer in value may be dead by the time a test looks at
// the notice. Tests should use gps, info and samples, and not follow value for these messages.
void PlaybackTest::Receive(uint32_t message, platform::LPARAM value)
{
    Notice notice;
    notice.message = message;
    notice.value = static_cast<intptr_t>(value);
    notice.atMs = NowMs();
    // This comes before the early return below, so a GPS record is freed even when the player is
    // already gone.
    if (message == WM_WZ_GPS_DATA) {
        auto* entry = reinterpret_cast<_GpsValEntry*>(value);
        notice.gps = *entry;
        std::free(entry);
    }
    std::lock_guard<std::mutex> hold(m_lock);
    // The G-sensor payloads are the player's, gone with it.
    if (!m_player && (message == WM_WZ_GSENSOR_INFO || message == WM_WZ_GSENSOR_DATA))
        return;
    if (message == WM_WZ_GSENSOR_INFO)
        notice.info = *reinterpret_cast<const GSensorInfo*>(value);
    if (message == WM_WZ_GSENSOR_DATA) {
        // The block's length is in the info posted just before.
        for (auto it = m_notices.rbegin(); it != m_notices.rend(); ++it)
            if (it->message == WM_WZ_GSENSOR_INFO) {
                const auto* block = reinterpret_cast<const GSENSOR_VALENTRY*>(value);
                // length counts bytes, so the division gives the number of whole entries.
                notice.samples.assign(block, block + it->info.length / sizeof(GSENSOR_VALENTRY));
                break;
            }
    }
    m_notices.push_back(std::move(notice));
}

bool PlaybackTest::PumpUntil(const std::function<bool()>& done, int64_t timeoutMs)
{
    // A negative timeout becomes 0; cast directly to unsigned, -1 would turn into an almost
    // endless wait.
    return testsupport::PumpUntil(done, static_cast<uint64_t>(std::max<int64_t>(timeoutMs, 0)));
}

// Notices that arrived earlier count as well, so a test that waits for a new one has to call
// ClearNotices first.
bool PlaybackTest::PumpUntilNotice(uint32_t message, int64_t timeoutMs)
{
    return PumpUntil([&] { return !NoticesOf(message).empty(); }, timeoutMs);
}

void PlaybackTest::PumpFor(int64_t ms)
{
    const int64_t until = NowMs() + ms;
    // The deadline in the condition ends the wait; the extra second keeps the timeout from cutting
    // it short.
    PumpUntil([&] { return NowMs() >= until; }, ms + 1000);
}

std::vector<Notice> PlaybackTest::Notices()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_notices;
}

std::vector<Notice> PlaybackTest::NoticesOf(uint32_t message)
{
    std::vector<Notice> out;
    // Notices() returns a copy, so moving out of its elements leaves m_notices intact.
    for (Notice& notice : Notices())
        if (notice.message == message)
            out.push_back(std::move(notice));
    return out;
}

void PlaybackTest::ClearNotices()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_notices.clear();
}

platform::PixelBuffer PlaybackTest::PanePng()
{
    const std::string path = m_dir.File("pane.png");
    platform::PixelBuffer pixels(1, 1);
    // EXPECT is used because ASSERT cannot return from a function that yields a value.
    EXPECT_TRUE(m_backend->WritePng(m_pane, path));
    EXPECT_TRUE(platform::ReadPngFile(path, &pixels));
    return pixels;
}

size_t PlaybackTest::TraceMark()
{
    // Opening at the end makes tellg() the file's size. Without a log the mark is 0, and
    // TraceSince then returns the whole log.
    std::ifstream log(platform::TraceLogPath(), std::ios::binary | std::ios::ate);
    return log ? static_cast<size_t>(log.tellg()) : 0;
}

std::string PlaybackTest::TraceSince(size_t mark)
{
    std::ifstream log(platform::TraceLogPath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    return mark < text.size() ? text.substr(mark) : std::string();
}

}  // namespace playbacktest
