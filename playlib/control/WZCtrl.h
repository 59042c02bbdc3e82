#pragma once

#include "base/CountDown.h"
#include "card/CDiskSystem.h"
#include "jobs/GroupJobHost.h"
#include "jobs/SourceBoxCtx.h"
#include "output/VideoOutputHost.h"
#include "player/PlayerHost.h"
#include "recording/FrameRecord.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/UiTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CABuffer2;
class CAudioCtx;
class CFpsCtrl;
class CVBuffer2;
class CVideoCtx;

// The caller's text painted on every frame of channel 0. The text is a copy, so the caller may
// change or free its own buffer at once.
struct OsdTextEntry {
    bool enabled = false;
    int32_t x = 0;
    int32_t y = 0;
    std::u16string text;
    uint32_t colour = 0;  // COLORREF
    int32_t outline = 0;
};

// A snapshot request as the painter takes it.
struct SnapshotRequest {
    bool notice = false;  // name the file by the frame's time and show the notice
    int32_t value = 0;    // kept with the request, not used
    uint32_t colour = 0x00FF00;
    std::u16string path;
};

// The controller: the hub through which the library reports to the viewer's notification
// window, the holder of the display settings that the video output reads, the owner of each
// channel's output chain (frame pacer, video and audio frame buffers, video and audio output),
// and the painter of the on-screen texts (play-speed label, the caller's text, the snapshot
// notice) and taker of snapshots. Its settings are written by the caller's thread and read by
// the player's and the video output's threads, so each is atomic or kept under a lock. The
// output chain is made by Init on the caller's thread before the player that uses it.
class WZCtrl : public VideoOutputHost, public PlayerHost, public GroupJobHost {
public:
    static constexpr int kChannels = 2;
    // The size of the speed label and the caller's text, in tenths of a point.
    static constexpr int32_t kOsdFontSize = 168;
    // Play-speed label values: 1 shows no label; 2..9 select one.
    static constexpr int32_t kNoSpeedLabel = 1;
    // How many painted frames the snapshot notice stays.
    static constexpr int32_t kNoticeFrames = 61;
    // The longest text kept from a source after its "://", in bytes.
    static constexpr size_t kSourceDetailMax = 259;
    // Each channel's output chain: the pacer's rate, and the frame buffers' blocks, growth and
    // frame limit.
    static constexpr double kFrameRate = 30.0;
    static constexpr int32_t kVideoQueueBytes = 0x300000;
    static constexpr int32_t kAudioQueueBytes = 441000;
    static constexpr int32_t kQueueGrowth = 0x40000;
    static constexpr int32_t kVideoFrameLimit = 3600;

    WZCtrl();
    // Stops the worker first, whose job reports through this controller; then destroys each
    // channel's pacer, video output, audio output, video and audio buffer, in that order,
    // channel 0 first.
    virtual ~WZCtrl();
    WZCtrl(const WZCtrl&) = delete;
    WZCtrl& operator=(const WZCtrl&) = delete;

    // Windows.
    void SetMessageWnd(platform::HWND window, intptr_t value);
    platform::HWND MessageWnd() const { return m_messageWnd.load(); }
    intptr_t MessageWndValue() const { return m_messageWndValue.load(); }
    void SetDisplayWnd(platform::HWND channel0, platform::HWND channel1);
    platform::HWND DisplayWnd(int channel) const override;

    // Notifications to the notification window, WPARAM = this controller. Post returns whether
    // the message was queued.
    bool PostMessage(uint32_t message, platform::LPARAM lParam) override;
    platform::LRESULT SendMessage(uint32_t message, platform::LPARAM lParam) override;
    // WM_WZ_GPS_DATA for a frame with GPS state 1 (the fix's values) or 2 (valid 0, the frame
    // number only); nothing for state 0. The record is the receiver's once posted; when the post
    // fails it is freed here. Returns whether a record was posted.
    bool PostGpsData(const _frame_t& frame) override;

    // Makes what is missing of both channels' output chains, channel 0 first: the pacer, the
    // video and audio frame buffers, then the video output bound to the channel's display
    // window (channel 0's set up with its pacer and video buffer) and the audio output. False
    // at the first part that cannot be made; what was made stays.
    bool Init();
    // A channel's parts; null before Init made them or for a channel outside 0..1.
    CFpsCtrl* Pacer(int channel) const;
    CVideoCtx* VideoCtx(int channel) const override;
    CAudioCtx* AudioCtx(int channel) const;
    CVBuffer2* VideoQueue(int channel) const override;
    CABuffer2* AudioQueue(int channel) const override;

