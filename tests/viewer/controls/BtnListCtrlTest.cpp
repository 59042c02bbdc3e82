/*
 * Drives CBtnListCtrl, which takes over a report list and puts a check box in each row and a value
 * edit in all but the last, through a headless window system. Each test calls MakeList first,
 * since m_list is empty until then. Input goes in as window messages or clicks, and results are
 * read back from the child windows, from m_checked, which the list's callback fills, and from the
 * message boxes the backend recorded.
 */
#include "OwnDrawnFixture.h"

#include "controls/BtnListCtrl/BtnListCtrl.h"
#include "controls/ControlStringIds.h"
#include "HostStrings.h"
#include "app/LangStrings.h"
#include "app/ViewerApp.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/listview/ListViewRecords.h"
#include "platform/ui/Messages.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowStyles.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform;

namespace {

constexpr int kListId = 1155;
const std::vector<std::u16string> kColumns{u"Select", u"Kind", u"Threshold(G)"};
const std::vector<std::u16string> kSixRows{u"(X)Steering", u"(Y)Acceleration", u"(Y)Brake",
                                           u"(Z)Upforce",  u"(Z)Downforce",    u"User Lock Point"};

// A report list on a dialog-like owner, taken over by the button list with the ToolBox's rows:
// row 5 has no value edit.
class BtnListTest : public uitest::HeadlessTest {
protected:
    // The window classes and string tables have to be registered before MakeList creates a list
    // and fills it. The language is fixed to English because the tests compare with English texts.
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RegisterHostStringTables();
        RegisterStandardControls();
        TheApp().m_wLangID = kEnglishLanguage;
        m_font = MakeFontHandle(Font::CreatePointFont(90, u"Arial"));
        m_owner = Make(nullptr, {0, 0, 400, 240}, WS_POPUP | WS_VISIBLE);
    }
    // The list object goes first, as its callback holds a pointer to this fixture. The font was
    // handed to the list's window, so it is deleted only after the base class has torn down.
    void TearDown() override
    {
        m_list.reset();
        HeadlessTest::TearDown();
        DeleteFontHandle(m_font);
    }
    // The list `height` pixels tall with `rows`; the checks the callback saw go to m_checked.
    void MakeList(int height, const std::vector<std::u16string>& rows)
    {
        WindowCreate create;
        create.className = ListViewControl::kClassName;
        create.style = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT;
        create.rect = {10, 10, 390, 10 + height};
        create.parent = m_owner;
        create.id = kListId;
        const HWND list = CreateWindowEx(create);
        ASSERT_NE(list, nullptr);
        SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
        m_list = std::make_unique<CBtnListCtrl>();
        // The window is found by its id under m_owner, so only one child with kListId should exist
        // at a time.
        ASSERT_TRUE(m_list->SubclassDlgItem(kListId, m_owner));
        // The last row is the one without an edit, whatever the count: row 5 of six, row 2 of
        // three.
        const int lastRow = static_cast<int>(rows.size()) - 1;
        ASSERT_EQ(m_list->InitList(
                      kColumns, rows, [lastRow](int32_t row) { return row == lastRow; },
                      [this](int32_t row, std::u16string text) { m_checked.emplace_back(row, std::move(text)); },
                      m_font),
                  0);
        owndrawn::Drain();
    }
    // Types one character into a row's edit, its text and selection set first; the message box
    // text it raised, if any.
    std::optional<std::u16string> Type(int row, const std::u16string& before, bool selectAll, char16_t typed)
    {
        const HWND edit = m_list->RowEdit(row);
        // The text is set before the selection, whose end is counted in this text. For "1.50" the
        // selection is 0 to 4, or 4 to 4, a bare caret at the end.
        m_list->SetRowValue(row, before);
        const int end = static_cast<int>(before.size());
        Control::Get<Edit>(edit)->SetSelection(selectAll ? 0 : end, end);
        // The backend keeps every box raised so far, so a new one shows only as a growth of this
        // count.
        const size_t shown = m_backend->MessageBoxes().size();
        SendMessage(edit, WM_CHAR, typed, 0);
        const auto boxes = m_backend->MessageBoxes();
        if (boxes.size() == shown)
            return std::nullopt;
        EXPECT_EQ(boxes.back().request.caption, u"Warning");
        EXPECT_EQ(boxes.back().request.owner, edit);
        return boxes.back().request.text;
    }
    void Scroll(unsigned code)
    {
        // Calls the list's own handler directly; the drain lets queued work finish before a test
        // looks at the children.
        SendMessage(m_list->Handle(), WM_VSCROLL, code, 0);
        owndrawn::Drain();
    }
    // IsWindowVisible also asks the parents, so this holds only while the list and its owner are
    // visible, as both are created here.
    bool Shown(HWND child) const { return IsWindowVisible(child); }

