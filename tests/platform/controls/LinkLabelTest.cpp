/*
 * Checks link labels in three layers, each using the one before. Marked-up text is parsed into
 * runs and link targets, the runs are laid out as placed pieces, and the finished control answers
 * mouse, keyboard and messages. The first two layers are tested without a window, using a made-up
 * fixed character width so that positions can be worked out by hand. The control tests collect the
 * records that the parent receives by WM_NOTIFY and compare them with the link that was clicked or
 * focused.
 */
#include "ButtonFixtures.h"

#include "platform/controls/LinkLabel.h"
#include "platform/controls/LinkLabelLayout.h"
#include "platform/controls/LinkLabelText.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"

#include <algorithm>

using namespace platform;
using controltest::ControlTest;
using controltest::Drain;

namespace {

// Expected results as plain pairs, so that whole lists can be compared at once. The number in a
// run is an index into links, or -1 for text outside a link.
struct ParseCase {
    std::u16string input;
    std::vector<std::pair<std::u16string, int>> runs;              // text, link
    std::vector<std::pair<std::u16string, std::u16string>> links;  // id, url
};

TEST(LinkLabelTextTest, SplitsPlainTextAndLinksAndKeepsBadTagsAsText)
{
    // Tag and attribute names may be in either case and values in either kind of quote. A link
    // lacking id or href still counts, with that string left empty. Text around a rejected tag
    // stays in one run with it, as in "<abbr>t</abbr> ".
    const ParseCase cases[] = {
        {u"plain only", {{u"plain only", -1}}, {}},
        {u"See <a href=\"https://x.org/a?b=1\">the page</a> now",
         {{u"See ", -1}, {u"the page", 0}, {u" now", -1}},
         {{u"", u"https://x.org/a?b=1"}}},
        {u"<A ID='first' HREF='u1'>one</A>, <a id=\"second\">two</a>",
         {{u"one", 0}, {u", ", -1}, {u"two", 1}},
         {{u"first", u"u1"}, {u"second", u""}}},
        {u"<a>SysLink1</a>", {{u"SysLink1", 0}}, {{u"", u""}}},
        // Not closed, not well formed, or not an a tag: all stays as written.
        {u"x <a href=\"u\">open", {{u"x <a href=\"u\">open", -1}}, {}},
        {u"<a href=u>bare</a>", {{u"<a href=u>bare</a>", -1}}, {}},
        {u"<abbr>t</abbr> <a href=\"v\">ok</a>", {{u"<abbr>t</abbr> ", -1}, {u"ok", 0}}, {{u"", u"v"}}},
        {u"a < b <a", {{u"a < b <a", -1}}, {}},
    };
    for (const ParseCase& c : cases) {
        const LinkText parsed = ParseLinkText(c.input);
        std::vector<std::pair<std::u16string, int>> runs;
        for (const LinkRun& run : parsed.runs)
            runs.emplace_back(run.text, run.link);
        std::vector<std::pair<std::u16string, std::u16string>> links;
        for (const LinkTarget& link : parsed.links)
            links.emplace_back(link.id, link.url);
        // The message copies each 16-bit character into a char, which is enough because the inputs
        // are ASCII.
        EXPECT_EQ(runs, c.runs) << std::string(c.input.begin(), c.input.end());
        EXPECT_EQ(links, c.links) << std::string(c.input.begin(), c.input.end());
    }
}

// Every character 6 pixels wide, lines 10 high.
constexpr int kCharWidth = 6;
constexpr int kLine = 10;
// Takes the place of real font measuring in the layout, so the expected positions do not depend on
// installed fonts: "long guide" is 10 * 6 = 60 pixels.
int FixedWidth(std::u16string_view text)
{
    return static_cast<int>(text.size()) * kCharWidth;
}

TEST(LinkLabelLayoutTest, WrapsAtSpacesAndLineFeedsAndHitsOnlyLinkInk)
{
    // "Read the <long guide> or\nthe <faq>." in a 60 pixel (10 character) wide area: the link
    // just fits its line, the space after it stays there and "or" wraps.
    const LinkText text = ParseLinkText(u"Read the <a href=\"g\">long guide</a> or\nthe <a href=\"f\">faq</a>.");
    const std::vector<LinkPiece> pieces = LayoutLinkText(text, 60, kLine, FixedWidth);
    std::vector<std::pair<std::u16string, int>> lines;
    for (const LinkPiece& piece : pieces)
        lines.emplace_back(piece.text, piece.rect.top / kLine);
    const std::vector<std::pair<std::u16string, int>> expected = {
        {u"Read the ", 0}, {u"long guide", 1}, {u" ", 1}, {u"or", 2}, {u"the ", 3}, {u"faq", 3}, {u".", 3}};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(LaidOutHeight(pieces), 4 * kLine);

    // "long guide" covers 0..60 of line 1; the space after it is not part of the link.
    const struct {
        Point point;
        int link;
    } hits[] = {{{1, 11}, 0},
                {{59, 19}, 0},
                {{61, 11}, -1},
                {{3, 25}, -1},
                {{3, 5}, -1},
                {{4 * kCharWidth + 1, 35}, 1},
                {{7 * kCharWidth + 1, 35}, -1},
                {{3, 45}, -1}};
    for (const auto& hit : hits)
        EXPECT_EQ(LinkAt(pieces, hit.point), hit.link) << hit.point.x << "," << hit.point.y;
}

TEST(LinkLabelLayoutTest, AWordWiderThanTheAreaKeepsALineOfItsOwn)
{
    const LinkText text = ParseLinkText(u"ab <a href=\"u\">verylongword</a> cd");
    const std::vector<LinkPiece> pieces = LayoutLinkText(text, 30, kLine, FixedWidth);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].rect, (Rect{0, kLine, 12 * kCharWidth, 2 * kLine}));
    EXPECT_EQ(pieces[2].rect.top, 2 * kLine);
}