    // Ends the running group job: the worker is stopped (waiting for its thread up to ten
    // seconds) and its drive closed, so that it takes the next job; the channels' frame
    // buffers are flushed.
    void Stop();

    // Group jobs on this controller's worker. StartGroupAction hands the records (copied) and
    // the job code to the worker and starts it; false when the records are null or the first
    // target is empty, while the worker still holds a job (stop it first), or when the worker
    // cannot start (a card source whose card is not open). The option is the backup's camera
    // choice for two-camera pictures (low two bits: 1 left, 2 right). A backup that does not
    // start clears the backup password, as a backup that ran does.
    bool StartGroupAction(const JobGroupRecord* records, int32_t count, int32_t code, int32_t option);
    // A backup by time, which no job performs: once started, the worker reports WM_WZ_JOB_ERROR.
    // False for a null or empty path and when the worker does not start.
    bool BackupByTime(const char16_t* path);
    int32_t BackupOption() const override { return m_backupOption.load(); }
    // The GPS-log segments the GPS-log export writes; false while the worker holds a job.
    bool SetGpsLogList(std::vector<GPSLOG_LIST> segments);
    CSourceBoxCtx& Worker() { return m_worker; }

    // Source: the text with white space trimmed at both ends; returns whether it names the card
    // ("car2://..."). The text after "://" (all but the first two characters without one) is
    // kept as 8-bit text of at most kSourceDetailMax bytes.
    int32_t SetSource(const std::u16string& text);
    bool SourceIsCard() const { return m_sourceIsCard.load(); }
    std::u16string Source() const;
    // The stored source text itself, valid until the next SetSource or the controller's end.
    const char16_t* SourceText() const;
    std::string SourceDetail() const;
    void SetDiskName(const std::u16string& name);
    std::u16string DiskName() const;

    // Display settings read by the video and audio outputs. The volume is also applied to the
    // library's player audio; the channel mode and the colours repaint both video outputs.
    void SetVolume(int channel, int32_t hundredthsOfDb);
    int32_t Volume(int channel) const;
    void SetChannel(int32_t mode);
    int32_t Channel() const override { return m_channelMode.load(); }
    void SetColor(int32_t brightness, int32_t contrast, int32_t saturation);
    int32_t Brightness() const override { return m_brightness.load(); }
    int32_t Contrast() const override { return m_contrast.load(); }
    int32_t Saturation() const override { return m_saturation.load(); }
    void SetRotation(uint8_t rotation) { m_rotation = rotation; }
    uint8_t Rotation() const override { return m_rotation.load(); }
    void SetRatio(uint8_t ratio) { m_ratio = ratio; }
    uint8_t Ratio() const override { return m_ratio.load(); }
    void SetDisplay(uint8_t enabled) { m_display = enabled; }
    uint8_t Display() const override { return m_display.load(); }
    void SetSpeedLabel(int32_t value) { m_speedLabel = value; }
    // The caller's audio switch and the value beside it; the player does not read them.
    void EnableAudio(int32_t value1, int32_t value2);
    int32_t SpeedLabel() const override { return m_speedLabel.load(); }

    // Picture sizes, written by the video output for every picture.
    void SetDecodedSize(int32_t width, int32_t height) override;
    void SetScaledSize(int32_t width, int32_t height) override;
    int32_t DecodedWidth() const override { return m_decodedWidth.load(); }
    int32_t DecodedHeight() const { return m_decodedHeight.load(); }
    int32_t ScaledWidth() const { return m_scaledWidth.load(); }
    int32_t ScaledHeight() const { return m_scaledHeight.load(); }
    // The part of the decoded picture that is presented.
    platform::Rect GetVideoRect() const override;
    // Counted down by the video output around a snapshot to rebuild its conversion.
    CountDown& RebuildCounter() override { return m_rebuildCounter; }

    // The caller's on-screen text of channel 0; the text's first `length` characters are copied
    // (up to its end when it is shorter, nothing for a null text).
    void SetOsdText(int32_t x, int32_t y, const char16_t* text, int32_t length, uint32_t colour, int32_t outline,
                    bool enabled);
    OsdTextEntry OsdText() const;

