#include "OwnDrawnFixture.h"

#include "controls/ColorListCtrl/ColorListCtrl.h"

#include "platform/controls/StandardControls.h"
#include "platform/controls/listview/HeaderControl.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/SystemColors.h"
#include "platform/ui/Paint.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

constexpr int kListId = 1034;
constexpr uint32_t kTop = 0xACA0A0;
constexpr uint32_t kBottom = 0x646060;
constexpr uint32_t kWhite = 0xFFFFFF;

// The main window's group list: report view with check boxes and the three state pictures
// (normal, locked, repairable), five columns, text colour 0x80 and the graded header.
class ColorListTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RegisterStandardControls();
        m_owner = Make(nullptr, {0, 0, 520, 160}, WS_POPUP | WS_VISIBLE,
                       [this](HWND, uint32_t m, WPARAM, LPARAM l, LRESULT*) {
                           if (m == WM_NOTIFY) {
                               const auto* draw = reinterpret_cast<const NMCUSTOMDRAW*>(l);
                               if (draw->hdr.code == NM_CUSTOMDRAW)
                                   m_stages.push_back(draw->dwDrawStage);
                           }
                           return false;
                       });
        WindowCreate create;
        create.className = u"SysListView32";
        create.style = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
        create.rect = {10, 10, 510, 150};
        create.parent = m_owner;
        create.id = kListId;
        ASSERT_NE(CreateWindowEx(create), nullptr);
        ASSERT_TRUE(m_list.SubclassDlgItem(kListId, m_owner));
        m_font = MakeFontHandle(Font::CreatePointFont(90, u"Arial"));
        SendMessage(m_list.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
        m_images = ImageList::Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 1);
        AddImages();
        ListViewControl& list = *m_list.List();
        list.SetExtendedStyle(0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        list.SetImageList(m_images.get(), LVSIL_SMALL);
        list.SetTextColor(0x80);
        const std::pair<const char16_t*, int> columns[] = {
            {u"ID", 60}, {u"Resolution", 100}, {u"StartTime", 150}, {u"Length", 80}, {u"Estimate Size", 100}};
        for (int i = 0; i < 5; ++i)
            list.InsertColumn(i, columns[i].first, LVCFMT_LEFT, columns[i].second);
        m_list.SetHeaderGradient(kTop, kBottom);
        m_list.InitHeader();
        list.InsertItem(0, u"1", 0);
        list.SetItemText(0, 1, u"1280x720");
        list.SetItemText(0, 2, u"2024-05-01 08:15:00");
        list.SetItemText(0, 3, u"01:00");
        list.SetItemText(0, 4, u"98 MB");
        list.InsertItem(1, u"2", 1);
        list.SetItemText(1, 1, u"1920x1080");
        list.SetItemText(1, 2, u"2024-05-01 08:16:00");
        list.SetItemText(1, 3, u"01:00");
        list.SetItemText(1, 4, u"140 MB");
        list.SetCheck(0, true);
        owndrawn::Drain();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        DeleteFontHandle(m_font);
    }
    // A film frame, a padlock-ish square and a wrench-ish bar: small, distinct pictures.
    void AddImages()
    {
        owndrawn::Canvas strip(48, 16, 0xFF00FF);
        strip.dc.FillSolidRect({2, 3, 14, 13}, 0x505050);
        strip.dc.FillSolidRect({4, 5, 12, 11}, 0xC08040);
        strip.dc.FillSolidRect({19, 7, 29, 14}, 0x2090E0);
        strip.dc.FillSolidRect({21, 3, 27, 7}, 0x606060);
        strip.dc.FillSolidRect({35, 6, 45, 10}, 0x3050C0);
        m_images->AddMasked(*strip.dc.CurrentBitmap(), 0xFF00FF);
    }
    uint32_t HeaderPixel(int x, int y)
    {
        WindowDC dc(m_list.Header().Handle());
        return dc.Dc().GetPixel(x, y);
    }

    HWND m_owner = nullptr;
    CColorListCtrl m_list;
    HFONT m_font = nullptr;
    std::unique_ptr<ImageList> m_images;
    std::vector<uint32_t> m_stages;
};