// Puts a link label under a parent that records notifications; tests read m_clicks to see what was
// sent and in which order.
class LinkLabelTest : public ControlTest {
protected:
    static constexpr int kId = 1177;

    HWND MakeLinkParent()
    {
        return MakeParent({0, 0, 400, 200}, [this](HWND, uint32_t m, WPARAM, LPARAM l, LRESULT*) {
            // The record is copied because the pointer belongs to the sender and is good only
            // during the message. Each WM_NOTIFY is read as an NMLINK, so a child that notifies
            // with another structure must not be placed under this parent.
            if (m == WM_NOTIFY)
                m_clicks.push_back(*reinterpret_cast<const NMLINK*>(l));
            return false;
        });
    }
    HWND MakeLink(HWND parent, const std::u16string& text, Rect rect = {10, 10, 390, 60})
    {
        return MakeControl(parent, kLinkLabelClass, WS_TABSTOP, rect, kId, text);
    }
    // The screen point of a link's first piece's centre.
    static Point LinkPoint(HWND link, int index)
    {
        // Asks the control itself by LM_HITTEST, so no font widths are assumed. The scan goes
        // column by column over 380 by 50 pixels, the size of MakeLink's default rectangle. The
        // first hit is therefore the top of the link's leftmost column, and the returned point
        // lies 2 pixels right of it and 4 below.
        for (int x = 0; x < 380; ++x)
            for (int y = 0; y < 50; ++y) {
                LHITTESTINFO info;
                info.pt = {x, y};
                if (SendMessage(link, LM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)) && info.item.iLink == index) {
                    Point screen{x + 2, y + 4};
                    ClientToScreen(link, &screen);
                    return screen;
                }
            }
        // The empty point returned after this would make later clicks go astray, so the failure is
        // recorded here, where the cause is known.
        ADD_FAILURE() << "no link " << index;
        return {};
    }
    static std::u16string Url(const NMLINK& link) { return link.item.szUrl; }

    // Grows with each WM_NOTIFY in order of arrival, whatever its code; a test that cares about
    // the code checks it itself.
    std::vector<NMLINK> m_clicks;
};

