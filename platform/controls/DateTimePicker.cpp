/*
 * Holds one time and a list of format parts, one of which is selected for editing. Arrow keys,
 * typed characters and the up-down buttons change the selected field through ChangeByUser, which
 * clamps, repaints and notifies the parent; values set by the program go through SetValue, SetNone
 * and HandleRange, which send no notification. Painting and mouse hits use the same layout and
 * part rectangles, so a click lands on what is drawn. The selection is an index into the parts, so
 * it has to be found anew whenever the format is parsed again.
 */
#include "platform/controls/DateTimePicker.h"

#include "platform/controls/DateTimePickerGeometry.h"
#include "platform/controls/DateTimePickerPaint.h"
#include "platform/ui/DialogCodes.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kYearDigits = 4;
constexpr int kFieldDigits = 2;
constexpr int kDecimal = 10;

std::u16string StyleFormat(uint32_t style)
{
    // DTS_TIMEFORMAT is 0x09 and contains DTS_UPDOWN (0x01), so all its bits must match; testing
    // for any bit would take a date picker with up-down buttons for a time picker.
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
        return DateTimePicker::kTime;
    return (style & DTS_LONGDATEFORMAT) ? DateTimePicker::kLongDate : DateTimePicker::kShortDate;
}

}  // namespace

DateTimePicker::DateTimePicker(HWND hwnd, const CreateStruct& cs) : Control(hwnd), m_value(LocalNow())
{
    m_min.wYear = DateLimits::kMinYear;
    m_min.wMonth = m_min.wDay = 1;
    m_max.wYear = DateLimits::kMaxYear;
    m_max.wMonth = 12;
    m_max.wDay = 31;
    m_max.wHour = 23;
    m_max.wMinute = m_max.wSecond = 59;
    SetFormat(StyleFormat(cs.style));
}

void DateTimePicker::SetFormat(const std::u16string& format)
{
    m_parts = ParseDateFormat(format);
    // The old index means nothing in the new list. From -1 the search to the right starts at part
    // 0, and -1 stays when no part is editable.
    m_part = -1;
    SelectPart(NeighbourPart(1));
    Invalidate();
}

// A limit counts only while its flag is in m_rangeFlags, and a time equal to a limit is inside.
bool DateTimePicker::InRange(const SYSTEMTIME& time) const
{
    return !((m_rangeFlags & GDTR_MIN) && CompareSystemTime(time, m_min) < 0) &&
           !((m_rangeFlags & GDTR_MAX) && CompareSystemTime(time, m_max) > 0);
}

SYSTEMTIME DateTimePicker::Clamped(const SYSTEMTIME& time) const
{
    if ((m_rangeFlags & GDTR_MIN) && CompareSystemTime(time, m_min) < 0)
        return m_min;
    if ((m_rangeFlags & GDTR_MAX) && CompareSystemTime(time, m_max) > 0)
        return m_max;
    return time;
}

bool DateTimePicker::SetValue(const SYSTEMTIME& time)
{
    // A value from the program that falls outside the range is refused, whereas one entered by the
    // user is clamped.
    if (!IsValidSystemTime(time) || !InRange(time))
        return false;
    m_value = time;
    // The weekday is worked out from the date, so whatever the caller put in wDayOfWeek is
    // ignored.
    m_value.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(time.wYear, time.wMonth, time.wDay));
    m_checked = true;
    Invalidate();
    return true;
}

bool DateTimePicker::SetNone()
{
    if (!(Style() & DTS_SHOWNONE))
        return false;
    // m_value is kept, so ticking the box again brings back the last time.
    m_checked = false;
    Invalidate();
    return true;
}

// One text for each part, in order: the texts, the rectangles and m_parts share their indexes,
// which OnMouseDown relies on.
std::vector<std::u16string> DateTimePicker::PartTexts() const
{
    std::vector<std::u16string> texts;
    for (const FormatPart& part : m_parts)
        texts.push_back(FormatPartText(part, m_value));
    return texts;
}

std::u16string DateTimePicker::DisplayText() const
{
    std::u16string text;
    for (const std::u16string& piece : PartTexts())
        text += piece;
    return text;
}

std::vector<Rect> DateTimePicker::PartRects() const
{
    Rect client;
    GetClientRect(Handle(), &client);
    // This also runs for mouse clicks, outside painting, so it measures with a context of its own,
    // holding the control's font.
    DeviceContext measure;
    measure.SelectFont(GetFont());
    std::vector<int> widths;
    for (const std::u16string& text : PartTexts())
        widths.push_back(measure.GetTextExtent(text).cx);
    const auto layout = LayoutDateTimePicker(client, (Style() & DTS_SHOWNONE) != 0, (Style() & DTS_UPDOWN) != 0);
    return DateTimePartRects(client, layout.textLeft, widths);
}

