/*
 * Paints the information panel and turns clicks on its axis buttons into messages to the parent
 * window. Texts and flags are pushed in through setters that only store them, while the
 * recording's state is pulled through the source reader whenever the panel paints or follows
 * playback. A paint builds the whole picture in a back buffer and also decides which buttons are
 * visible, so a changed text or no-data flag reaches the screen, buttons included, with the next
 * paint. The buttons are made by CreateButtons, not by the constructor, and the code copes with
 * missing buttons and missing readers.
 */
#include "gsensor/InfoView.h"

#include "controls/ControlStringIds.h"

#include "platform/gfx/PenBrush.h"
#include "platform/gfx/RasterOps.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WindowStyles.h"

#include <algorithm>
#include <ctime>

using namespace platform;

namespace {

constexpr uint32_t kFrameColor = 0xCCCCCC;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kDateBack = 0x3F3F3F;
constexpr int kButtonPicture = 310;
constexpr int kButtonLeft = 30;
constexpr int kButtonTop = 81;
constexpr int kButtonPitch = 22;
constexpr int kButtonEdge = 16;
constexpr uint32_t kButtonStyle = 2;
constexpr int kGpsPicture = 200;
constexpr int kRo1Off = 308;
constexpr int kRo1On = 309;
constexpr char16_t kFace[] = u"メイリオ";
constexpr int kTextTenths = 140;
constexpr int kButtonTenths = 105;
constexpr int kLabelTenths = 100;

// The lines stand 22 pixels apart, the same as kButtonPitch, which keeps the buttons 6 pixels
// below the tops of the lines: 81 against 75, 103 against 97, 125 against 119. Change both pitches
// together.
struct ValueLine {
    int y;
    uint32_t labelId;
    const char16_t* letter;
    uint32_t color;
};
// forward/back (X), left/right (Y), up/down (Z). The panel's letters name the vehicle's
// directions, not the graph's traces: its "X" line shows the graph's Y (m_strForwardBack) and
// its "Y" line the graph's X (m_strLeftRight).
constexpr ValueLine kValueLines[] = {
    {75, kTextForwardBack, u"X", 0x00FF00},
    {97, kTextLeftRight, u"Y", 0x0000FF},
    {119, kTextUpDown, u"Z", 0xFF8080},
};
constexpr int kValueRight = 245;
// The value lines' labels start no further left than just right of the axis buttons.
constexpr int kLabelLeft = kButtonLeft + kButtonEdge + 4;

void Blit(DeviceContext& dc, int pictureId, int x, int y, int width, int height)
{
    // The picture is copied unscaled from its top left corner, so width and height choose how much
    // of it appears. A picture that can't be loaded leaves the target as it was.
    const auto picture = LoadBitmapResource(pictureId);
    if (!picture)
        return;
    DeviceContext source;
    source.SelectBitmap(picture);
    dc.BitBlt(x, y, width, height, &source, 0, 0, SRCCOPY);
}

std::u16string Format(const char* pattern, const std::tm& when)
{
    char text[32];
    // strftime returns 0 when the text does not fit, which gives an empty string. The patterns
    // used here yield 10 and 8 plain digits and separators, so widening them char by char is
    // enough.
    const size_t length = std::strftime(text, sizeof text, pattern, &when);
    return std::u16string(text, text + length);
}

}  // namespace

CInfoView::CInfoView(HWND hwnd, const CreateStruct&) : Control(hwnd)
{
    const int dpi = 96;
    m_textFont = Font::CreatePointFont(kTextTenths, kFace, dpi);
    m_labelFont = Font::CreatePointFont(kLabelTenths, kFace, dpi);
    // The buttons take a raw font handle, which this object owns and frees in the destructor; the
    // two painting fonts are shared pointers and free themselves.
    m_buttonFont = MakeFontHandle(Font::CreatePointFont(kButtonTenths, kFace, dpi));
}

CInfoView::~CInfoView()
{
    DeleteFontHandle(m_buttonFont);
}

bool CInfoView::RegisterWindowClass()
{
    return RegisterClassOf<CInfoView>(kWindowClass);
}

void CInfoView::CreateButtons()
{
    for (int i = 0; i < kButtonCount; ++i) {
        CSkinButton* button =
            CSkinButton::Create(kButtonPicture, kButtonStyle, ButtonRect(i), Handle(), kFirstButtonId + i);
        // A button that could not be made is stored as null, so each later use of the array tests
        // for it.
        m_buttons[static_cast<size_t>(i)] = button;
        if (!button)
            continue;
        button->SetFont(m_buttonFont, false);
        // Hidden here to agree with m_bButtonShown, which starts out false: ShowButtons touches a
        // button only when that flag changes.
        ShowWindow(button->Handle(), SW_HIDE);
        button->SetChecked(true);
    }
}

Rect CInfoView::ButtonRect(int index)
{
    // Button 2, for example, has its top at 81 + 22 * 2 = 125 and covers (30, 125) to (46, 141).
    const int top = kButtonTop + kButtonPitch * index;
    return {kButtonLeft, top, kButtonLeft + kButtonEdge, top + kButtonEdge};
}

