/*
 * Asks for a folder, starting from the one in the settings file, and stores the answer there for
 * next time.
 */
#include "main/CsvFolderChoice.h"

#include "app/SettingsFile.h"

#include "platform/ui/MessageBox.h"

namespace {

constexpr char16_t kAcceptLabel[] = u"CSV";

}  // namespace

std::u16string ChooseCsvFolder(platform::HWND owner, const std::u16string& settingsPath, const std::u16string& title)
{
    platform::FileChooserRequest request;
    request.owner = owner;
    request.title = title;
    request.selectFolder = true;
    request.initialPath = ReadCsvFolder(settingsPath);
    request.acceptLabel = kAcceptLabel;
    std::u16string folder;
    // Cancelling leaves before anything is written, so the stored folder stays as it was.
    if (!platform::ChooseFile(request, &folder) || folder.empty())
        return {};
    folder = FolderWithSeparator(std::move(folder));
    WriteCsvFolder(settingsPath, folder);
    HideSettingsFile(settingsPath);
    return folder;
}
