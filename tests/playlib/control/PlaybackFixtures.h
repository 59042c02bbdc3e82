#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "player/MediaPlayCtrl.h"
#include "RecordingOptions.h"
#include "control/WZCtrl.h"
#include "base/WzNotifications.h"
#include "platform/gfx/PixelBuffer.h"
#include "support/TempDir.h"
#include "platform/ui/UiFixtures.h"

namespace playbacktest {

// A test recording of the recorder's kind (pictures, sound, user data, GPS, G-sensor and
// image-quality records, recorder header) written into a host file.
void MakeRecording(const std::string& path, const RecordingOptions& options);
RecordingOptions Options(int seconds, int fps, int width, int height, RecordingStart start = {});

// One notification as the notification window received it.
struct Notice {
    uint32_t message = 0;
    intptr_t value = 0;
    int64_t atMs = 0;                       // monotonic clock
    GSensorInfo info{};                     // WM_WZ_GSENSOR_INFO: the record as it was on arrival
    std::vector<GSENSOR_VALENTRY> samples;  // WM_WZ_GSENSOR_DATA: the block, copied on arrival
    _GpsValEntry gps{};                     // WM_WZ_GPS_DATA
};

int64_t NowMs();

// Pixels of the pane: every channel dark, or every channel light.
bool NearBlack(uint32_t pixel);
bool NearWhite(uint32_t pixel);

// A headless screen of 1280 x 1024 with an 800 x 600 display pane and a notification window,
// a controller with its channels' outputs on the pane, and the player made with it. The sound
// goes to the null device. The test's thread is the UI thread: notifications arrive while it
// pumps.
class PlaybackTest : public uitest::WindowTest {
protected:
    static constexpr int kPaneWidth = 800;
    static constexpr int kPaneHeight = 600;

    void SetUp() override;
    void TearDown() override;

    // Handles messages until `done` holds or timeoutMs passes; false on the timeout.
    bool PumpUntil(const std::function<bool()>& done, int64_t timeoutMs);
    bool PumpUntilNotice(uint32_t message, int64_t timeoutMs);
    // Handles what is queued now, for a little while.
    void PumpFor(int64_t ms);

    std::vector<Notice> Notices();
    std::vector<Notice> NoticesOf(uint32_t message);
    void ClearNotices();

    // The pane's client pixels as its PNG shows them.
    platform::PixelBuffer PanePng();
    // The library's trace written from here on, and what was written since.
    size_t TraceMark();
    std::string TraceSince(size_t mark);

    testsupport::TempDir m_dir;
    platform::HeadlessBackend* m_backend = nullptr;
    platform::HWND m_pane = nullptr;
    platform::HWND m_notify = nullptr;
    std::unique_ptr<WZCtrl> m_ctrl;
    std::unique_ptr<MediaPlayCtrl> m_player;

private:
    void Receive(uint32_t message, platform::LPARAM value);

    std::mutex m_lock;
    std::vector<Notice> m_notices;
};

}  // namespace playbacktest
