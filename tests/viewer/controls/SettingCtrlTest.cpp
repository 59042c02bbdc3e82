/*
 * Runs the settings list against a small made-up table: a list view is subclassed, LoadTable gives
 * it a row per shown setting and lays editor windows over the value cells, and ReadRow reads the
 * editors back. The tests work the editors with keys and characters from m_backend, and Drain must
 * run before the outcome is read. The table lives in m_table, which LoadTable also writes to. The
 * last two tests need no windows: they feed the input checks and the date collector directly.
 */
#include "OwnDrawnFixture.h"

#include "HostStrings.h"
#include "app/LangStrings.h"

#include "controls/SettingCtrl/DateCollector.h"
#include "controls/SettingCtrl/SettingCtrl.h"
#include "controls/SettingCtrl/SettingEditorIds.h"
#include "controls/SettingCtrl/SettingInputFilter.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/Edit.h"
#include "platform/controls/StandardControls.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/ScrollBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kListId = 1156;
// Editor windows take their child ids from the setting id plus a base for the kind of editor: 401
// for check boxes, 501 for combo boxes, 601 and 701 for the date and time pickers, 801 for edits.
// The number setting's edit is thus 804.
constexpr int32_t kCheckSetting = 0;
constexpr int32_t kListSetting = 1;
constexpr int32_t kHiddenSetting = 2;
constexpr int32_t kNumberSetting = 3;
// This setting has two editors, combo box 506 and edit 806; the edit belongs to the last choice
// only.
constexpr int32_t kLevelSetting = 5;
constexpr int32_t kDriveAssistSwitch = 8;

// One entry is one choice of a setting, or one byte of the date or time. Further entries of the
// same setting repeat the id and leave the label empty. The default is the same in both modes
// until SmallTable changes it.
SettingEntry Entry(int32_t id, SettingKind kind, const char16_t* label, const char16_t* choice, uint8_t value,
                   bool isDefault = false)
{
    SettingEntry entry;
    entry.id = id;
    entry.kind = kind;
    entry.label = label;
    entry.choice = choice;
    entry.value = value;
    entry.defaultMode0 = isDefault;
    entry.defaultMode1 = isDefault;
    return entry;
}

// One setting of every kind, the recorder's language and sound type, a hidden setting, and the
// date and time (2012-01-01 00:00:00, long past).
SettingTable SmallTable()
{
    // The order matters: later code reaches entries by position, and the file positions checked in
    // the load test are counted along it. The year is split into two bytes, 7 * 256 + 220 = 2012.
    SettingTable table = {
        Entry(kCheckSetting, SettingKind::Check, u"box", u"", 0, true),
        Entry(kListSetting, SettingKind::List, u"list", u"a", 0),
        Entry(kListSetting, SettingKind::List, u"", u"b", 1, true),
        Entry(kListSetting, SettingKind::List, u"", u"c", 2),
        Entry(kHiddenSetting, SettingKind::List, u"hidden", u"x", 0, true),
        Entry(kNumberSetting, SettingKind::Number, u"number", u"12", 12, true),
        Entry(kLevelSetting, SettingKind::ListWithValue, u"level", u"1", 1, true),
        Entry(kLevelSetting, SettingKind::ListWithValue, u"", u"2", 2),
        Entry(kLevelSetting, SettingKind::ListWithValue, u"", u"値設定", kValueSettingChoice),
        Entry(kDriveAssistSwitch, SettingKind::List, u"assist", u"On", 0, true),
        Entry(kDriveAssistSwitch, SettingKind::List, u"", u"Off", 1),
        Entry(kSettingSoundType, SettingKind::List, u"sound", u"音声", 0, true),
        Entry(kSettingSoundType, SettingKind::List, u"", u"Beep音", 1),
        Entry(kSettingSoundType, SettingKind::List, u"", u"Off", 3),
        Entry(kSettingLanguage, SettingKind::List, u"language", u"日本語", 0, true),
        Entry(kSettingLanguage, SettingKind::List, u"", u"English", 1),
        Entry(kSettingDate, SettingKind::DatePart, u"date", u"high", 7),
        Entry(kSettingDate, SettingKind::DatePart, u"", u"low", 220),
        Entry(kSettingDate, SettingKind::DatePart, u"", u"month", 1),
        Entry(kSettingDate, SettingKind::DatePart, u"", u"day", 1),
        Entry(kSettingTime, SettingKind::TimePart, u"time", u"hour", 0),
        Entry(kSettingTime, SettingKind::TimePart, u"", u"minute", 0),
        Entry(kSettingTime, SettingKind::TimePart, u"", u"second", 0),
        Entry(kSettingAdditionalInfo, SettingKind::Text, u"text", u"", 0, true),
    };
    // Entry 4 is the hidden setting. It gets no row and no editor but keeps its place in the
    // count.
    table[4].shown = false;
    for (SettingEntry& entry : table) {
        if (entry.kind == SettingKind::ListWithValue)
            entry.customValue = 150;
    }
    // Entries 11 and 12 are the first two sound types. In mode 1 the first is not offered and the
    // second becomes the default, which the test that switches the recorder to English relies on.
    table[11].defaultMode1 = false;
    table[11].offeredInMode1 = false;
    table[12].defaultMode1 = true;
    return table;
}