    HFONT m_font = nullptr;
    HWND m_owner = nullptr;
    std::unique_ptr<CBtnListCtrl> m_list;
    std::vector<std::pair<int, std::u16string>> m_checked;
};

TEST_F(BtnListTest, SixRowsGetBoxesAndFiveEditsWithTheirIdsValuesAndTwentyPixelRows)
{
    MakeList(200, kSixRows);
    ListViewControl& list = *m_list->List();
    EXPECT_EQ(list.GetRowHeight(), CBtnListCtrl::kRowHeight);
    EXPECT_EQ(list.GetColumnWidth(0), 50);
    EXPECT_EQ(list.GetColumnWidth(1), 200);
    EXPECT_EQ(list.GetColumnWidth(2), 80);
    EXPECT_FALSE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        // Box ids start at 301 and the edits follow the last box: six rows give boxes 301 to 306
        // and edits 307 to 311.
        EXPECT_EQ(GetDlgCtrlID(m_list->RowBox(row)), 301 + row);
        EXPECT_EQ(list.GetItemText(row, 1), kSixRows[static_cast<size_t>(row)]);
        EXPECT_EQ(GetParent(m_list->RowBox(row)), m_list->Handle());
    }
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(GetDlgCtrlID(m_list->RowEdit(row)), 307 + row);
    EXPECT_EQ(m_list->RowEdit(5), nullptr);

    m_list->SetRowValue(2, u"0.60");
    // Row 5 has no edit, so the value set here is dropped without an error and reads back empty,
    // just like a row past the end.
    m_list->SetRowValue(5, u"1.00");
    EXPECT_EQ(m_list->GetRowValue(2), u"0.60");
    EXPECT_EQ(m_list->GetRowValue(5), u"") << "the lock point has no value";
    EXPECT_EQ(m_list->GetRowValue(6), u"") << "no such row";
    m_list->SetRowCheck(3, BST_CHECKED);
    EXPECT_EQ(m_list->GetRowCheck(3), BST_CHECKED);
    EXPECT_EQ(m_list->GetRowCheck(4), BST_UNCHECKED);
    EXPECT_EQ(m_list->GetRowCheck(9), 0);
    m_list->EnableRowEdits(false);
    EXPECT_FALSE(IsWindowEnabled(m_list->RowEdit(0)));
    m_list->EnableRowEdits(true);
    EXPECT_TRUE(IsWindowEnabled(m_list->RowEdit(4)));
}

TEST_F(BtnListTest, TheTextsFollowTheUiLanguage)
{
    MakeList(200, kSixRows);
    m_list->SetRowLabel(0, u"x");
    m_list->SetColumnTitle(2, u"y");
    m_list->ReloadTexts();
    ListViewControl& list = *m_list->List();
    EXPECT_EQ(list.GetItemText(0, 1), u"(X)Steering");
    EXPECT_EQ(list.GetItemText(5, 1), u"User Lock Point");
    // GetColumn writes into this buffer of 32 units. The string keeps its length of 32, so the
    // comparison goes through c_str() to stop at the terminator.
    std::u16string title(32, u'\0');
    LVCOLUMN column;
    column.mask = LVCF_TEXT;
    column.pszText = title.data();
    column.cchTextMax = static_cast<int>(title.size());
    ASSERT_TRUE(list.GetColumn(2, &column));
    EXPECT_EQ(std::u16string(title.c_str()), u"Threshold(G)");
}