TEST_F(LinkLabelTest, AClickOnALinkSendsItsRecordAndShowsTheHand)
{
    HWND parent = MakeLinkParent();
    HWND link = MakeLink(parent, u"Updates: <a href=\"https://ondra.example/get\" id=\"get\">download</a> or "
                                 u"<a href=\"https://ondra.example/notes\">read the notes</a>.");
    Drain();
    // Input given to the backend takes effect when the queue is drained, so the checks come after
    // the Drain that follows.
    m_backend->Click(LinkPoint(link, 1), VK_LBUTTON);
    Drain();
    ASSERT_EQ(m_clicks.size(), 1u);
    const NMLINK& click = m_clicks[0];
    EXPECT_EQ(click.hdr.code, NM_CLICK);
    EXPECT_EQ(click.hdr.hwndFrom, link);
    EXPECT_EQ(click.hdr.idFrom, static_cast<uintptr_t>(kId));
    EXPECT_EQ(click.item.iLink, 1);
    EXPECT_EQ(Url(click), u"https://ondra.example/notes");
    // The second link was written without an id, so its record must carry an empty string and not
    // the first link's "get".
    EXPECT_EQ(std::u16string(click.item.szID), u"");
    EXPECT_EQ(GetFocus(), link);
    EXPECT_EQ(CursorIdOf(GetCursor()), IDC_HAND);

    // Plain text neither clicks nor shows the hand; a press that leaves the link is no click.
    Point plain{12, 14};
    m_backend->Click(plain, VK_LBUTTON);
    m_backend->MouseButton(VK_LBUTTON, false);
    // Press on the first link, release over plain text: the count of records has to stay at 1. The
    // mouse ends on plain text, so the hand cursor must be gone as well.
    m_backend->MoveMouse(LinkPoint(link, 0));
    m_backend->MouseButton(VK_LBUTTON, true);
    m_backend->MoveMouse(plain);
    m_backend->MouseButton(VK_LBUTTON, false);
    Drain();
    EXPECT_EQ(m_clicks.size(), 1u);
    EXPECT_NE(CursorIdOf(GetCursor()), IDC_HAND);
}