// List rows in table order. The hidden setting has none, so from the number row on a row is not
// the same as the setting's position in the file.
enum Row : int {
    kCheckRow,
    kListRow,
    kNumberRow,
    kLevelRow,
    kAssistRow,
    kSoundRow,
    kLanguageRow,
    kDateRow,
    kTimeRow,
    kTextRow
};

class SettingCtrlTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The control classes have to be known before the list view and, later, the editors can be
        // created by class name.
        RegisterStandardControls();
        RegisterHostStringTables();
        m_owner = Make(nullptr, {0, 0, 440, 330}, WS_POPUP | WS_VISIBLE);
        WindowCreate create;
        create.className = u"SysListView32";
        create.style = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT;
        create.rect = {10, 10, 430, 320};
        create.parent = m_owner;
        create.id = kListId;
        ASSERT_NE(CreateWindowEx(create), nullptr);
        m_font = MakeFontHandle(Font::CreatePointFont(90, u"Arial"));
        SendMessage(GetDlgItem(m_owner, kListId), WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
        ASSERT_TRUE(m_list.SubclassDlgItem(kListId, m_owner));
        m_table = SmallTable();
        // The second argument translates labels. Changing just one of them lets the load test tell
        // a mapped label from one passed through.
        m_list.LoadTable(m_table, [](const std::u16string& text) { return text == u"list" ? u"mapped" : text; });
        owndrawn::Drain();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        // The font goes after the base class has cleaned up, because the list was only lent the
        // handle through WM_SETFONT and does not own it.
        DeleteFontHandle(m_font);
    }
    HWND Editor(int id) const { return GetDlgItem(m_list.Handle(), id); }
    // Reads the window's own style bit, so the answer does not depend on whether its parents are
    // visible.
    bool Shown(HWND hwnd) const { return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }
    std::vector<std::u16string> Items(HWND combo) const
    {
        std::vector<std::u16string> items;
        for (int i = 0; i < Control::Get<ComboBox>(combo)->Count(); ++i)
            items.push_back(Control::Get<ComboBox>(combo)->ItemText(i));
        return items;
    }
    // Puts the caret (or a selection) into the edit, then types the character.
    void Type(HWND edit, int selStart, int selEnd, char16_t c)
    {
        SetFocus(edit);
        // A start equal to the end places the caret; 0 and -1 select the whole text, so that the
        // character replaces it.
        SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(selStart), selEnd);
        m_backend->Char(c);
        m_backend->Key(c, false);
        owndrawn::Drain();
    }
    std::vector<std::u16string> BoxTexts() const
    {
        std::vector<std::u16string> texts;
        for (const auto& box : m_backend->MessageBoxes())
            texts.push_back(box.request.text);
        return texts;
    }

    HWND m_owner = nullptr;
    HFONT m_font = nullptr;
    CSettingCtrl m_list;
    SettingTable m_table;
};

