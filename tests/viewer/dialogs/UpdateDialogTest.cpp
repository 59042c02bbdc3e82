/*
 * Checks the update notice dialog on a headless screen: its text and links, its two layouts, its
 * fonts, the opening of a link and the result of its buttons. Each test builds an UpdateDialog on
 * the fixture's m_app, calls SetText before Show, and then reads the live windows back. The second
 * argument of SetText picks the layout: 0 leaves the notice in its template place, 1 centres the
 * window. The link test puts its own xdg-open script in front of PATH and waits for the file that
 * script writes.
 */
#include "ViewerDialogFixture.h"

#include "dialogs/UpdateDialog.h"

#include "platform/controls/LinkLabel.h"
#include "platform/ui/Compose.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFont.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

using namespace platform;
using viewerdialogs::ViewerDialogTest;

namespace {

// Two links with different addresses, so a test can tell which one was opened and that its query
// string arrives whole.
constexpr char16_t kNotice[] = u"A new version is out: see <a href=\"https://ondra.example/notes\">the notes</a> or "
                               u"<a href=\"https://ondra.example/download?v=2\">download it</a>.";
constexpr int kCentredWidth = 640;
constexpr int kCentredHeight = 320;
// Doubles as a mask: ANDing a pixel with it drops the top byte, so only the colour bits are
// compared.
constexpr uint32_t kWhite = 0xFFFFFF;

class UpdateDialogTest : public ViewerDialogTest {
protected:
    static Rect ClientRectOf(HWND hwnd)
    {
        Rect rect;
        GetClientRect(hwnd, &rect);
        return rect;
    }
    // A child's rectangle in its dialog's client area.
    static Rect PlaceOf(const UpdateDialog& dialog, int id)
    {
        Rect rect;
        GetWindowRect(dialog.GetDlgItem(id), &rect);
        // GetWindowRect answers in screen coordinates, which is what the null source window stands
        // for here.
        MapWindowRect(nullptr, dialog.Handle(), &rect);
        return rect;
    }
    // The modal loop is entered only once the window is hidden, so a dialog that failed to end
    // yields 0, which matches neither IDOK nor IDCANCEL, instead of entering the loop.
    static intptr_t Ended(UpdateDialog& dialog) { return IsWindowVisible(dialog.Handle()) ? 0 : dialog.RunModalLoop(); }
};

TEST_F(UpdateDialogTest, WithoutCentringTheNoticeKeepsItsTemplatePlaceAndShowsTheText)
{
    UpdateDialog dialog(m_app);
    dialog.SetText(kNotice, 0);
    Show(dialog);
    const HWND link = dialog.GetDlgItem(UpdateDialog::kLink);
    EXPECT_EQ(GetWindowText(link), kNotice);
    EXPECT_EQ(Control::Get<LinkLabel>(link)->LinkCount(), 2);
    EXPECT_NE(ClientRectOf(dialog.Handle()).Width(), kCentredWidth);
    EXPECT_EQ(GetWindowIcon(dialog.Handle(), ICON_BIG), nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog.GetDlgItem(IDOK)));

    // White above the button's band, the dialog's own colour in it.
    PixelBuffer shown;
    ASSERT_TRUE(ComposeWindow(dialog.Handle(), &shown));
    Rect client = ClientRectOf(dialog.Handle());
    MapWindowRect(dialog.Handle(), nullptr, &client);
    Rect frame;
    GetWindowRect(dialog.Handle(), &frame);
    // The picture begins at the window's frame, so the client area's offset in it is the
    // difference of the two screen positions; 2 pixels more keep the samples off the edge.
    const int left = client.left - frame.left + 2;
    const int top = client.top - frame.top;
    EXPECT_EQ(shown.At(left, top + 2) & kWhite, kWhite);
    EXPECT_NE(shown.At(left, top + client.Height() - 2) & kWhite, kWhite);
    WritePicture(dialog.Handle(), "update_notice.png");
}

