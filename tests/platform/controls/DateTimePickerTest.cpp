/*
 * Tests the date and time picker from its calendar sums up to its painted look. The plain TEST
 * cases call the value and format functions without a window; the DateTimePickerTest cases drive a
 * real control by messages, keys and mouse. The parent from the shared fixture stores the
 * notifications the picker sends, and LastChange reads the newest one back. Input only reaches the
 * picker once the queue is pumped, which Press, Type and the mouse test's click helper do
 * themselves.
 */
#include "CommonControlsFixture.h"

#include "platform/controls/DateTimeFormat.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/DateTimePickerGeometry.h"
#include "platform/controls/DateTimeValue.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/MessageQueue.h"

using namespace platform;

namespace {

// The weekday is worked out from the date, so expected values agree with the picker's in the `dow`
// part of Show. Impossible dates are not stopped here, because the tests need them as bad input.
SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    SYSTEMTIME t;
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDay = static_cast<uint16_t>(day);
    t.wHour = static_cast<uint16_t>(hour);
    t.wMinute = static_cast<uint16_t>(minute);
    t.wSecond = static_cast<uint16_t>(second);
    t.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(year, month, day));
    return t;
}

// Times are compared as this text, which makes a failure readable. Milliseconds are left out, so
// no comparison through Show depends on them.
std::string Show(const SYSTEMTIME& t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d dow%d", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wDayOfWeek);
    return text;
}