TEST_F(SettingCtrlTest, LoadTableMakesARowAndEditorsPerShownSetting)
{
    ListViewControl& list = *m_list.List();
    ASSERT_EQ(list.GetColumnCount(), 7);
    // The four columns of width 0 are out of sight but hold text all the same; the last one is
    // read below.
    const std::pair<const char16_t*, int> columns[] = {{u"Item", 220},   {u"Value", 130}, {u"detail", 60}, {u"type", 0},
                                                       {u"defvalue", 0}, {u"id", 0},      {u"index", 0}};
    for (int c = 0; c < 7; ++c) {
        char16_t text[32] = {};
        LVCOLUMN column;
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = text;
        column.cchTextMax = 32;
        ASSERT_TRUE(list.GetColumn(c, &column));
        EXPECT_EQ(std::u16string(text), columns[c].first);
        EXPECT_EQ(column.cx, columns[c].second);
    }
    ASSERT_EQ(m_list.RowCount(), 10);
    EXPECT_EQ(list.GetItemText(kListRow, 0), u"mapped");
    EXPECT_EQ(list.GetItemText(kNumberRow, 0), u"number");
    EXPECT_EQ(list.GetRowHeight(), 22);
    // The hidden setting counts for the file positions; the date and time count a byte per part
    // and the text lies six beyond its count.
    const char16_t* indexes[] = {u"0", u"1", u"3", u"4", u"5", u"6", u"7", u"8", u"12", u"21"};
    // The date starts at 8 and has four parts, so the time is at 12; its three parts bring the
    // count to 15, and six more give the text's 21.
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(list.GetItemText(row, 6), indexes[row]) << row;

    const std::pair<int, const char16_t*> editors[] = {{401 + kCheckSetting, u"Button"},
                                                       {501 + kListSetting, u"ComboBox"},
                                                       {801 + kNumberSetting, u"Edit"},
                                                       {501 + kLevelSetting, u"ComboBox"},
                                                       {801 + kLevelSetting, u"Edit"},
                                                       {601 + kSettingDate, kDateTimePickerClass},
                                                       {701 + kSettingTime, kDateTimePickerClass},
                                                       {801 + kSettingAdditionalInfo, u"Edit"}};
    for (const auto& [id, className] : editors) {
        ASSERT_NE(Editor(id), nullptr) << id;
        EXPECT_EQ(GetClassName(Editor(id)), className) << id;
    }
    EXPECT_EQ(Editor(501 + kHiddenSetting), nullptr);
    EXPECT_EQ(Items(Editor(501 + kListSetting)), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    // SmallTable never sets the selection, so LoadTable must have marked the mode 0 defaults in
    // the caller's own table.
    for (const SettingEntry& entry : m_table)
        EXPECT_EQ(entry.selected, entry.defaultMode0);
    EXPECT_TRUE(list.GetItemState(0, LVIS_SELECTED | LVIS_FOCUSED) == (LVIS_SELECTED | LVIS_FOCUSED));
}

TEST_F(SettingCtrlTest, EditorsSitOverTheirCells)
{
    Rect cell;
    m_list.List()->GetSubItemRect(kListRow, 1, LVIR_BOUNDS, &cell);
    Rect editor;
    GetWindowRect(Editor(501 + kListSetting), &editor);
    // The window rectangle is in screen coordinates and the cell's in the list's, so one has to be
    // converted before they can be compared.
    MapWindowRect(nullptr, m_list.Handle(), &editor);
    EXPECT_EQ(editor.left, cell.left);
    EXPECT_EQ(editor.top, cell.top);
    EXPECT_EQ(editor.Width(), cell.Width());
    EXPECT_TRUE(Shown(Editor(501 + kListSetting)));
    // The level's G-value edit waits for the value-setting choice.
    EXPECT_FALSE(Shown(Editor(801 + kLevelSetting)));
}

TEST_F(SettingCtrlTest, RowsReadBackTheirDefaults)
{
    const SettingRowValue box = m_list.ReadRow(kCheckRow);
    EXPECT_EQ(box.kind, SettingKind::Check);
    // The stored value is 0 and the box is ticked: for a check setting 0 means on. The next test
    // loads a 1 and finds the box clear.
    EXPECT_TRUE(box.checked);
    EXPECT_EQ(m_list.ReadRow(kListRow).value, 1);
    EXPECT_EQ(m_list.ReadRow(kNumberRow).text, u"12");
    const SettingRowValue level = m_list.ReadRow(kLevelRow);
    // Index is the position in the file, with the hidden setting counted, and not the row, which
    // is 3 here.
    EXPECT_EQ(level.index, 4);
    EXPECT_EQ(level.value, 1);
    // The G value is given only while the value-setting choice is selected, although the entries
    // already carry 150.
    EXPECT_EQ(level.text, u"");
    // The stored 2012 has passed, so both pickers start without a tick and read back as cleared.
    EXPECT_TRUE(m_list.ReadRow(kDateRow).cleared);
    EXPECT_TRUE(m_list.ReadRow(kTimeRow).cleared);
    // There are ten rows, 0 to 9. A row just outside on either side, or far outside, reads as an
    // empty value and does not fail.
    for (int outside : {-1, 10, 99}) {
        const SettingRowValue none = m_list.ReadRow(outside);
        EXPECT_EQ(none.index, 0);
        EXPECT_EQ(none.id, 0);
        EXPECT_EQ(none.text, u"");
    }
}

TEST_F(SettingCtrlTest, ValuesFromAParsedTableAndTheirReset)
{
    // Moves the selection of two settings, the list to its third choice and the level to the value
    // setting. The other lists keep what LoadTable selected.
    for (SettingEntry& entry : m_table) {
        if (entry.kind == SettingKind::List || entry.kind == SettingKind::ListWithValue)
            entry.selected = entry.id == kListSetting ? entry.value == 2 : entry.selected;
        if (entry.id == kLevelSetting)
            entry.selected = entry.value == kValueSettingChoice;
    }
    m_table[0].value = 1;
    // Selected is true but the box still comes out clear, because the value decides for a check
    // setting.
    m_table[0].selected = true;
    // Entry 5 is the number setting, whose edit shows the value and not the choice text "12" it
    // was made with.
    m_table[5].value = 7;
    m_table.back().text = u"車両A";
    m_list.LoadValues(m_table);
    owndrawn::Drain();

    EXPECT_FALSE(m_list.ReadRow(kCheckRow).checked);
    EXPECT_EQ(m_list.ReadRow(kListRow).value, 2);
    EXPECT_EQ(m_list.ReadRow(kNumberRow).text, u"7");
    EXPECT_EQ(m_list.ReadRow(kTextRow).text, u"車両A");
    // The value-setting choice reads back as its own value, with the G value in hundredths.
    const SettingRowValue level = m_list.ReadRow(kLevelRow);
    EXPECT_EQ(level.value, kValueSettingChoice);
    EXPECT_EQ(level.text, u"150");
    EXPECT_EQ(GetWindowText(Editor(801 + kLevelSetting)), u"1.50");
    EXPECT_TRUE(Shown(Editor(801 + kLevelSetting)));

    // Goes back to the table's defaults, not to the values just loaded. The level leaves the value
    // setting, so its edit has to disappear again.
    m_list.ResetToDefaults();
    owndrawn::Drain();
    EXPECT_TRUE(m_list.ReadRow(kCheckRow).checked);
    EXPECT_EQ(m_list.ReadRow(kListRow).value, 1);
    EXPECT_EQ(m_list.ReadRow(kNumberRow).text, u"12");
    EXPECT_EQ(m_list.ReadRow(kLevelRow).value, 1);
    EXPECT_EQ(m_list.ReadRow(kTextRow).text, u"");
    EXPECT_FALSE(Shown(Editor(801 + kLevelSetting)));
}

TEST_F(SettingCtrlTest, ChoosingTheValueSettingShowsItsEdit)
{
    const HWND combo = Editor(501 + kLevelSetting);
    SetFocus(combo);
    // End jumps to the last choice, which is the value setting.
    m_backend->Key(VK_END, true);
    owndrawn::Drain();
    EXPECT_EQ(m_list.ReadRow(kLevelRow).value, kValueSettingChoice);
    EXPECT_TRUE(Shown(Editor(801 + kLevelSetting)));
    // The typed G value reads back in hundredths, rounded rather than cut: 1.15 is 115.
    SetWindowText(Editor(801 + kLevelSetting), u"1.15");
    // In floating point 1.15 * 100 comes out just below 115, so cutting off the fraction would
    // give 114.
    EXPECT_EQ(m_list.ReadRow(kLevelRow).text, u"115");
}

TEST_F(SettingCtrlTest, EnglishRecorderOffersItsSoundTypesAndGreysDriveAssist)
{
    const HWND language = Editor(501 + kSettingLanguage);
    const HWND sound = Editor(501 + kSettingSoundType);
    EXPECT_EQ(Items(sound), (std::vector<std::u16string>{u"音声", u"Beep音", u"Off"}));
    SetFocus(language);
    // Down moves the language from its first choice to English.
    m_backend->Key(VK_DOWN, true);
    owndrawn::Drain();
    EXPECT_EQ(Items(sound), (std::vector<std::u16string>{u"Beep音", u"Off"}));
    // The selected sound type is no longer offered, so the selection moves to value 1, the default
    // of mode 1.
    EXPECT_EQ(m_list.ReadRow(kSoundRow).value, 1);
    // Both editors of the level are greyed along with the switch, while the unrelated list stays
    // usable.
    for (int id : {kLevelSetting, kDriveAssistSwitch})
        EXPECT_FALSE(IsWindowEnabled(Editor(501 + id))) << id;
    EXPECT_FALSE(IsWindowEnabled(Editor(801 + kLevelSetting)));
    EXPECT_TRUE(IsWindowEnabled(Editor(501 + kListSetting)));

    // Back to Japanese: the sound type is kept by its text, the drive-assist lists come back.
    SetFocus(sound);
    // The sound type is moved to Off first, so the lists are rebuilt with a choice other than the
    // default.
    m_backend->Key(VK_DOWN, true);
    SetFocus(language);
    m_backend->Key(VK_UP, true);
    owndrawn::Drain();
    EXPECT_EQ(Items(sound), (std::vector<std::u16string>{u"音声", u"Beep音", u"Off"}));
    EXPECT_TRUE(IsWindowEnabled(Editor(501 + kDriveAssistSwitch)));
}

TEST_F(SettingCtrlTest, MidnightIsATimeAndTheBoxesGoTogether)
{
    auto* date = Control::Get<DateTimePicker>(Editor(601 + kSettingDate));
    auto* time = Control::Get<DateTimePicker>(Editor(701 + kSettingTime));
    ASSERT_TRUE(date && time);
    EXPECT_FALSE(date->HasValue());
    EXPECT_FALSE(time->HasValue());
    // The stored 2012 lies in the past: the pickers start now.
    EXPECT_GE(date->Value().wYear, 2024);

    SYSTEMTIME midnight = time->Value();
    midnight.wHour = 0;
    midnight.wMinute = 0;
    midnight.wSecond = 0;
    // The picker is given midnight and then unticked, so that ticking it with Space brings
    // midnight back. A zero hour must not be taken for no time.
    time->SetValue(midnight);
    time->SetNone();
    SetFocus(time->Handle());
    m_backend->Key(VK_SPACE, true);
    owndrawn::Drain();
    ASSERT_TRUE(time->HasValue());
    // Ticking the time ticks the date too, as the recorder's clock is set from both or from
    // neither.
    EXPECT_TRUE(date->HasValue());
    const SettingRowValue row = m_list.ReadRow(kTimeRow);
    EXPECT_FALSE(row.cleared);
    EXPECT_EQ(row.hour, 0);
    // The high byte is 7 for the years 1792 to 2047, so a zero can stand for a cleared date.
    EXPECT_NE(m_list.ReadRow(kDateRow).yearHigh, 0);

    SetFocus(date->Handle());
    // The same key on the ticked date clears it and takes the time with it.
    m_backend->Key(VK_SPACE, true);
    owndrawn::Drain();
    EXPECT_FALSE(date->HasValue());
    EXPECT_FALSE(time->HasValue());
    EXPECT_TRUE(m_list.ReadRow(kTimeRow).cleared);
    EXPECT_EQ(m_list.ReadRow(kDateRow).yearHigh, 0);
}

TEST_F(SettingCtrlTest, GValueEditCorrectsWhatIsTyped)
{
    const HWND edit = Editor(801 + kLevelSetting);
    SetWindowText(edit, u"1.5");
    Type(edit, 3, 3, u'2');
    // The new digit keeps the value within 0.50 to 2.00, so the text stays as typed and no box
    // appears.
    EXPECT_EQ(GetWindowText(edit), u"1.52");
    SetWindowText(edit, u"2.0");
    Type(edit, 3, 3, u'5');
    // 2.05 is over the limit, so the edit falls back to 2.00 and the first box is shown.
    EXPECT_EQ(GetWindowText(edit), u"2.00");
    SetWindowText(edit, u"");
    Type(edit, 0, 0, u'1');
    // Typing into an empty edit ends at the lower limit with the second box.
    EXPECT_EQ(GetWindowText(edit), u"0.50");
    SetWindowText(edit, u"1.50");
    Type(edit, 0, -1, u'2');
    // The character replaces the whole selection. A valid value is left as it was typed and is not
    // filled up to two decimals.
    EXPECT_EQ(GetWindowText(edit), u"2");
    EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"please input 2.00 or less.", u"please input 0.50 or more."}));
    for (const auto& box : m_backend->MessageBoxes())
        EXPECT_EQ(box.request.caption, u"Warning");
}