void CInfoView::EnableButtons(bool enable)
{
    for (CSkinButton* button : m_buttons)
        if (button)
            EnableWindow(button->Handle(), enable);
}

void CInfoView::SetNoData(bool noData)
{
    m_bNoData = noData;
}

void CInfoView::SetReaders(SourceReader source, TextReader text)
{
    m_source = std::move(source);
    m_text = std::move(text);
}

void CInfoView::SetDateTime(std::u16string date, std::u16string time)
{
    m_strDate = std::move(date);
    m_strTime = std::move(time);
}

void CInfoView::SetLineText(InfoLine line, std::u16string text)
{
    switch (line) {
    case InfoLine::LeftRight: m_strLeftRight = std::move(text); break;
    case InfoLine::ForwardBack: m_strForwardBack = std::move(text); break;
    case InfoLine::UpDown: m_strUpDown = std::move(text); break;
    }
}

const std::u16string& CInfoView::LineText(InfoLine line) const
{
    switch (line) {
    case InfoLine::LeftRight: return m_strLeftRight;
    case InfoLine::ForwardBack: return m_strForwardBack;
    case InfoLine::UpDown: break;
    }
    // UpDown leaves the switch and ends here, so that every path returns a reference to a member.
    return m_strUpDown;
}

void CInfoView::ClearTexts()
{
    for (std::u16string* text : {&m_strSpeed, &m_strDate, &m_strTime, &m_strLeftRight, &m_strForwardBack, &m_strUpDown})
        text->clear();
}

void CInfoView::SetPictureSize(int width, int height)
{
    m_nBmpWidth = width;
    m_nBmpHeight = height;
}

bool CInfoView::TakeDateTime()
{
    const InfoViewSource source = m_source ? m_source() : InfoViewSource{};
    std::time_t when = static_cast<std::time_t>(source.start);
    // Whole seconds are added: position 95 at 30 frames a second moves the time on by 3. Without a
    // frame rate the start itself is shown, which also avoids dividing by zero.
    if (source.frameRate > 0)
        when += source.playPos / source.frameRate;
    std::tm local{};
    const bool known = localtime_r(&when, &local) != nullptr;
    std::u16string date = known ? Format("%Y/%m/%d", local) : std::u16string();
    std::u16string time = known ? Format("%H:%M:%S", local) : std::u16string();
    // Compared before the members are overwritten; the result tells FollowPosition whether a
    // redraw is due.
    const bool changed = date != m_strDate || time != m_strTime;
    m_strDate = std::move(date);
    m_strTime = std::move(time);
    return changed;
}

void CInfoView::FollowPosition()
{
    const InfoViewSource source = m_source ? m_source() : InfoViewSource{};
    // These tests must come before TakeDateTime, which stores the texts it compares: taking them
    // without a redraw would make the next call find nothing changed.
    if (source.currentFile <= 0 || m_bNoData || !IsWindowVisible(Handle()))
        return;
    if (TakeDateTime())
        Invalidate();
}

void CInfoView::DrawDateTime(DeviceContext& dc, int x, int y)
{
    // The texts are taken afresh at each drawing, so ones given through SetDateTime are replaced
    // here.
    TakeDateTime();
    const auto previous = dc.SelectFont(m_textFont);
    dc.SetBkColor(kDateBack);
    dc.SetTextColor(kWhite);
    dc.TextOut(x, y, m_strDate + u"    " + m_strTime);
    dc.SelectFont(previous);
}

bool CInfoView::HandleMessage(uint32_t message, WPARAM wParam, LPARAM, LRESULT* result)
{
    if (message == WM_COMMAND) {
        // The low word of wParam is the control's id; the notification code in the high word is
        // not looked at.
        OnButton(static_cast<int>(wParam & 0xFFFF));
        *result = 0;
        return true;
    }
    return false;
}

bool CInfoView::OnEraseBackground(DeviceContext&)
{
    // Reports the background as erased, since OnPaint covers the client area itself; erasing first
    // would flicker and wipe the places of the buttons.
    return true;
}

void CInfoView::OnButton(int id)
{
    const int index = id - kFirstButtonId;
    // Commands from other controls fall outside 38000 to 38002 and are ignored.
    if (index < 0 || index >= kButtonCount)
        return;
    CSkinButton* button = m_buttons[static_cast<size_t>(index)];
    if (!button)
        return;
    // The button's state is flipped here first, so the message carries the new state: 1 for
    // checked, 0 for unchecked. Posting lets this handler finish before the parent reacts.
    button->SetChecked(!button->IsChecked());
    PostMessage(Parent(), WM_APP, static_cast<WPARAM>(index), button->IsChecked() ? 1 : 0);
}

// The rectangle under each shown button gets the key colour, so that the copy to the window
// leaves the button's place alone.
void CInfoView::ShowButtons(DeviceContext& back)
{
    const std::u16string* texts[kButtonCount] = {&m_strLeftRight, &m_strForwardBack, &m_strUpDown};
    for (int i = 0; i < kButtonCount; ++i) {
        const bool show = !m_bNoData && !texts[i]->empty();
        auto index = static_cast<size_t>(i);
        // Needed at every paint, because the back buffer is new each time, whereas the window
        // itself is shown or hidden only on a change.
        if (show)
            back.FillSolidRect(ButtonRect(i), kTransparentKey);
        if (show != m_bButtonShown[index] && m_buttons[index])
            ShowWindow(m_buttons[index]->Handle(), show ? SW_SHOWNORMAL : SW_HIDE);
        m_bButtonShown[index] = show;
    }
}

