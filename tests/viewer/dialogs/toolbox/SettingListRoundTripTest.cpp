#include "HostStrings.h"
#include "controls/SettingCtrl/SettingCtrl.h"
#include "dialogs/toolbox/SettingFile.h"
#include "dialogs/toolbox/SettingLabels.h"
#include "dialogs/toolbox/SettingTable.h"
#include "platform/ui/UiFixtures.h"

#include "platform/controls/StandardControls.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/MessageQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kListId = 1156;

// A device setting file with a choice other than the default in every setting it holds, a typed G
// value for setting 3, a date-time and a text.
std::vector<uint8_t> RecorderFile()
{
    const uint8_t settings[] = {1, 2, 3, 17, 16, 1, 2, 9, 1, 1, 1, 2, 1, 1, 0, 1, 1, 3, 1, 0};
    std::vector<uint8_t> file(settings, settings + sizeof settings);
    const uint8_t rest[] = {7, 234, 3, 4, 0, 30, 15, 0, 125, 0, 0, 0, 0};
    file.insert(file.end(), rest, rest + sizeof rest);
    for (const char16_t c : std::u16string(u"車両AB")) {
        file.push_back(static_cast<uint8_t>(c & 0xFF));
        file.push_back(static_cast<uint8_t>(c >> 8));
    }
    file.resize(kSettingDataLength, 0);
    return SettingFileContents(file);
}

class SettingListTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RegisterStandardControls();
        RegisterHostStringTables();
        m_owner = Make(nullptr, {0, 0, 460, 420}, WS_POPUP | WS_VISIBLE);
        WindowCreate create;
        create.className = u"SysListView32";
        create.style = WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT;
        create.rect = {5, 5, 455, 415};
        create.parent = m_owner;
        create.id = kListId;
        ASSERT_NE(CreateWindowEx(create), nullptr);
        m_font = MakeFontHandle(Font::CreatePointFont(90, u"MS Shell Dlg"));
        SendMessage(GetDlgItem(m_owner, kListId), WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
        ASSERT_TRUE(m_list.SubclassDlgItem(kListId, m_owner));
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        DeleteFontHandle(m_font);
    }
    void Load(uint16_t language)
    {
        m_list.LoadTable(m_table,
                         [language](const std::u16string& text) { return TranslateSettingLabel(text, language); });
        Drain();
    }
    void Drain()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(msg);
    }
    std::vector<SettingRowValue> Rows() const
    {
        std::vector<SettingRowValue> rows;
        for (int row = 0; row < m_list.RowCount(); ++row)
            rows.push_back(m_list.ReadRow(row));
        return rows;
    }
    std::string Shot(const std::string& name) const
    {
        const std::filesystem::path dir(SHOTS_DIR);
        std::filesystem::create_directories(dir);
        return (dir / (name + ".png")).string();
    }

    HWND m_owner = nullptr;
    HFONT m_font = nullptr;
    CSettingCtrl m_list;
    SettingTable m_table = MakeSettingTable();
};

// A file read into the table, shown in the list and built again from the list's rows is the
// same file: the typed G value, the level choices (by their values) and the text survive, and
// the date and time, which nobody chose in the pickers, are the file's own.
TEST_F(SettingListTest, ParsedFileBuildsAgainFromTheList)
{
    Load(1033);
    const std::vector<uint8_t> file = RecorderFile();
    ParseSettingFile(m_table, file.data(), file.size());
    m_list.LoadValues(m_table);
    Drain();
    ASSERT_EQ(m_list.RowCount(), 22);
    const std::vector<uint8_t> data(file.begin(), file.begin() + kSettingDataLength);
    EXPECT_EQ(BuildSettingFile(m_table, Rows(), data), data);
    EXPECT_EQ(m_list.ReadRow(3).value, kValueSettingChoice);
    EXPECT_EQ(m_list.ReadRow(3).text, u"125");
    EXPECT_EQ(m_list.ReadRow(7).value, 9);

    // Without the file as read, the unchosen date and time are zeros; the rest is the same.
    std::vector<uint8_t> withoutDate = data;
    std::fill(withoutDate.begin() + kDateOffset, withoutDate.begin() + kGValueOffset, 0);
    withoutDate[kSkippedSettingOffset] = 0;
    EXPECT_EQ(BuildSettingFile(m_table, Rows(), {}), withoutDate);
    EXPECT_TRUE(m_backend->WritePng(m_owner, Shot("setting-list-english")));
}

TEST_F(SettingListTest, DefaultsBuildTheRecordersDefaultFile)
{
    Load(1041);
    const std::vector<uint8_t> file = BuildSettingFile(m_table, Rows(), {});
    const uint8_t settings[] = {0, 0, 8, 8, 8, 8, 8, 8, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 21};
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 20), std::vector<uint8_t>(settings, settings + 20));
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 20, file.end()), std::vector<uint8_t>(29, 0));
    EXPECT_EQ(GetWindowText(GetDlgItem(m_list.Handle(), 501)), u"1280×720(HD)");
    EXPECT_EQ(m_list.List()->GetItemText(0, 0), u"録画画素数");
    EXPECT_TRUE(m_backend->WritePng(m_owner, Shot("setting-list-japanese")));
}

}  // namespace