TEST_F(SettingCtrlTest, TextEditKeepsEightCharacters)
{
    const HWND edit = Editor(801 + kSettingAdditionalInfo);
    SetWindowText(edit, u"ABCDEFGH");
    Type(edit, 8, 8, u'I');
    // The ninth character is refused and the first eight stay, with a message.
    EXPECT_EQ(GetWindowText(edit), u"ABCDEFGH");
    EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"input string is too long."});
}

TEST_F(SettingCtrlTest, RowsScrolledUnderTheHeaderHideTheirEditors)
{
    const HWND box = Editor(401 + kCheckSetting);
    const HWND text = Editor(801 + kSettingAdditionalInfo);
    // At 150 pixels the list is too low for ten rows of 22, so the last row's editor must be
    // hidden while the first one still shows.
    MoveWindow(m_list.Handle(), 10, 10, 420, 150, true);
    m_list.PlaceAllControls();
    owndrawn::Drain();
    EXPECT_TRUE(Shown(box));
    EXPECT_FALSE(Shown(text));

    SendMessage(m_list.Handle(), WM_MOUSEWHEEL, static_cast<WPARAM>(-120) << 16, 0);
    // A wheel turn over the list must not scroll it; the scroll bar messages below do.
    EXPECT_EQ(m_list.List()->GetTopIndex(), 0);
    // Ten steps are more than the list can move, so it ends at its last position whatever the
    // number of rows in view.
    for (int i = 0; i < 10; ++i)
        SendMessage(m_list.Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    owndrawn::Drain();
    EXPECT_GT(m_list.List()->GetTopIndex(), 0);
    EXPECT_FALSE(Shown(box));
    EXPECT_TRUE(Shown(text));
    for (int i = 0; i < 10; ++i)
        SendMessage(m_list.Handle(), WM_VSCROLL, SB_LINEUP, 0);
    owndrawn::Drain();
    EXPECT_TRUE(Shown(box));
    EXPECT_TRUE(m_backend->WritePng(m_owner, owndrawn::PngPath("setting-list-small")));
}

TEST_F(SettingCtrlTest, ColumnTitlesFollowTheUiLanguage)
{
    m_list.SetStrings(LangStringsOf(1041));
    // Replaces the titles of the columns that LoadTable has already made.
    m_list.SetColumnTitles();
    EXPECT_NE(m_list.List()->GetColumnCount(), 0);
    char16_t text[32] = {};
    LVCOLUMN column;
    column.mask = LVCF_TEXT;
    // GetColumn copies the title into this buffer, up to the length given.
    column.pszText = text;
    column.cchTextMax = 32;
    m_list.List()->GetColumn(0, &column);
    EXPECT_NE(std::u16string(text), u"Item");
    EXPECT_FALSE(std::u16string(text).empty());
}

TEST(SettingInputFilterTest, GValuesFromHalfToTwo)
{
    const struct {
        std::u16string typed;
        std::u16string corrected;
        uint32_t message;
    } cases[] = {
        {u"2.5", u"2.00", 219}, {u"0.3", u"0.50", 218}, {u"", u"0.50", 218},     {u"12345", u"2.00", 220},
        {u"1a", u"2.00", 189},  {u"-1", u"2.00", 189},  {u"2.01", u"2.00", 219},
    };
    // Too high gives 2.00, too low or empty gives 0.50. Too many characters, or one that is not
    // allowed, also give 2.00 with messages of their own; the minus sign counts as such a
    // character, so -1 does not become 0.50.
    for (const auto& c : cases) {
        const auto correction = CheckGValueText(c.typed);
        ASSERT_TRUE(correction.has_value());
        EXPECT_EQ(correction->text, c.corrected);
        EXPECT_EQ(correction->message, c.message);
    }
    // Both limits belong to the range and short forms are accepted. The check does not insist on a
    // single decimal point, so 1..2 passes as well.
    for (const char16_t* accepted : {u"0.50", u"2.00", u"1.5", u"2", u"1..2"})
        EXPECT_FALSE(CheckGValueText(accepted).has_value()) << std::string(accepted, accepted + 1);
    EXPECT_FALSE(CheckInfoText(u"12345678").has_value());
    // Text of eight characters passes; a longer one is cut to its first eight.
    EXPECT_EQ(CheckInfoText(u"123456789")->text, u"12345678");
}

TEST(DateCollectorTest, StoredDateTimeUnlessUnsetPastOrInvalid)
{
    SYSTEMTIME now;
    // A fixed present keeps the cases independent of the real clock. The hour of 12 shows whether
    // a result was taken from here.
    now.wYear = 2026;
    now.wMonth = 6;
    now.wDay = 1;
    now.wHour = 12;
    const struct {
        // The bytes come in the order year high, year low, month, day, hour, minute, second.
        // 0x07EB is 2027 and 0x07DC is 2012.
        std::vector<uint8_t> parts;
        uint16_t year;
        uint16_t hour;
    } cases[] = {
        {{0x07, 0xEB, 1, 2, 0, 4, 5}, 2027, 0},    // later: kept, midnight included
        {{0x07, 0xDC, 1, 1, 0, 0, 0}, 2026, 12},   // 2012: earlier than now
        {{0x00, 0xEB, 1, 2, 3, 4, 5}, 2026, 12},   // no year stored
        {{0x07, 0xEB, 13, 2, 3, 4, 5}, 2026, 12},  // no such month
    };
    for (const auto& c : cases) {
        DateCollector collector;
        for (size_t i = 0; i < c.parts.size(); ++i) {
            // Feed answers true on the seventh byte only, and the collector is idle again at that
            // moment, ready for another date.
            EXPECT_EQ(collector.Feed(c.parts[i]), i + 1 == c.parts.size());
            EXPECT_EQ(collector.Idle(), i + 1 == c.parts.size());
        }
        // The stored date and time are taken whole or not at all: an unset year, a past date or
        // month 13 gives now in their place.
        const SYSTEMTIME chosen = collector.Chosen(now);
        EXPECT_EQ(chosen.wYear, c.year);
        EXPECT_EQ(chosen.wHour, c.hour);
    }
}

}  // namespace