TEST_F(ColorListTest, HeaderIsTwentyFivePixelsWithAGradedFace)
{
    Rect header;
    GetClientRect(m_list.Header().Handle(), &header);
    EXPECT_EQ(header.Height(), CColorHeaderCtrl::kDefaultHeight);
    Rect firstRow;
    ASSERT_TRUE(m_list.List()->GetItemRect(0, &firstRow, 0));
    EXPECT_EQ(firstRow.top, CColorHeaderCtrl::kDefaultHeight);
    // Light top and left edges, a dark right one, the face graded top to bottom.
    const uint32_t light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const uint32_t dark = GetSysColor(COLOR_3DDKSHADOW);
    EXPECT_EQ(HeaderPixel(30, 0), light);
    EXPECT_EQ(HeaderPixel(0, 12), light);
    EXPECT_EQ(HeaderPixel(59, 12), dark);
    // Row y is 25 - y of 25 pixels from the bottom colour towards the top one.
    EXPECT_EQ(HeaderPixel(56, 2), 0xA69A9Au);
    EXPECT_EQ(HeaderPixel(56, 22), 0x6C6767u);
    // The white text sits inside the first item, 5 pixels in.
    int white = 0;
    for (int y = 1; y < 24; ++y)
        for (int x = 5; x < 58; ++x)
            white += HeaderPixel(x, y) == kWhite;
    EXPECT_GT(white, 5);
    EXPECT_EQ(m_list.List()->GetOutlineColor(), 0u);
    EXPECT_TRUE(m_backend->WritePng(m_owner, owndrawn::PngPath("color-list")));
}

// Columns added later are not owner-drawn: the header draws them in its own look.
TEST_F(ColorListTest, LaterColumnIsDrawnByTheHeaderItself)
{
    m_list.List()->InsertColumn(5, u"Later", LVCFMT_LEFT, 60);
    owndrawn::Drain();
    Rect later;
    ASSERT_TRUE(Control::Get<HeaderControl>(m_list.Header().Handle())->GetItemRect(5, &later));
    EXPECT_EQ(HeaderPixel(later.left + 5, 3), DefaultTheme().headerFace);
    EXPECT_NE(HeaderPixel(30, 3), DefaultTheme().headerFace);
}

// The list answers its own custom draw so that it hears of each item; the items stay the
// list's own drawing (checked box, picture, text colour).
TEST_F(ColorListTest, CustomDrawAsksForEachItem)
{
    m_stages.clear();
    InvalidateRect(m_list.Handle(), nullptr, true);
    UpdateWindow(m_list.Handle());
    EXPECT_NE(std::count(m_stages.begin(), m_stages.end(), uint32_t{CDDS_ITEMPREPAINT}), 0);
    EXPECT_TRUE(m_list.List()->GetCheck(0));
    EXPECT_FALSE(m_list.List()->GetCheck(1));
}

TEST_F(ColorListTest, KeepsTheFourItemColours)
{
    m_list.SetColor1(0);
    m_list.SetColor2(0xCCFFFF);
    m_list.SetColor3(0);
    m_list.SetColor4(0xCCCCFF);
    EXPECT_EQ(m_list.GetColor(1), 0xCCFFFFu);
    EXPECT_EQ(m_list.GetColor(3), 0xCCCCFFu);
    EXPECT_EQ(m_list.GetColor(5), 0x0000FFu);
}

// The objects may go before or after their windows.
TEST_F(ColorListTest, WindowOutlivesOrPrecedesTheObject)
{
    const HWND handle = m_list.Handle();
    {
        CColorListCtrl second;
        EXPECT_FALSE(second.SubclassWindow(m_owner));
    }
    DestroyWindow(handle);
    EXPECT_EQ(m_list.Handle(), nullptr);
    EXPECT_EQ(m_list.Header().Handle(), nullptr);
}

}  // namespace
