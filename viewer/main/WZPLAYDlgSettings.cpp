/*
 * Reads the view switches, the map choice and the backup folder from the settings file into the
 * window's state, and writes the two switches back. Loading also repairs: a switch whose text is
 * not usable gets a definite value, which is saved at once through the same methods that serve
 * later changes. Reading and writing use the same path, m_settingsPath.
 */
#include "main/WZPLAYDlg.h"

#include "app/ViewerApp.h"

#include "platform/core/CurrentDirectory.h"
#include "platform/core/IniFile.h"
#include "platform/core/Text.h"

#include <filesystem>

// The main window's own reading and writing of the settings file: the map and G-sensor view
// switches, the map choice and its show-info state, and the backup folder.

namespace {

constexpr char16_t kMapSection[] = u"GoogleMap";
constexpr char16_t kGSensorSection[] = u"GSensor";
constexpr char16_t kFolderSection[] = u"FolderPath";
constexpr char16_t kEnableKey[] = u"Enable";
constexpr char16_t kSelectKey[] = u"Select";
constexpr char16_t kShowInfoKey[] = u"ShowInfo";
constexpr char16_t kPathKey[] = u"Path";
constexpr char16_t kOn[] = u"1";
constexpr char16_t kOff[] = u"0";

enum class SwitchText { Empty, On, Other };

SwitchText ClassifySwitch(const std::u16string& text)
{
    if (text.empty())
        return SwitchText::Empty;
    return text == kOn ? SwitchText::On : SwitchText::Other;
}

bool PathExists(const std::u16string& path)
{
    // With an error code exists does not throw, and a check that fails counts as a missing path. A
    // plain file passes as well as a folder.
    std::error_code error;
    return !path.empty() && std::filesystem::exists(platform::ToUtf8(path), error);
}

}  // namespace

void CWZPLAYDlg::LoadSettings()
{
    const std::u16string& file = m_app.m_settingsPath;
    const std::u16string mapText = platform::GetPrivateProfileString(kMapSection, kEnableKey, kOn, file);
    const std::u16string selectText = platform::GetPrivateProfileString(kMapSection, kSelectKey, kOff, file);
    m_views.SetMapShowInfo(platform::GetPrivateProfileInt(kMapSection, kShowInfoKey, 0, file));

    // A missing key reads as "1" and switches the map on. An empty value takes the default of the
    // layout table, and text such as "yes" or "2" switches it off and is rewritten as "0".
    switch (ClassifySwitch(mapText)) {
    case SwitchText::Empty:
        m_views.SetMapEnable(m_viewState.Table().m_bMapDef == 1);
        SaveMapEnable(m_views.MapEnable());
        break;
    case SwitchText::On: m_views.SetMapEnable(true); break;
    case SwitchText::Other:
        m_views.SetMapEnable(false);
        SaveMapEnable(0);
        break;
    }
    // Text other than "0" or "1" leaves the map choice as it was.
    if (selectText == kOff || selectText == kOn)
        m_views.SelectMap(selectText == kOn ? 1 : 0);

    const std::u16string gsensorText = platform::GetPrivateProfileString(kGSensorSection, kEnableKey, kOn, file);
    switch (ClassifySwitch(gsensorText)) {
    case SwitchText::Empty:
        m_views.SetGSensorEnable(m_viewState.Table().m_bGsensorDef == 1);
        SaveGSensorEnable(m_views.GSensorEnable());
        break;
    case SwitchText::On: m_views.SetGSensorEnable(true); break;
    case SwitchText::Other:
        m_views.SetGSensorEnable(false);
        SaveGSensorEnable(0);
        break;
    }

    const std::u16string current = platform::GetCurrentDirectory();
    // The current directory stands in only when the key is missing; whichever path results must
    // exist, or the member is cleared.
    m_strFolderPath = platform::GetPrivateProfileString(kFolderSection, kPathKey, current.c_str(), file);
    if (!PathExists(m_strFolderPath)) {
        m_strFolderPath.clear();
        platform::WritePrivateProfileString(kFolderSection, kPathKey, u"", file);
    }
}

void CWZPLAYDlg::SaveMapEnable(int flag)
{
    platform::WritePrivateProfileString(kMapSection, kEnableKey, flag != 0 ? kOn : kOff, m_app.m_settingsPath);
}

void CWZPLAYDlg::SaveGSensorEnable(int flag)
{
    platform::WritePrivateProfileString(kGSensorSection, kEnableKey, flag != 0 ? kOn : kOff, m_app.m_settingsPath);
}
