#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/DateTimeFormat.h"
#include "platform/controls/DateTimeValue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr char16_t kDateTimePickerClass[] = u"SysDateTimePick32";

enum DateTimePickerStyle : uint32_t {
    DTS_SHORTDATEFORMAT = 0x00,
    DTS_UPDOWN = 0x01,
    DTS_SHOWNONE = 0x02,
    DTS_LONGDATEFORMAT = 0x04,
    DTS_TIMEFORMAT = 0x09,  // includes DTS_UPDOWN
    DTS_RIGHTALIGN = 0x20,
};

enum DateTimePickerMessage : uint32_t {
    DTM_GETSYSTEMTIME = 0x1001,  // LPARAM SYSTEMTIME*; answers GDT_VALID, GDT_NONE or GDT_ERROR
    DTM_SETSYSTEMTIME = 0x1002,  // WPARAM GDT_VALID / GDT_NONE, LPARAM SYSTEMTIME*; non-zero on success
    DTM_GETRANGE = 0x1003,       // LPARAM SYSTEMTIME[2]; answers the GDTR_ flags of the limits set
    DTM_SETRANGE = 0x1004,       // WPARAM GDTR_ flags, LPARAM SYSTEMTIME[2]
    DTM_SETFORMAT = 0x1032,      // LPARAM const char16_t* (none: the style's own format)
};

enum DateTimeResult : int { GDT_ERROR = -1, GDT_VALID = 0, GDT_NONE = 1 };
enum DateTimeRangeFlags : uint32_t { GDTR_MIN = 0x1, GDTR_MAX = 0x2 };
enum DateTimeNotification : int { DTN_DATETIMECHANGE = -759 };

struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    uint32_t dwFlags = GDT_VALID;
    SYSTEMTIME st;
};

// A date or a time shown field by field in a format. The keyboard edits one field at a time
// (Left/Right choose it, Up/Down step it, digits type it) and the up-down buttons step it; with
// DTS_SHOWNONE a check box in front says whether there is a value at all. Each change by the
// user is told to the parent with DTN_DATETIMECHANGE.
class DateTimePicker : public Control {
public:
    DateTimePicker(HWND hwnd, const CreateStruct& cs);

    static constexpr char16_t kShortDate[] = u"yyyy/MM/dd";
    static constexpr char16_t kLongDate[] = u"dddd, MMMM d, yyyy";
    static constexpr char16_t kTime[] = u"HH:mm:ss";

    const SYSTEMTIME& Value() const { return m_value; }
    bool HasValue() const { return m_checked || !(Style() & DTS_SHOWNONE); }
    // False for an invalid time or one outside the range.
    bool SetValue(const SYSTEMTIME& time);
    bool SetNone();
    void SetFormat(const std::u16string& format);
    // The text as shown.
    std::u16string DisplayText() const;
    // The part of the format being edited (an index into the parts).
    int SelectedPart() const { return m_part; }

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(int button, Point point, uint32_t keys) override;
    bool OnKeyDown(uint32_t key, LPARAM flags) override;
    bool OnChar(char16_t character, LPARAM flags) override;
    LRESULT OnGetDlgCode(const MSG* msg) override;

private:
    SYSTEMTIME m_value;
    bool m_checked = true;
    std::vector<FormatPart> m_parts;
    int m_part = -1;
    int m_typed = 0;
    int m_typedDigits = 0;
    uint32_t m_rangeFlags = 0;
    SYSTEMTIME m_min;
    SYSTEMTIME m_max;

    void SelectPart(int part);
    // The next editable part in a direction, or the same one at the ends.
    int NeighbourPart(int direction) const;
    SYSTEMTIME Clamped(const SYSTEMTIME& time) const;
    bool InRange(const SYSTEMTIME& time) const;
    // A change made by the user: kept inside the range, shown and told.
    void ChangeByUser(const SYSTEMTIME& time);
    void SetCheckedByUser(bool checked);
    void NotifyChange();
    void StepSelected(int delta);
    void TypeDigit(int digit);
    std::vector<std::u16string> PartTexts() const;
    std::vector<Rect> PartRects() const;
    void HandleRange(WPARAM flags, SYSTEMTIME* limits, bool set, LRESULT* result);
};

}  // namespace platform
