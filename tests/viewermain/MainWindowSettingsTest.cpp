/*
 * Creates the main window from a prepared settings file and checks what it took from the file and
 * what it wrote back. Each test writes the file before it makes a window, because the window reads
 * its settings as it starts, and then looks at the window's fields and at the file. A test may
 * make several windows over the same file, with each one destroyed before the next is made.
 */
#include "MainWindowFixture.h"

#include "platform/core/IniFile.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace viewermain {
namespace {

class MainWindowSettingsTest : public MainWindowTest {
protected:
    // Opening the stream truncates the file, so nothing that an earlier window wrote back reaches
    // the next case.
    void WriteSettings(const std::string& text) { std::ofstream(m_dir.File("Default_Folder.ini")) << text; }
    std::u16string Value(const char16_t* section, const char16_t* key)
    {
        // The default marks a key that is absent, so a test can tell it from a key written with an
        // empty value, as the cleared folder path is.
        return platform::GetPrivateProfileString(section, key, u"<none>", m_app->m_settingsPath);
    }
};

struct SwitchCase {
    const char* name;
    const char* file;
    int mapEnable;
    int mapSelect;
    int gsensorEnable;
    std::u16string mapWritten;      // "<none>": left unwritten
    std::u16string gsensorWritten;
};

TEST_F(MainWindowSettingsTest, ViewSwitchesAreReadAndEmptyOrUnknownOnesWrittenBack)
{
    const SwitchCase cases[] = {
        {"no values: both views on, nothing written", "", 1, 0, 1, u"<none>", u"<none>"},
        {"empty switches take the layout's defaults (map off, G-sensor on) and are written",
         "[GoogleMap]\nEnable=\n[GSensor]\nEnable=\n", 0, 0, 1, u"0", u"1"},
        {"an unknown switch is off and written as 0; select 2 keeps 0",
         "[GoogleMap]\nEnable=yes\nSelect=2\nShowInfo=5\n[GSensor]\nEnable=0\n", 0, 0, 0, u"0", u"0"},
        {"switches on, map choice 1", "[GoogleMap]\nEnable=1\nSelect=1\n[GSensor]\nEnable=1\n", 1, 1, 1, u"1",
         u"1"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(std::string("[System]\nLanguageID=1033\n") + c.file);
        CWZPLAYDlg& dialog = CreateMainWindow();
        EXPECT_EQ(dialog.m_bMapEnable, c.mapEnable);
        EXPECT_EQ(dialog.m_nMapSelect, c.mapSelect);
        EXPECT_EQ(dialog.m_bGSensorEnable, c.gsensorEnable);
        EXPECT_EQ(Value(u"GoogleMap", u"Enable"), c.mapWritten);
        EXPECT_EQ(Value(u"GSensor", u"Enable"), c.gsensorWritten);
        DestroyMainWindow();
    }
}

TEST_F(MainWindowSettingsTest, ABackupFolderThatIsGoneIsClearedAtStart)
{
    const std::string kept = m_dir.File("backups");
    std::filesystem::create_directory(kept);
    WriteSettings("[System]\nLanguageID=1033\n[FolderPath]\nPath=" + kept + "\n");
    EXPECT_EQ(platform::ToUtf8(CreateMainWindow().m_strFolderPath), kept);
    DestroyMainWindow();

    // The settings file still names the folder, so the missing directory is the one thing that
    // differs for the second window.
    std::filesystem::remove(kept);
    EXPECT_TRUE(CreateMainWindow().m_strFolderPath.empty());
    EXPECT_EQ(Value(u"FolderPath", u"Path"), u"");
}

}  // namespace
}  // namespace viewermain
