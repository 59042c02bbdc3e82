/*
 * Paints the on-screen texts over a channel's picture and triggers the pending snapshot. OnDrawOsd
 * is the entry: it saves the device context, handles the snapshot, then draws the notice, the
 * speed label and the caller's text, and restores the context. Each text picks its font through
 * ScopedFont and is drawn by DrawOutlinedText, which relies on that final restore to undo its
 * colours and transform.
 */
#include "control/OsdLabels.h"
#include "picture/SnapshotNaming.h"
#include "control/WZCtrl.h"

#include "platform/gfx/Font.h"

namespace {

constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlack = 0x000000;
const std::u16string kFace = u"Arial";

// Selects a font for one text and puts the previous one back afterwards.
class ScopedFont {
public:
    ScopedFont(platform::DeviceContext& dc, int tenthsOfPoint, int weight)
        : m_dc(dc),
          m_previous(dc.SelectFont(
              platform::Font::CreatePointFont(tenthsOfPoint, kFace, dc.GetDeviceCaps(platform::LOGPIXELSY), weight)))
    {
    }
    ~ScopedFont() { m_dc.SelectFont(m_previous); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    platform::DeviceContext& m_dc;
    // Shared ownership keeps the earlier font alive until the destructor selects it again.
    std::shared_ptr<platform::Font> m_previous;
};

}  // namespace

void WZCtrl::OnDrawOsd(int channel, platform::DeviceContext& dc, const _frame_t& frame, int32_t speedLabel,
                       int32_t width, int32_t height)
{
    if (channel < 0 || channel >= kChannels)
        return;
    const int saved = dc.SaveDC();
    dc.SetBkMode(platform::TRANSPARENT);

    // The snapshot is made from the frame's data, not from this surface, so the texts drawn below
    // are not in it.
    if (m_pending[channel].load()) {
        const bool notice = PendingRequest().notice;
        std::u16string name;
        const int32_t result = OnSnapShoting(channel, frame, &name, width, height);
        if (result)
            SnapshotNaming::Get().SetLastName(name);
        if (result && notice)
            m_noticeFrames.Start(kNoticeFrames);
        // Cleared after a failure too, so a request is tried once per channel and not again on
        // every frame.
        m_pending[channel] = 0;
    }
    if (m_noticeFrames.Running())
        DrawNotice(dc, width);
    DrawSpeedLabel(dc, speedLabel, width, height);
    DrawCallerText(dc);

    dc.RestoreDC(saved);
}

void WZCtrl::DrawNotice(platform::DeviceContext& dc, int32_t width)
{
    const bool large = width >= 1024;
    {
        ScopedFont font(dc, large ? 280 : 196, platform::FW_NORMAL);
        DrawOutlinedText(dc, 20, 20, NoticeName(SnapshotNaming::Get().LastName()), kGreen, 1);
        DrawOutlinedText(dc, 20, large ? 60 : 48, u"file save ok", kGreen, 1);
    }
    // Both channels step the same counter, so when both paint, 61 steps last about 30 frames on
    // each.
    m_noticeFrames.Step();
}

void WZCtrl::DrawSpeedLabel(platform::DeviceContext& dc, int32_t speedLabel, int32_t width, int32_t height)
{
    const std::u16string label = SpeedLabelText(speedLabel);
    if (label.empty())
        return;
    const int32_t scaledWidth = m_scaledWidth.load();
    // For a scaled width of 1280, x is 580 in mode 1 and 1220 otherwise. The margin y goes by the
    // decoded size instead: 640x480 gives 16, 640x240 gives 4.
    const int x = (m_channelMode.load() == 1 ? scaledWidth / 2 : scaledWidth) - 60;
    const int y = (width < 640 || height < 480) ? 4 : 16;
    ScopedFont font(dc, kOsdFontSize, platform::FW_BOLD);
    DrawOutlinedText(dc, x, y, label, kGreen, 1);
}

void WZCtrl::DrawCallerText(platform::DeviceContext& dc)
{
    const OsdTextEntry entry = OsdText();
    if (!entry.enabled)
        return;
    ScopedFont font(dc, kOsdFontSize, platform::FW_BOLD);
    DrawOutlinedText(dc, entry.x, entry.y, entry.text, entry.colour, entry.outline);
}

void WZCtrl::DrawOutlinedText(platform::DeviceContext& dc, int x, int y, std::u16string_view text, uint32_t colour,
                              int outline)
{
    if (m_rotation.load()) {
        // The picture is shown upside down, so the text turns with it about the picture's centre.
        dc.SetGraphicsMode(platform::GM_ADVANCED);
        // A point (x, y) lands on (width - x, height - y): at 640x480, (20, 20) becomes (620,
        // 460). SetWorldTransform replaces the transform instead of adding to it, so the next text
        // of the frame is not turned back.
        platform::XForm turn;
        turn.m11 = -1;
        turn.m22 = -1;
        turn.dx = static_cast<float>(m_scaledWidth.load());
        turn.dy = static_cast<float>(m_scaledHeight.load());
        dc.SetWorldTransform(turn);
    }
    const int a = outline;
    const int around[8][2] = {{-a, -a}, {0, -a}, {a, -a}, {-a, 0}, {a, 0}, {-a, a}, {0, a}, {a, a}};
    dc.SetTextColor(kBlack);
    for (const auto& offset : around)
        dc.TextOut(x + offset[0], y + offset[1], text);
    // The coloured text goes last, on top of the eight black copies; with outline 0 they all lie
    // beneath it.
    dc.SetTextColor(colour);
    dc.TextOut(x, y, text);
}