TEST_F(LinkLabelTest, TabStepsThroughTheLinksAndEnterOrSpaceClicksTheFocusedOne)
{
    HWND parent = MakeLinkParent();
    HWND link = MakeLink(parent, u"<a id=\"a\" href=\"u0\">zero</a> <a id=\"b\" href=\"u1\">one</a> tail");
    Drain();
    SetFocus(link);
    EXPECT_EQ(Control::Get<LinkLabel>(link)->FocusedLink(), 0);
    // The dialog code query carries the key message, so the control can decide for each key and
    // state whether it wants it.
    MSG tab{link, WM_KEYDOWN, VK_TAB, 0};
    // While there is a further link the control asks for Tab itself; otherwise the dialog would
    // move the focus away and the second link could not be reached by keyboard.
    EXPECT_EQ(SendMessage(link, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) & DLGC_WANTTAB,
              static_cast<LRESULT>(DLGC_WANTTAB));
    SendMessage(link, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(Control::Get<LinkLabel>(link)->FocusedLink(), 1);
    // On the last link Tab belongs to the dialog again.
    EXPECT_EQ(SendMessage(link, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) & DLGC_WANTTAB, 0);

    MSG enter{link, WM_KEYDOWN, VK_RETURN, 0};
    // Enter is claimed too, because in a dialog it would otherwise go to the default button.
    EXPECT_NE(SendMessage(link, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS, 0);
    SendMessage(link, WM_KEYDOWN, VK_RETURN, 0);
    // WM_KEYDOWN does not say whether Shift is down, so Shift is pressed through the backend and
    // drained before the Tab message is sent. The step then goes back from link 1 to link 0.
    m_backend->Key(VK_SHIFT, true);
    Drain();
    SendMessage(link, WM_KEYDOWN, VK_TAB, 0);
    m_backend->Key(VK_SHIFT, false);
    Drain();
    SendMessage(link, WM_KEYDOWN, VK_SPACE, 0);
    // One record from Enter on link 1 and one from Space on link 0, in that order.
    ASSERT_EQ(m_clicks.size(), 2u);
    EXPECT_EQ(m_clicks[0].item.iLink, 1);
    EXPECT_EQ(std::u16string(m_clicks[0].item.szID), u"b");
    EXPECT_EQ(m_clicks[1].item.iLink, 0);
    EXPECT_EQ(Url(m_clicks[1]), u"u0");
    EXPECT_NE(m_clicks[1].item.state & LIS_FOCUSED, 0u);
}

TEST_F(LinkLabelTest, OverlongIdsAndUrlsAreCutToTheRecordAndEnded)
{
    HWND parent = MakeLinkParent();
    const std::u16string id(100, u'i');
    const std::u16string url(5000, u'u');
    HWND link = MakeLink(parent, u"<a id=\"" + id + u"\" href=\"" + url + u"\">long</a>");
    LITEM item;
    item.iLink = 0;
    // The mask names the fields to be filled in; iLink picks the link.
    item.mask = LIF_ITEMID | LIF_URL;
    ASSERT_TRUE(SendMessage(link, LM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    // MAX_LINKID_TEXT includes the ending zero, so one character fewer fits. L_MAX_URL_LENGTH does
    // not include it, so that many characters of the address are kept.
    EXPECT_EQ(std::u16string(item.szID), id.substr(0, MAX_LINKID_TEXT - 1));
    EXPECT_EQ(std::u16string(item.szUrl), url.substr(0, L_MAX_URL_LENGTH));
    // The label has a single link, so index 1 is past the end and the message must report failure.
    item.iLink = 1;
    EXPECT_FALSE(SendMessage(link, LM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
}

TEST_F(LinkLabelTest, LinksAreAccentColouredAndTheFocusedOneIsMarked)
{
    HWND parent = MakeLinkParent();
    HWND link = MakeLink(parent, u"Plain text, then <a href=\"u\">a link</a>, then <a href=\"v\">another</a>.",
                         {10, 10, 330, 40});
    SetFocus(link);
    const PixelBuffer pixels = Snapshot(link);
    EXPECT_TRUE(m_backend->WritePng(parent, PicturePath("link_label.png")));
    const Theme& theme = DefaultTheme();
    int accent = 0, black = 0, focusDots = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const uint32_t pixel = pixels.At(x, y) & 0xFFFFFF;
            // The tolerance of 40 accepts smoothed edges of letters as accent pixels. Each
            // comparison adds 0 or 1 to its count.
            accent += controltest::Near(pixel, theme.accent, 40);
            black += pixel == 0x000000;
        }
    // The focus rectangle's dots run along the first link's piece.
    const Point first = LinkPoint(link, 0);
    Point client = first;
    // LinkPoint answers in screen coordinates, while the snapshot is indexed by client position.
    ScreenToClient(link, &client);
    // LinkPoint is 4 pixels below the piece's top, where the dotted line runs.
    for (int x = client.x; x < client.x + 2; ++x)
        focusDots += controltest::Near(pixels.At(x, client.y - 4) & 0xFFFFFF, 0x000000, 40);
    // Low limits, since the number of coloured pixels depends on the font; they only have to show
    // that both colours are present.
    EXPECT_GT(accent, 10);
    EXPECT_GT(black, 5);
    EXPECT_GE(focusDots, 1);

    // A disabled label must not look clickable, so no pixel near the accent colour may remain, and
    // the tolerance is the same as above.
    EnableWindow(link, false);
    const PixelBuffer disabled = Snapshot(link);
    int accentLeft = 0;
    for (int y = 0; y < disabled.height; ++y)
        for (int x = 0; x < disabled.width; ++x)
            accentLeft += controltest::Near(disabled.At(x, y) & 0xFFFFFF, theme.accent, 40);
    EXPECT_EQ(accentLeft, 0);
}

}  // namespace