// Only a box that becomes checked reports, with its row's value; the lock point's box has no
// value to report. With fewer than six rows the edits' ids lie where a sixth box's would: their
// commands are not box clicks.
TEST_F(BtnListTest, ACheckedBoxReportsItsRowsValueAndEditCommandsAreNoBoxClicks)
{
    for (const auto& rows : {kSixRows, std::vector<std::u16string>{u"a", u"b", u"c"}}) {
        SCOPED_TRACE(rows.size());
        m_checked.clear();
        MakeList(200, rows);
        m_list->SetRowValue(1, u"1.25");
        // Three clicks, one report: the first checks row 1 and reports "1.25", the second unchecks
        // it silently, and the third checks the last row, which has no value.
        Control::Get<Button>(m_list->RowBox(1))->Click();
        Control::Get<Button>(m_list->RowBox(1))->Click();
        Control::Get<Button>(m_list->RowBox(static_cast<int>(rows.size()) - 1))->Click();
        ASSERT_EQ(m_checked.size(), 1u);
        EXPECT_EQ(m_checked[0], std::make_pair(1, std::u16string(u"1.25")));
        EXPECT_EQ(m_list->GetRowCheck(1), BST_UNCHECKED);

        m_checked.clear();
        const HWND edit = m_list->RowEdit(0);
        // The message carries the edit's id and handle, as a command from the edit itself would;
        // with neither code may it count as a click on a box.
        for (unsigned code : {0u, 0x300u})
            SendMessage(m_list->Handle(), WM_COMMAND, MakeCommandWParam(GetDlgCtrlID(edit), code),
                        reinterpret_cast<LPARAM>(edit));
        EXPECT_TRUE(m_checked.empty());
        // The next round creates another list with the same id under the same owner, and the
        // lookup by id must not find this one.
        DestroyWindow(m_list->Handle());
    }
}

TEST_F(BtnListTest, TypingTakesDigitsAndPointsUpToFourCharactersUnlessTheTextIsSelected)
{
    MakeList(200, kSixRows);
    struct Case {
        const char16_t* before;
        bool selectAll;
        char16_t typed;
        const char16_t* after;  // null: the edit's own handling decides
        uint32_t message;       // 0: none
    };
    // The limit counts what would remain: "1.50" refuses a fifth character, but fully selected it
    // is replaced by "7". The existing text is judged too: "1a" refuses even the digit 1.
    // Character 8 passes at full length without a message.
    const Case cases[] = {
        {u"", false, u'2', u"2", 0},
        {u"1", false, u'.', u"1.", 0},
        {u"1.", false, u'.', u"1..", 0},
        {u"1.50", false, u'5', u"1.50", kTextInputTooLong},
        {u"1.50", true, u'7', u"7", 0},
        {u"1", false, u'a', u"1", kTextInvalidInput},
        {u"1", false, u'-', u"1", kTextInvalidInput},
        {u"1a", false, u'1', u"1a", kTextInvalidInput},
        {u"1.50", false, 8, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "typed " << static_cast<int>(c.typed));
        const std::optional<std::u16string> shown = Type(0, c.before, c.selectAll, c.typed);
        // A null text leaves the edit's content unchecked; the message is still compared below.
        if (c.after) {
            EXPECT_EQ(m_list->GetRowValue(0), c.after);
        }
        if (c.message == 0)
            EXPECT_FALSE(shown.has_value());
        else
            EXPECT_EQ(shown, TheApp().LoadLangString(c.message));
    }
}