void DateTimePicker::SelectPart(int part)
{
    // Done even when the part stays the same, so choosing a field again starts a fresh number.
    m_typed = m_typedDigits = 0;
    if (part == m_part)
        return;
    m_part = part;
    Invalidate();
}

int DateTimePicker::NeighbourPart(int direction) const
{
    const int count = static_cast<int>(m_parts.size());
    for (int i = m_part + direction; i >= 0 && i < count; i += direction)
        if (IsEditableField(m_parts[static_cast<size_t>(i)].field))
            return i;
    return m_part;
}

void DateTimePicker::NotifyChange()
{
    NMDATETIMECHANGE change;
    change.dwFlags = HasValue() ? GDT_VALID : GDT_NONE;
    change.st = m_value;
    Notify(change.nmhdr, DTN_DATETIMECHANGE);
}

void DateTimePicker::ChangeByUser(const SYSTEMTIME& time)
{
    // Clamping comes before the comparison, so a step past a limit the value already sits on
    // neither repaints nor notifies.
    const SYSTEMTIME next = Clamped(time);
    if (CompareSystemTime(next, m_value) == 0)
        return;
    m_value = next;
    Invalidate();
    NotifyChange();
}

void DateTimePicker::SetCheckedByUser(bool checked)
{
    // Must be set before NotifyChange, which reads it through HasValue to choose between GDT_VALID
    // and GDT_NONE.
    m_checked = checked;
    Invalidate();
    NotifyChange();
}

void DateTimePicker::StepSelected(int delta)
{
    if (m_part < 0 || !HasValue())
        return;
    // A step drops a half-typed number, so the next digit does not add to it.
    m_typed = m_typedDigits = 0;
    ChangeByUser(StepField(m_value, m_parts[static_cast<size_t>(m_part)].field, delta));
}

void DateTimePicker::TypeDigit(int digit)
{
    if (m_part < 0 || !HasValue())
        return;
    const DateField field = m_parts[static_cast<size_t>(m_part)].field;
    if (field == DateField::AmPm)
        return;
    const int maximum = FieldMaximum(field, m_value);
    const int digits = field == DateField::Year ? kYearDigits : kFieldDigits;
    m_typed = m_typed * kDecimal + digit;
    ++m_typedDigits;
    // A digit that would push the number over the maximum starts a new one: with a maximum of 12,
    // typing 1 then 5 makes 15, so the entry becomes 5.
    if (m_typed > maximum) {
        m_typed = digit;
        m_typedDigits = 1;
    }
    // A year takes effect once all its digits are there; other fields at every digit.
    SYSTEMTIME next = m_value;
    // The entry is complete when its digits are all there or when one more could not fit. With a
    // maximum of 12, a 2 is complete at once (20 is too large), while a 1 waits because 10 still
    // fits.
    const bool complete = m_typedDigits >= digits || m_typed * kDecimal > maximum;
    if ((field != DateField::Year || complete) && SetFieldValue(&next, field, m_typed))
        ChangeByUser(next);
    // The selection moves on even if the value was refused. At the last editable field the
    // neighbour is the field itself, and SelectPart still clears the digits for the next entry.
    if (complete)
        SelectPart(NeighbourPart(1));
}

bool DateTimePicker::OnKeyDown(uint32_t key, LPARAM)
{
    switch (key) {
    case VK_LEFT: SelectPart(NeighbourPart(-1)); return true;
    case VK_RIGHT: SelectPart(NeighbourPart(1)); return true;
    case VK_UP: StepSelected(1); return true;
    case VK_DOWN: StepSelected(-1); return true;
    case VK_SPACE:
        if (Style() & DTS_SHOWNONE)
            SetCheckedByUser(!m_checked);
        return true;
    default: return false;
    }
}

bool DateTimePicker::OnChar(char16_t character, LPARAM)
{
    if (character >= u'0' && character <= u'9') {
        TypeDigit(character - u'0');
        return true;
    }
    const bool amPm = m_part >= 0 && m_parts[static_cast<size_t>(m_part)].field == DateField::AmPm;
    // Setting bit 0x20 turns an ASCII capital into its small letter, so A and a act alike.
    const char16_t lower = static_cast<char16_t>(character | 0x20);
    if (amPm && HasValue() && (lower == u'a' || lower == u'p')) {
        const bool wantPm = lower == u'p';
        // Steps only when the hour lies in the other half of the day: p changes 9 but leaves 15
        // alone.
        if ((m_value.wHour >= 12) != wantPm)
            ChangeByUser(StepField(m_value, DateField::AmPm, 1));
        return true;
    }
    return false;
}

