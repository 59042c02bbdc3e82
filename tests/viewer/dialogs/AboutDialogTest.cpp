/*
 * Shows the about dialog on the fixture's application object and compares its caption, version
 * line, build date and OK button with the expected texts. SetUp registers the viewer's pictures
 * before a dialog is built. Both tests show a dialog, read its controls, click OK and take the
 * result from RunModalLoop. DateIn cuts the date out of the notice line, so the form of the date
 * can be checked without knowing the day of the build.
 */
#include "ViewerDialogFixture.h"

#include "dialogs/AboutDialog.h"
#include "res/pictures/ViewerPictures.h"

#include "platform/controls/Static.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"

#include <ctime>
#include <iomanip>
#include <sstream>

using namespace platform;
using viewerdialogs::ViewerDialogTest;

namespace {

constexpr uint16_t kJapanese = 1041;
constexpr uint16_t kGerman = 1031;
constexpr uint32_t kTitleId = 411;
constexpr uint32_t kOkId = 128;
constexpr uint32_t kBuildDateId = 9250;

class AboutDialogTest : public ViewerDialogTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first. A failed ASSERT in SetUp keeps the test body from running.
        ViewerDialogTest::SetUp();
        ASSERT_TRUE(pictures::RegisterViewerPictures());
    }
    static std::u16string Text(AboutDialog& dialog, int id) { return GetDlgItemText(dialog.Handle(), id); }
    static std::u16string Table(uint16_t language, uint32_t id) { return StringTable::Instance().Load(language, id); }
    // The date in the notice: the text in place of the table's "%s".
    static std::string DateIn(const std::u16string& notice, const std::u16string& pattern)
    {
        // With the pattern "Build date: %s" the mark is at 12 and nothing follows it, so "Build
        // date: Oct 27 2022" gives the last 11 characters. A notice that does not fit the pattern
        // gives an empty string.
        const size_t at = pattern.find(u"%s");
        // The length check also keeps notice.size() - tail below from wrapping round, since both
        // are unsigned.
        if (at == std::u16string::npos || notice.size() < pattern.size() - 2 ||
            notice.compare(0, at, pattern, 0, at) != 0)
            return {};
        const size_t tail = pattern.size() - at - 2;
        if (notice.compare(notice.size() - tail, tail, pattern, at + 2, tail) != 0)
            return {};
        return ToUtf8(notice.substr(at, notice.size() - at - tail));
    }
};

TEST_F(AboutDialogTest, ShowsTheVersionOfTheBuildAndTheDayItWasBuilt)
{
    AboutDialog dialog(m_app);
    Show(dialog);
    EXPECT_EQ(GetWindowText(dialog.Handle()), u"&About PVX Viewer");
    EXPECT_EQ(Text(dialog, AboutDialog::kVersionLine),
              u"PVX Viewer Version " + ToUtf16(EXPECTED_VIEWER_VERSION) + u" Release");
    EXPECT_EQ(Text(dialog, IDOK), u"Ok");

    // The compiler's date form, "Oct 27 2022" ("Oct  7 2022" for a day below ten), of a day
    // no later than today.
    const std::string date = DateIn(Text(dialog, AboutDialog::kNoticeLine), u"Build date: %s");
    ASSERT_EQ(date.size(), 11u) << date;
    std::tm built{};
    // A date that cannot be read leaves tm_year too low for the next check. The year counts from
    // 1900, so the bound is 120 and 2021 is the first year that passes.
    std::istringstream(date) >> std::get_time(&built, "%b %d %Y");
    ASSERT_GT(built.tm_year, 2020 - 1900) << date;
    const std::time_t now = std::time(nullptr);
    // The time of day stays zero in built, so a build made today counts from the start of the day
    // and is not later than now.
    EXPECT_LE(std::mktime(&built), now);

    EXPECT_FALSE(IsWindowVisible(dialog.GetDlgItem(AboutDialog::kUnusedLine)));
    EXPECT_FALSE(IsWindowVisible(dialog.GetDlgItem(AboutDialog::kUnusedPicture)));
    EXPECT_NE(SendMessage(dialog.GetDlgItem(AboutDialog::kIcon), STM_GETICON, 0, 0), 0);
    WritePicture(dialog.Handle(), "about_box.png");
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
}

TEST_F(AboutDialogTest, TextsFollowTheUiLanguage)
{
    struct Case {
        uint16_t language;
        std::u16string title, ok, notice;
    };
    const Case cases[] = {
        {kJapanese, Table(kJapanese, kTitleId), Table(kJapanese, kOkId), Table(kJapanese, kBuildDateId)},
        {kGerman, Table(kGerman, kTitleId), Table(kGerman, kOkId), Table(kGerman, kBuildDateId)},
    };
    for (const Case& c : cases) {
        // Set before the dialog is built, so that its texts are loaded in this language.
        m_app.m_wLangID = c.language;
        AboutDialog dialog(m_app);
        Show(dialog);
        EXPECT_EQ(GetWindowText(dialog.Handle()), c.title) << c.language;
        EXPECT_EQ(Text(dialog, IDOK), c.ok) << c.language;
        // The version line is no text of the table: it reads the same in every language.
        EXPECT_EQ(Text(dialog, AboutDialog::kVersionLine),
                  u"PVX Viewer Version " + ToUtf16(EXPECTED_VIEWER_VERSION) + u" Release");
        EXPECT_EQ(DateIn(Text(dialog, AboutDialog::kNoticeLine), c.notice).size(), 11u) << c.language;
        Click(dialog, IDOK);
        EXPECT_EQ(dialog.RunModalLoop(), IDOK);
    }
    // Without this the loop would also pass if the table gave one and the same title for both
    // languages.
    EXPECT_NE(Table(kJapanese, kTitleId), Table(kGerman, kTitleId));
}

}  // namespace