class DateTimePickerTest : public cctest::CommonControlsTest {
protected:
    HWND MakePicker(HWND parent, uint32_t style, Rect rect = {10, 10, 170, 34}, int id = 1027)
    {
        HWND picker = MakeControl(parent, kDateTimePickerClass, style, rect, id);
        // Makes the parent copy the whole change record. With the default size only the NMHDR
        // would be kept, and As would return zero flags and a zero date.
        m_recordSize = [](const NMHDR&) { return sizeof(NMDATETIMECHANGE); };
        return picker;
    }
    // When the answer is GDT_NONE the picker leaves the structure unwritten, so a caller that
    // expects "no value" should look at `answer` and not at the returned time.
    SYSTEMTIME Get(HWND picker, LRESULT* answer = nullptr)
    {
        SYSTEMTIME t;
        const LRESULT result = SendMessage(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
        if (answer)
            *answer = result;
        return t;
    }
    // Answers 1 when the picker took the value and 0 when it refused it and kept the old one.
    LRESULT Set(HWND picker, const SYSTEMTIME& t)
    {
        return SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
    }
    void Press(int key)
    {
        m_backend->Key(key, true);
        m_backend->Key(key, false);
        Pump();
    }
    void Type(const char16_t* text)
    {
        for (const char16_t* c = text; *c; ++c)
            m_backend->Char(*c);
        Pump();
    }
    void Pump()
    {
        // The peek does not remove anything, so it only asks whether the queue is empty; PumpUntil
        // does the handling.
        uitest::PumpUntil([] {
            MSG msg;
            return !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
    }
    NMDATETIMECHANGE LastChange()
    {
        const auto heard = HeardOf(DTN_DATETIMECHANGE);
        EXPECT_FALSE(heard.empty());
        // An empty list already failed the check above; the zeroed record avoids calling back() on
        // an empty vector.
        return heard.empty() ? NMDATETIMECHANGE{} : heard.back().As<NMDATETIMECHANGE>();
    }
};

TEST(DateTimeValue, CalendarSums)
{
    struct Month {
        // 1900 is divisible by 100 but not by 400 and so has no February 29, while 2000 has one.
        // Month 13 gives 0 days instead of reading past a table or wrapping to January.
        int year, month, days;
    } months[] = {{2024, 2, 29}, {2023, 2, 28},  {1900, 2, 28}, {2000, 2, 29},
                  {2024, 4, 30}, {2024, 12, 31}, {2024, 13, 0}};
    for (const Month& m : months)
        EXPECT_EQ(DaysInMonth(m.year, m.month), m.days) << m.year << "-" << m.month;
    EXPECT_EQ(DayOfWeek(2024, 1, 1), 1);   // a Monday
    EXPECT_EQ(DayOfWeek(2000, 2, 29), 2);  // a Tuesday
    EXPECT_EQ(DayOfWeek(1601, 1, 1), 1);
    EXPECT_FALSE(IsValidSystemTime(At(2023, 2, 29)));
    EXPECT_FALSE(IsValidSystemTime(At(2023, 1, 1, 24)));
    EXPECT_FALSE(IsValidSystemTime(SYSTEMTIME{}));
    EXPECT_TRUE(IsValidSystemTime(At(2023, 12, 31, 23, 59, 59)));
    // Every later field of the first time is at least as large as in the second, so the year has
    // to decide.
    EXPECT_LT(CompareSystemTime(At(2023, 12, 31, 23, 59, 59), At(2024, 1, 1)), 0);
}

TEST(DateTimeValue, StepsWrapInTheirFieldAndKeepTheDayInTheMonth)
{
    // A step wraps inside its own field and carries nothing over: December plus one is January of
    // the same year, and second 59 plus one leaves the minute alone. The year stops at 9999
    // instead of wrapping. Hour12 keeps its half of the day, so 11 goes to 0 and 12 goes back to
    // 23, while AmPm moves 9 to 21. A day too large for the new month is cut to its last day, as
    // January 31 becomes February 29 in 2024.
    struct Case {
        SYSTEMTIME from;
        DateField field;
        int delta;
        SYSTEMTIME to;
    } cases[] = {
        {At(2024, 1, 31), DateField::Month, 1, At(2024, 2, 29)},
        {At(2023, 3, 31), DateField::Month, -1, At(2023, 2, 28)},
        {At(2024, 12, 5), DateField::Month, 1, At(2024, 1, 5)},
        {At(2024, 2, 29), DateField::Year, 1, At(2025, 2, 28)},
        {At(9999, 5, 5), DateField::Year, 1, At(9999, 5, 5)},
        {At(2024, 2, 29), DateField::Day, 1, At(2024, 2, 1)},
        {At(2024, 2, 1), DateField::Day, -1, At(2024, 2, 29)},
        {At(2024, 1, 1, 23), DateField::Hour24, 1, At(2024, 1, 1, 0)},
        {At(2024, 1, 1, 11), DateField::Hour12, 1, At(2024, 1, 1, 0)},
        {At(2024, 1, 1, 12), DateField::Hour12, -1, At(2024, 1, 1, 23)},
        {At(2024, 1, 1, 9), DateField::AmPm, 1, At(2024, 1, 1, 21)},
        {At(2024, 1, 1, 0, 0, 0), DateField::Minute, -1, At(2024, 1, 1, 0, 59, 0)},
        {At(2024, 1, 1, 0, 0, 59), DateField::Second, 1, At(2024, 1, 1, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(StepField(c.from, c.field, c.delta)), Show(c.to)) << Show(c.from);
    // The refused values 13 and 0 must leave the time as it was. Month 4 is then accepted and cuts
    // day 31 to 30. Typing 12 as a twelve-hour value while the time is in the morning means
    // midnight, hour 0.
    SYSTEMTIME t = At(2024, 3, 31);
    EXPECT_FALSE(SetFieldValue(&t, DateField::Month, 13));
    EXPECT_FALSE(SetFieldValue(&t, DateField::Day, 0));
    EXPECT_TRUE(SetFieldValue(&t, DateField::Month, 4));
    EXPECT_EQ(Show(t), Show(At(2024, 4, 30)));
    EXPECT_TRUE(SetFieldValue(&t, DateField::Hour12, 12));
    EXPECT_EQ(t.wHour, 0);
}

TEST(DateTimeFormat, FormatsReadIntoFieldsAndLiterals)
{
    // Splits into year, "/", month, "/" and day. Literals take up an index of their own, so the
    // fields sit at 0, 2 and 4.
    const auto parts = ParseDateFormat(u"yyyy/MM/dd");
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0].field, DateField::Year);
    EXPECT_EQ(parts[1].literal, u"/");
    EXPECT_EQ(parts[2].field, DateField::Month);
    EXPECT_EQ(parts[4].width, 2);
    const SYSTEMTIME t = At(2009, 3, 7, 15, 4, 5);
    struct Case {
        const char16_t* format;
        const char16_t* text;
    } cases[] = {
        {u"yyyy/MM/dd", u"2009/03/07"}, {u"HH:mm:ss", u"15:04:05"},
        {u"h:m:s tt", u"3:4:5 PM"},     {u"dddd, MMMM d, yyyy", u"Saturday, March 7, 2009"},
        {u"ddd MMM yy", u"Sat Mar 09"}, {u"'Day' d 'o''clock' H", u"Day 7 o'clock 15"},
        {u"yyyy''MM", u"2009'03"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        for (const FormatPart& part : ParseDateFormat(c.format))
            text += FormatPartText(part, t);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(DateTimePickerTest, ValuesRoundTripAndBadOnesAreRefused)
{
    HWND parent = MakeParent();
    HWND date = MakePicker(parent, DTS_SHORTDATEFORMAT);
    HWND optional = MakePicker(parent, DTS_SHOWNONE | DTS_TIMEFORMAT, {10, 40, 170, 64}, 1028);
    LRESULT answer = 0;
    EXPECT_TRUE(IsValidSystemTime(Get(date, &answer)));  // starts at the current time
    EXPECT_EQ(answer, GDT_VALID);

    EXPECT_EQ(Set(date, At(2024, 2, 29, 8, 30, 0)), 1);
    EXPECT_EQ(Show(Get(date)), Show(At(2024, 2, 29, 8, 30, 0)));
    EXPECT_EQ(Control::Get<DateTimePicker>(date)->DisplayText(), u"2024/02/29");
    // 2023 has no February 29. After this refusal and the one for the zero time, the earlier value
    // including its 08:30 must still be there.
    EXPECT_EQ(Set(date, At(2023, 2, 29)), 0);
    SYSTEMTIME zero{};
    EXPECT_EQ(Set(date, zero), 0);
    EXPECT_EQ(Show(Get(date)), Show(At(2024, 2, 29, 8, 30, 0)));
    EXPECT_EQ(SendMessage(date, DTM_SETSYSTEMTIME, GDT_NONE, 0), 0);  // no "none" without the check box
    EXPECT_EQ(SendMessage(date, DTM_GETSYSTEMTIME, 0, 0), GDT_ERROR);

    EXPECT_EQ(SendMessage(optional, DTM_SETSYSTEMTIME, GDT_NONE, 0), 1);
    // A marker date that the picker would not produce by itself; finding it unchanged proves that
    // GDT_NONE writes nothing.
    const SYSTEMTIME untouched = At(1999, 9, 9);
    SYSTEMTIME read = untouched;
    EXPECT_EQ(SendMessage(optional, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&read)), GDT_NONE);
    EXPECT_EQ(Show(read), Show(untouched));
    EXPECT_EQ(Set(optional, At(2024, 5, 6, 7, 8, 9)), 1);  // a value checks the box again
    Get(optional, &answer);
    EXPECT_EQ(answer, GDT_VALID);
    EXPECT_EQ(Control::Get<DateTimePicker>(optional)->DisplayText(), u"07:08:09");

    // Setting the range moves the current 2024-02-29 down to the upper limit. A later Set outside
    // the range is refused instead of being moved, as 2021-01-01 shows.
    SYSTEMTIME range[2] = {At(2020, 1, 1), At(2020, 12, 31, 23, 59, 59)};
    EXPECT_EQ(SendMessage(date, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)), 1);
    EXPECT_EQ(Show(Get(date)), Show(range[1]));  // the value is pulled into the range
    EXPECT_EQ(Set(date, At(2021, 1, 1)), 0);
    SYSTEMTIME back[2];
    EXPECT_EQ(SendMessage(date, DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(back)), GDTR_MIN | GDTR_MAX);
    EXPECT_EQ(Show(back[0]), Show(range[0]));
    std::u16string custom = u"dd.MM.yyyy";
    SendMessage(date, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(custom.c_str()));
    EXPECT_EQ(Control::Get<DateTimePicker>(date)->DisplayText(), u"31.12.2020");
    // A null format brings back the one that belongs to the style, here yyyy/MM/dd.
    SendMessage(date, DTM_SETFORMAT, 0, 0);
    EXPECT_EQ(Control::Get<DateTimePicker>(date)->DisplayText(), u"2020/12/31");
}

TEST_F(DateTimePickerTest, KeysEditOneFieldAtATime)
{
    HWND parent = MakeParent();
    HWND date = MakePicker(parent, DTS_SHORTDATEFORMAT);
    Set(date, At(2024, 1, 31));
    SetFocus(date);
    EXPECT_EQ(SendMessage(date, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS | DLGC_WANTCHARS));
    // The year is the selected field at first, so one step right reaches the month.
    Press(VK_RIGHT);
    Press(VK_UP);  // January 31 to February: the day follows the month's end
    EXPECT_EQ(Show(Get(date)), Show(At(2024, 2, 29)));
    const NMDATETIMECHANGE change = LastChange();
    EXPECT_EQ(change.nmhdr.idFrom, 1027u);
    EXPECT_EQ(change.dwFlags, static_cast<uint32_t>(GDT_VALID));
    EXPECT_EQ(Show(change.st), Show(At(2024, 2, 29)));
    // From February two steps down pass January and wrap to December, with the year still 2024.
    // The day stays 29: the 31 cut off earlier is not remembered.
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(Show(Get(date)), Show(At(2024, 12, 29)));
    Press(VK_RIGHT);
    Press(VK_RIGHT);  // the last field: stays
    Type(u"05");
    EXPECT_EQ(Get(date).wDay, 5);
    Type(u"4");
    Type(u"2");  // 42 is no day: the 2 starts again
    EXPECT_EQ(Get(date).wDay, 2);
    // Two steps left go from the day over the month to the year. The fourth digit completes the
    // year and the selection moves on by itself, to part 2 because part 1 is the "/" literal.
    Press(VK_LEFT);
    Press(VK_LEFT);
    Type(u"2023");
    EXPECT_EQ(Show(Get(date)), Show(At(2023, 12, 2)));
    EXPECT_EQ(Control::Get<DateTimePicker>(date)->SelectedPart(), 2);  // on to the month
    const size_t told = HeardOf(DTN_DATETIMECHANGE).size();
    Press(VK_HOME);  // not a picker key: nothing changes
    EXPECT_EQ(HeardOf(DTN_DATETIMECHANGE).size(), told);
}

TEST_F(DateTimePickerTest, TheCheckBoxAndTheUpDownButtonsWorkByMouse)
{
    HWND parent = MakeParent();
    HWND time = MakePicker(parent, DTS_TIMEFORMAT | DTS_SHOWNONE, {10, 10, 170, 34}, 1028);
    Set(time, At(2024, 5, 6, 23, 59, 30));
    Rect client;
    GetClientRect(time, &client);
    // The click targets come from the layout function with the flags for this style, so the test
    // holds no pixel positions of its own.
    const DateTimePickerLayout layout = LayoutDateTimePicker(client, true, true);
    auto click = [&](const Rect& r) {
        Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // The layout is in client coordinates, but the backend takes mouse input in screen
        // coordinates.
        ClientToScreen(time, &p);
        m_backend->Click(p, VK_LBUTTON);
        Pump();
    };
    click(layout.check);
    LRESULT answer = 0;
    Get(time, &answer);
    EXPECT_EQ(answer, GDT_NONE);
    EXPECT_EQ(LastChange().dwFlags, static_cast<uint32_t>(GDT_NONE));
    EXPECT_EQ(GetFocus(), time);
    click(layout.up);  // no value: nothing to step
    // Only the check box click was told. That the count is 1 also shows that Set sends no
    // notification.
    EXPECT_EQ(HeardOf(DTN_DATETIMECHANGE).size(), 1u);
    click(layout.check);
    EXPECT_EQ(LastChange().dwFlags, static_cast<uint32_t>(GDT_VALID));
    click(layout.up);
    EXPECT_EQ(Get(time).wHour, 0);  // the hour comes round, the date stays
    EXPECT_EQ(Get(time).wDay, 6);
    click(layout.down);
    // Two steps down from 0 pass 23 and end at 22.
    click(layout.down);
    EXPECT_EQ(Get(time).wHour, 22);
}

TEST_F(DateTimePickerTest, LooksInItsStates)
{
    HWND parent = MakeParent({0, 0, 400, 150});
    HWND shortDate = MakePicker(parent, DTS_SHORTDATEFORMAT, {10, 10, 180, 34}, 1);
    HWND longDate = MakePicker(parent, DTS_LONGDATEFORMAT, {190, 10, 390, 34}, 2);
    HWND time = MakePicker(parent, DTS_TIMEFORMAT, {10, 44, 180, 68}, 3);
    HWND none = MakePicker(parent, DTS_SHOWNONE, {190, 44, 390, 68}, 4);
    HWND checked = MakePicker(parent, DTS_SHOWNONE | DTS_TIMEFORMAT, {10, 78, 180, 102}, 5);
    HWND disabled = MakePicker(parent, DTS_SHORTDATEFORMAT, {190, 78, 390, 102}, 6);
    for (HWND picker : {shortDate, longDate, time, none, checked, disabled})
        Set(picker, At(2009, 3, 7, 15, 4, 5));
    // Must come after the loop, since setting a value would check the box again.
    SendMessage(none, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    EnableWindow(disabled, false);
    SetFocus(time);
    const PixelBuffer pixels = Picture(parent, "datetimepicker");
    const Theme& theme = DefaultTheme();
    // The sample points are the pickers' top left corners in the parent, so they hit the borders.
    EXPECT_EQ(Pixel(pixels, 10, 44), theme.accent);  // the focused field's border
    EXPECT_EQ(Pixel(pixels, 10, 10), theme.fieldBorder);
    EXPECT_EQ(Pixel(pixels, 190, 78), theme.borderDisabled);
    Rect client;
    GetClientRect(checked, &client);
    // The offsets are taken from the checked picker and used for the unchecked one too; both are
    // 24 high and differ only in width. One pixel in from the corner shows the accent fill when
    // checked and the window colour when not.
    const Rect box = LayoutDateTimePicker(client, true, true).check;
    EXPECT_EQ(Pixel(pixels, 10 + box.left + 1, 78 + box.top + 1), theme.accent);
    EXPECT_EQ(Pixel(pixels, 190 + box.left + 1, 44 + box.top + 1), theme.window);
}

}  // namespace