    // Snapshots: 0 when both channels still hold a request or the path is null or empty;
    // otherwise the request is stored and pending on both channels, each video output paints
    // its texts at once (taking the snapshot of the picture it shows), and 1.
    int32_t RequestSnapShot(int32_t notice, int32_t value, uint32_t colour, const char16_t* path);
    bool SnapShotPending(int channel) const override;
    void ClearSnapShotNotice() override;
    bool NoticeShown() const { return m_noticeFrames.Running(); }

    // Paints the on-screen texts on the channel's picture surface, taking a pending snapshot of
    // the frame first. Width and height are the decoded picture's; the device context's state
    // is left as it was.
    void OnDrawOsd(int channel, platform::DeviceContext& dc, const _frame_t& frame, int32_t speedLabel, int32_t width,
                   int32_t height) override;
    // Writes the frame as a JPEG file named for the pending request, with an EXIF GPS block
    // when the frame carries a fix, and stores the name under which it was written; 1 written,
    // 0 failed (no file is left behind).
    int32_t OnSnapShoting(int channel, const _frame_t& frame, std::u16string* name, int32_t width, int32_t height);

    // The card tools' own access to the card, one per controller so that tools of several
    // controllers may run on their own threads.
    CDiskSystem& CardTools() { return m_cardTools; }
    // Both video outputs repaint their windows from their last picture.
    void RefreshVideo();

private:
    void DrawOutlinedText(platform::DeviceContext& dc, int x, int y, std::u16string_view text, uint32_t colour,
                          int outline);
    void DrawNotice(platform::DeviceContext& dc, int32_t width);
    void DrawSpeedLabel(platform::DeviceContext& dc, int32_t speedLabel, int32_t width, int32_t height);
    void DrawCallerText(platform::DeviceContext& dc);
    SnapshotRequest PendingRequest() const;
    bool InitChannel(int channel);
    // Hands the job to the worker and starts it; whether it started.
    bool StartWorker(const JobGroupRecord* records, int32_t count, int32_t code, int32_t option);

    struct ChannelParts {
        std::unique_ptr<CFpsCtrl> pacer;
        std::unique_ptr<CVideoCtx> video;
        std::unique_ptr<CAudioCtx> audio;
        std::unique_ptr<CVBuffer2> videoQueue;
        std::unique_ptr<CABuffer2> audioQueue;
    };
    const ChannelParts* ChannelAt(int channel) const;
    ChannelParts m_channels[kChannels];

    std::atomic<platform::HWND> m_displayWnd[kChannels] = {nullptr, nullptr};
    std::atomic<platform::HWND> m_messageWnd{nullptr};
    std::atomic<intptr_t> m_messageWndValue{0};

    std::atomic<int32_t> m_decodedWidth{0};
    std::atomic<int32_t> m_decodedHeight{0};
    std::atomic<int32_t> m_scaledWidth{0};
    std::atomic<int32_t> m_scaledHeight{0};

    mutable std::mutex m_osdLock;
    OsdTextEntry m_osd;

    // Group jobs: the worker and the backup option of the last group action.
    CSourceBoxCtx m_worker;
    std::atomic<int32_t> m_backupOption{0};
    std::atomic<int32_t> m_speedLabel{kNoSpeedLabel};

    std::atomic<bool> m_sourceIsCard{false};
    mutable std::mutex m_sourceLock;
    std::u16string m_source;
    std::string m_sourceDetail;
    std::u16string m_diskName;

    std::atomic<int32_t> m_pending[kChannels] = {0, 0};
    mutable std::mutex m_requestLock;
    SnapshotRequest m_request;

    CountDown m_rebuildCounter;
    std::atomic<int32_t> m_volume[kChannels] = {0, 0};
    std::atomic<int32_t> m_channelMode{0};
    std::atomic<uint8_t> m_rotation{0};
    std::atomic<uint8_t> m_ratio{0};
    std::atomic<int32_t> m_brightness{0};
    std::atomic<int32_t> m_contrast{0x10000};
    std::atomic<int32_t> m_saturation{0x10000};
    std::atomic<uint8_t> m_display{1};

    // The painted frames the snapshot notice still stays; both channels' painters and an
    // immediate snapshot on the caller's thread count it.
    CountDown m_noticeFrames;

    std::atomic<int32_t> m_audioValue[2] = {0, 0};
    CDiskSystem m_cardTools;
};
