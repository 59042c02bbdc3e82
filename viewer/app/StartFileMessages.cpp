/*
 * Builds and shows the message boxes about start files that the viewer does not use. The texts
 * come from the app's string tables by id, with the file's name put in. The app's settings path
 * and UI language must be set before, since both are read from it.
 */
#include "app/StartFileMessages.h"

#include "app/ViewerApp.h"

#include "platform/core/DriveTable.h"
#include "platform/core/IniFile.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"

#include <cstring>
#include <optional>

namespace {

constexpr uint32_t kSettingsNotAFileMessage = 9140;
constexpr uint32_t kSettingsTooLargeMessage = 9141;
constexpr uint32_t kSettingsUnreadableMessage = 9142;
constexpr uint32_t kNotACardMessage = 9143;
constexpr uint32_t kUnusableCardMessage = 9144;
constexpr char16_t kNamePlace[] = u"%s";

// A missing file gives no message, just like one that was read, so running without a settings file
// is no cause for a box.
std::optional<uint32_t> SettingsMessage(platform::FileRead state)
{
    switch (state) {
    case platform::FileRead::NotAFile: return kSettingsNotAFileMessage;
    case platform::FileRead::TooLarge: return kSettingsTooLargeMessage;
    case platform::FileRead::Unreadable: return kSettingsUnreadableMessage;
    case platform::FileRead::Read:
    case platform::FileRead::Missing: break;
    }
    return std::nullopt;
}

// Replaces the first "%s" by plain text substitution, so a "%" within a file name is not taken for
// a format. A text without the mark comes back as it is, without the name.
std::u16string WithName(const ViewerApp& app, uint32_t id, const std::u16string& name)
{
    std::u16string text = app.LoadLangString(id);
    const size_t at = text.find(kNamePlace);
    if (at != std::u16string::npos)
        text.replace(at, std::char_traits<char16_t>::length(kNamePlace), name);
    return text;
}

void ShowWithName(const ViewerApp& app, uint32_t id, const std::u16string& name)
{
    app.DoMessageBox(WithName(app, id, name), platform::MB_ICONEXCLAMATION);
}

}  // namespace

// The settings file comes first, then the refused images in the order the drive table hands them
// over.
void ReportUnusedStartFiles(const ViewerApp& app)
{
    if (const std::optional<uint32_t> id = SettingsMessage(platform::GetPrivateProfileFileState(app.m_settingsPath)))
        ShowWithName(app, *id, app.m_settingsPath);
    for (const platform::RefusedImage& image : platform::DriveTable::Instance().TakeRefusedImages()) {
        // Zero means that no system call failed and the image was refused for what it is; another
        // value is an errno, whose text becomes the reason.
        if (image.error == 0)
            ShowWithName(app, kNotACardMessage, platform::ToUtf16(image.path));
        else
            ReportUnusableCardImage(app, image.path, platform::ToUtf16(std::strerror(image.error)));
    }
}

void ReportUnusableCardImage(const ViewerApp& app, const std::string& path, const std::u16string& reason)
{
    app.DoMessageBox(WithName(app, kUnusableCardMessage, platform::ToUtf16(path)) + u"\n" + reason,
                     platform::MB_ICONEXCLAMATION);
}