// A list three rows tall: scrolled down, the first rows pass under the header and their
// children hide; scrolled back they show again. The wheel moves nothing.
TEST_F(BtnListTest, ChildrenFollowTheirRowsAndHideUnderTheHeader)
{
    // Four row heights, one of them for the header, plus 6 pixels, so that six rows cannot all fit
    // and the list has to scroll.
    MakeList(4 * CBtnListCtrl::kRowHeight + 6, kSixRows);
    ListViewControl& list = *m_list->List();
    // Nothing has scrolled yet, so the children's placement is asked for directly.
    m_list->RepositionControls();
    EXPECT_TRUE(Shown(m_list->RowBox(0)));
    EXPECT_TRUE(Shown(m_list->RowEdit(0)));
    EXPECT_FALSE(Shown(m_list->RowBox(5))) << "below the list's bottom";

    Scroll(SB_BOTTOM);
    // Without a real scroll the checks that follow would say nothing about rows passing under the
    // header.
    ASSERT_GT(list.GetTopIndex(), 0);
    EXPECT_FALSE(Shown(m_list->RowBox(0)));
    EXPECT_FALSE(Shown(m_list->RowEdit(0)));
    EXPECT_TRUE(Shown(m_list->RowBox(5)));
    Rect cell;
    Rect edit;
    // Row 4 is the last one with an edit. Its cell is in the list's client coordinates and the
    // edit's rectangle in screen coordinates, so the corner is converted before the two are
    // compared.
    list.GetSubItemRect(4, 2, LVIR_BOUNDS, &cell);
    GetWindowRect(m_list->RowEdit(4), &edit);
    Point corner{edit.left, edit.top};
    ScreenToClient(m_list->Handle(), &corner);
    EXPECT_EQ(corner.y, cell.top) << "the edit moved with its row";
    EXPECT_EQ(corner.x, cell.left);

    const int top = list.GetTopIndex();
    // A positive delta turns the wheel upwards. The list stands at its bottom and has room to move
    // that way, so an unchanged top index shows that the wheel was ignored.
    EXPECT_EQ(SendMessage(m_list->Handle(), WM_MOUSEWHEEL, MakeCommandWParam(0, 120), 0), 0);
    EXPECT_EQ(list.GetTopIndex(), top);

    Scroll(SB_TOP);
    EXPECT_TRUE(Shown(m_list->RowBox(0)));
    EXPECT_TRUE(Shown(m_list->RowEdit(0)));
}

TEST_F(BtnListTest, TheBoxCellsAreWhiteAndThePictureShowsTheTable)
{
    MakeList(150, kSixRows);
    for (int row = 0; row < 5; ++row)
        m_list->SetRowValue(row, u"0.60");
    m_list->SetRowCheck(0, BST_CHECKED);
    m_list->SetRowCheck(2, BST_CHECKED);
    owndrawn::Canvas canvas(10, 10, 0);
    // The list answers its children's colour request with a brush and sets the background colour
    // in the given context; the small canvas only supplies that context. Brushes are compared by
    // handle, so this relies on SolidBrushHandle giving the same handle for the same colour.
    const LRESULT boxBrush = SendMessage(m_list->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&canvas.dc),
                                         reinterpret_cast<LPARAM>(m_list->RowBox(1)));
    EXPECT_EQ(boxBrush, reinterpret_cast<LRESULT>(SolidBrushHandle(0xFFFFFF)));
    EXPECT_EQ(canvas.dc.GetBkColor(), 0xFFFFFFu);
    // The same message for an edit must get another brush: the white answer is tied to the boxes,
    // not to the message.
    const LRESULT editBrush = SendMessage(m_list->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&canvas.dc),
                                          reinterpret_cast<LPARAM>(m_list->RowEdit(1)));
    EXPECT_NE(editBrush, boxBrush);

    // The children are separate windows, so the redraw has to include them, and it has to happen
    // now for the picture and the pixel below to show the values just set.
    RedrawWindow(m_owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    owndrawn::Drain();
    ASSERT_TRUE(m_backend->WritePng(m_owner, owndrawn::PngPath("btnlist-thresholds")));
    Rect box;
    GetClientRect(m_list->RowBox(1), &box);
    WindowDC dc(m_list->RowBox(1));
    // Row 1 was left unchecked, and the point lies 2 pixels from the right edge at half height,
    // where the cell's background is expected.
    EXPECT_EQ(dc.Dc().GetPixel(box.Width() - 2, box.Height() / 2), 0xFFFFFFu) << "the box cell is white";
}

}  // namespace