void DateTimePicker::OnMouseDown(int button, Point point, uint32_t)
{
    if (button != VK_LBUTTON)
        return;
    SetFocus(Handle());
    Rect client;
    GetClientRect(Handle(), &client);
    const auto layout = LayoutDateTimePicker(client, (Style() & DTS_SHOWNONE) != 0, (Style() & DTS_UPDOWN) != 0);
    if (layout.check.Inflate(1, 1).Contains(point.x, point.y)) {
        SetCheckedByUser(!m_checked);
        return;
    }
    // The buttons act on the field already selected, so they are handled before the click can
    // choose a part.
    if (layout.up.Contains(point.x, point.y) || layout.down.Contains(point.x, point.y)) {
        StepSelected(layout.up.Contains(point.x, point.y) ? 1 : -1);
        return;
    }
    // A click on literal text or on a field that cannot be edited leaves the selection as it was.
    const std::vector<Rect> rects = PartRects();
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].Contains(point.x, point.y) && IsEditableField(m_parts[i].field))
            SelectPart(static_cast<int>(i));
}

// Keeps the arrow keys and characters here; otherwise a dialog would use the arrows to move the
// focus between its controls.
LRESULT DateTimePicker::OnGetDlgCode(const MSG*)
{
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void DateTimePicker::HandleRange(WPARAM flags, SYSTEMTIME* limits, bool set, LRESULT* result)
{
    // A limit that is not set is returned as a zeroed time, and the flags in the answer tell which
    // of the two count.
    if (!set) {
        if (limits) {
            limits[0] = (m_rangeFlags & GDTR_MIN) ? m_min : SYSTEMTIME{};
            limits[1] = (m_rangeFlags & GDTR_MAX) ? m_max : SYSTEMTIME{};
        }
        *result = m_rangeFlags;
        return;
    }
    // Both limits are checked before anything is stored, so a refused call leaves the old range
    // whole. A limit whose flag is absent is not looked at.
    const bool minOk = !(flags & GDTR_MIN) || (limits && IsValidSystemTime(limits[0]));
    const bool maxOk = !(flags & GDTR_MAX) || (limits && IsValidSystemTime(limits[1]));
    if (!minOk || !maxOk) {
        *result = 0;
        return;
    }
    // The new flags replace the old ones: passing only GDTR_MIN drops an earlier maximum, and
    // passing none removes the range.
    m_rangeFlags = static_cast<uint32_t>(flags) & (GDTR_MIN | GDTR_MAX);
    if (m_rangeFlags & GDTR_MIN)
        m_min = limits[0];
    if (m_rangeFlags & GDTR_MAX)
        m_max = limits[1];
    // The current value may lie outside the new range and is pulled to the nearest limit.
    m_value = Clamped(m_value);
    Invalidate();
    *result = 1;
}

bool DateTimePicker::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* time = reinterpret_cast<SYSTEMTIME*>(lParam);
    switch (message) {
    case DTM_GETSYSTEMTIME:
        if (!time)
            *result = GDT_ERROR;
        else if (!HasValue())
            *result = GDT_NONE;
        else {
            *time = m_value;
            *result = GDT_VALID;
        }
        return true;
    // Answers 0 for a missing time, for a flag other than the two, and for a value that SetValue
    // or SetNone refuses.
    case DTM_SETSYSTEMTIME:
        *result = wParam == GDT_NONE ? SetNone() : wParam == GDT_VALID && time && SetValue(*time);
        return true;
    case DTM_GETRANGE: HandleRange(0, time, false, result); return true;
    case DTM_SETRANGE: HandleRange(wParam, time, true, result); return true;
    case DTM_SETFORMAT: {
        const auto* format = reinterpret_cast<const char16_t*>(lParam);
        // No format goes back to the one the window's current style asks for.
        SetFormat(format ? std::u16string(format) : StyleFormat(Style()));
        *result = 1;
        return true;
    }
    default: return false;
    }
}

void DateTimePicker::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    const auto layout = LayoutDateTimePicker(client, (Style() & DTS_SHOWNONE) != 0, (Style() & DTS_UPDOWN) != 0);
    DateTimePickerLook look;
    look.enabled = Enabled();
    look.focused = Focused();
    look.checked = HasValue();
    look.selectedPart = m_part;
    PaintDateTimePicker(dc, client, layout, PartTexts(), PartRects(), look, GetTheme());
}

}  // namespace platform
