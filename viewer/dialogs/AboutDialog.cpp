/*
 * Fills the about box once, as the dialog opens. OnInitDialog sends the icon to its static
 * control, has UpdateTexts write the caption, both text lines and the button, then hides the two
 * template controls that get no content. WithText builds both lines from a pattern and a value.
 */
#include "dialogs/AboutDialog.h"

#include "dialogs/DialogStringIds.h"
#include "app/ViewerApp.h"

#include "platform/controls/Static.h"
#include "platform/core/Text.h"
#include "platform/ui/IconLoad.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/DialogItems.h"

#include <string>

using namespace platform;

namespace {

constexpr int kProgramIcon = 133;
constexpr char16_t kVersionPattern[] = u"PVX Viewer Version %s Release";
constexpr char16_t kTextPlace[] = u"%s";

// Puts the text in place of the first "%s" by plain search, so a translated pattern is never run
// as a printf format. "Built %s" with "May 1" gives "Built May 1"; a pattern without the place
// comes back unchanged.
std::u16string WithText(std::u16string pattern, const std::u16string& text)
{
    const size_t at = pattern.find(kTextPlace);
    if (at != std::u16string::npos)
        pattern.replace(at, std::char_traits<char16_t>::length(kTextPlace), text);
    return pattern;
}

// The version the build was given, and the compiler's day of the build ("Oct 27 2022").
std::u16string BuildVersion()
{
    return ToUtf16(ONDRA_VIEWER_VERSION);
}

// The preprocessor fixes the date when this source is compiled, so rebuilding other sources alone
// does not move it.
std::u16string BuildDate()
{
    return FromAnsi(__DATE__);
}

}  // namespace

AboutDialog::AboutDialog(const ViewerApp& app) : Dialog(kTemplateId), m_app(app) {}

bool AboutDialog::OnInitDialog()
{
    SendMessage(GetDlgItem(kIcon), STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(kProgramIcon)), 0);
    UpdateTexts();
    ShowWindow(GetDlgItem(kUnusedLine), SW_HIDE);
    ShowWindow(GetDlgItem(kUnusedPicture), SW_HIDE);
    return true;
}

void AboutDialog::UpdateTexts()
{
    SetWindowText(Handle(), m_app.LoadLangString(dialogstrings::kAboutTitle));
    SetDlgItemText(Handle(), kVersionLine, WithText(kVersionPattern, BuildVersion()));
    SetDlgItemText(Handle(), kNoticeLine, WithText(m_app.LoadLangString(dialogstrings::kBuildDateNotice), BuildDate()));
    SetDlgItemText(Handle(), IDOK, m_app.LoadLangString(dialogstrings::kOkText));
}