// Drawn whole into a back buffer, which goes to the window without its key-coloured pixels.
void CInfoView::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    if (client.IsEmpty())
        return;
    DeviceContext back;
    back.SelectBitmap(dc.CreateCompatibleBitmap(client.Width(), client.Height()));
    back.SetBkColor(kBlack);
    back.SelectPen(Pen::Solid(kFrameColor));
    back.SelectBrush(Brush::Solid(kBlack));
    // The black, framed rectangle has to be drawn before ShowButtons, or it would cover the
    // key-coloured places. With no data it is all that the panel shows.
    back.Rectangle(client);
    ShowButtons(back);
    if (!m_bNoData)
        PaintContents(back, client);
    dc.TransparentBlt(0, 0, client.Width(), client.Height(), &back, 0, 0, client.Width(), client.Height(),
                      kTransparentKey);
}

void CInfoView::PaintContents(DeviceContext& dc, const Rect& client)
{
    dc.SetTextColor(kWhite);
    dc.SetBkMode(TRANSPARENT);
    // With right alignment, each x passed to TextOut from here on is the right end of the text, in
    // the helper methods too.
    dc.SetTextAlign(TA_RIGHT);
    const auto previous = dc.SelectFont(m_textFont);
    if (m_nHighlight) {
        Blit(dc, kGpsPicture, 168, 10, m_nBmpWidth, m_nBmpHeight);
        const bool noSpeed = m_strSpeed.empty() || m_strSpeed == u"-";
        dc.TextOut(client.Width() / 2, 15, noSpeed ? u"--- km/h" : m_strSpeed + u" km/h");
    }
    PaintRecordingLines(dc, client);
    PaintValueLines(dc);
    dc.SelectFont(previous);
}

void CInfoView::PaintRecordingLines(DeviceContext& dc, const Rect& client)
{
    const InfoViewSource source = m_source ? m_source() : InfoViewSource{};
    if (source.currentFile <= 0)
        return;
    // Any other state, such as the default -1, draws no picture. The size comes from
    // SetPictureSize with 15 rows added to the height; until that has been called the width is 0
    // and nothing appears.
    if (source.ro1State == 0 || source.ro1State == 1)
        Blit(dc, source.ro1State == 1 ? kRo1On : kRo1Off, 232, 10, m_nBmpWidth, m_nBmpHeight + 15);
    DrawDateTime(dc, client.Width() - 30, 45);
}

// "label( X ):" ends 102 pixels left of the values. A label too long to end there (the English
// ones in this font) would run under the axis buttons and off the panel, so it is written in the
// smaller label font, starting just right of the buttons, and the rest of the line follows it.
void CInfoView::PaintValueLabel(DeviceContext& dc, int y, const std::u16string& label, const char16_t* letter,
                                uint32_t color)
{
    constexpr int kLabelRight = kValueRight - 137;
    std::shared_ptr<Font> previous;
    // kLabelLeft is 50 and kLabelRight 108, so a label of up to 58 pixels keeps the text font.
    // `previous` stays null in that case, and the font is put back at the end only if it was
    // switched.
    if (kLabelLeft + dc.GetTextExtent(label).cx > kLabelRight)
        previous = dc.SelectFont(m_labelFont);
    // Measured again because the font may have changed. A label still 64 pixels wide in the small
    // font ends at 114, a shift of 6, which moves the letter's right end from 123 to 129 and that
    // of "):" from 143 to 149.
    const int labelRight = std::max(kLabelRight, kLabelLeft + dc.GetTextExtent(label).cx);
    const int shift = labelRight - kLabelRight;
    dc.SetTextColor(kWhite);
    dc.TextOut(labelRight, y, label);
    dc.SetTextColor(color);
    dc.TextOut(kValueRight - 122 + shift, y, letter);
    dc.SetTextColor(kWhite);
    dc.TextOut(kValueRight - 102 + shift, y, u"):");
    if (previous)
        dc.SelectFont(previous);
}

void CInfoView::PaintValueLines(DeviceContext& dc)
{
    // Paired by index with kValueLines, so both lists must keep the same order.
    const std::u16string* texts[] = {&m_strForwardBack, &m_strLeftRight, &m_strUpDown};
    for (size_t i = 0; i < std::size(kValueLines); ++i) {
        if (texts[i]->empty())
            continue;
        const ValueLine& line = kValueLines[i];
        const std::u16string label = m_text ? m_text(line.labelId) : std::u16string();
        PaintValueLabel(dc, line.y, label + u"(", line.letter, line.color);
        // Set again because PaintValueLabel leaves the colour white; the value takes the colour of
        // its letter.
        dc.SetTextColor(line.color);
        dc.TextOut(kValueRight + 8, line.y, *texts[i]);
    }
}