TEST_F(UpdateDialogTest, CentredTheNoticeFillsA640By320WindowInTheMiddleOfTheScreen)
{
    UpdateDialog dialog(m_app);
    dialog.SetText(kNotice, 1);
    Show(dialog);
    Rect window;
    GetWindowRect(dialog.Handle(), &window);
    Rect desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    // Half of the spare space goes on each side: a 1920 by 1080 desktop would give left 640, top
    // 380, right 1280 and bottom 700.
    EXPECT_EQ(window, (Rect{(desktop.Width() - kCentredWidth) / 2, (desktop.Height() - kCentredHeight) / 2,
                            (desktop.Width() + kCentredWidth) / 2, (desktop.Height() + kCentredHeight) / 2}));
    EXPECT_NE(GetWindowIcon(dialog.Handle(), ICON_BIG), nullptr);
    const Rect client = ClientRectOf(dialog.Handle());
    // The notice keeps a margin of 15 on three sides and leaves 70 at the bottom, where the close
    // button sits.
    EXPECT_EQ(PlaceOf(dialog, UpdateDialog::kLink), (Rect{15, 15, client.right - 15, client.bottom - 70}));
    const Rect close = PlaceOf(dialog, UpdateDialog::kClose);
    EXPECT_EQ(close.right, client.right - 20);
    EXPECT_EQ(close.bottom, client.bottom - 10);
    WritePicture(dialog.Handle(), "update_notice_centred.png");
}

TEST_F(UpdateDialogTest, TheTextAndTheNoticeTakeTheMainWindowsFont)
{
    const HFONT mainFont = MakeFontHandle(Font::CreatePointFont(120, u"Arial"));
    // A bare popup plays the main window; it answers WM_GETFONT with mainFont and leaves every
    // other message to the default handling by returning false.
    m_app.m_pMainDlg =
        Make(nullptr, {0, 0, 100, 100}, WS_POPUP, [mainFont](HWND, uint32_t message, WPARAM, LPARAM, LRESULT* result) {
            if (message != WM_GETFONT)
                return false;
            *result = reinterpret_cast<LRESULT>(mainFont);
            return true;
        });
    UpdateDialog dialog(m_app);
    dialog.SetText(nullptr, 0);
    Show(dialog);
    EXPECT_EQ(GetWindowFont(dialog.Handle()), mainFont);
    EXPECT_EQ(GetWindowFont(dialog.GetDlgItem(UpdateDialog::kLink)), mainFont);
    EXPECT_EQ(GetWindowText(dialog.GetDlgItem(UpdateDialog::kLink)), u"");
    // The app lets go of the popup before the font that popup reports is deleted.
    m_app.m_pMainDlg = nullptr;
    DeleteFontHandle(mainFont);
}

TEST_F(UpdateDialogTest, AClickedLinkOpensItsOwnAddressThroughTheDesktop)
{
    const std::string base = m_dir.Path();
    // The script writes under a temporary name and then renames it, so the polling below cannot
    // read a half-written address. The stream is a temporary, closed at the end of this statement,
    // so the script is complete before it can be run.
    std::ofstream(base + "/xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << base << "/opened.tmp\"\nmv \"" << base
                                      << "/opened.tmp\" \"" << base << "/opened\"\n";
    chmod((base + "/xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    // Copied, because the pointer from getenv may not survive the setenv below.
    const std::string savedPath = path ? path : "";
    // The test's directory goes first, so its xdg-open is found before an installed one; this has
    // to happen before the link is opened.
    setenv("PATH", (base + ":" + savedPath).c_str(), 1);

    UpdateDialog dialog(m_app);
    dialog.SetText(kNotice, 0);
    Show(dialog);
    // The second link, entered from the keyboard as a person tabbing to it would.
    const HWND link = dialog.GetDlgItem(UpdateDialog::kLink);
    SetFocus(link);
    SendMessage(link, WM_KEYDOWN, VK_TAB, 0);
    SendMessage(link, WM_KEYDOWN, VK_RETURN, 0);
    std::string opened;
    // The script runs as a process of its own, so the result is polled for. It prints no newline,
    // and getline still succeeds at the end of the file as long as it read something.
    EXPECT_TRUE(uitest::PumpUntil([&] {
        std::ifstream file(base + "/opened");
        return file && std::getline(file, opened);
    }));
    EXPECT_EQ(opened, "https://ondra.example/download?v=2");
    EXPECT_TRUE(IsWindowVisible(dialog.Handle()));
    // PATH belongs to the whole process, so later tests would otherwise still search this
    // directory. The checks above are EXPECTs, so a failed one still reaches this line.
    setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(UpdateDialogTest, CloseDeclinesTheNoticeAndTheHiddenOkConfirmsIt)
{
    struct Case {
        int button;
        intptr_t result;
        bool declined;
    };
    // A fresh dialog for each button, since the click ends it.
    for (const Case& c : {Case{UpdateDialog::kClose, IDCANCEL, true}, Case{IDOK, IDOK, false}}) {
        UpdateDialog dialog(m_app);
        dialog.SetText(kNotice, 0);
        Show(dialog);
        Click(dialog, c.button);
        EXPECT_EQ(Ended(dialog), c.result) << c.button;
        EXPECT_EQ(dialog.IsDeclined(), c.declined) << c.button;
    }
}

}  // namespace
