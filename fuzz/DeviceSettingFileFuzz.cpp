// The recorder's device setting file "pvx1100.qmz" as the ToolBox reads and writes it: the input
// is the file on the card. It is read into a fresh setting table, shown in the ToolBox's setting
// list (the real list control, on the headless backend), and the file is built again from the
// list's rows over the file as read, as a change of page or "Apply" does; that file, read and
// shown again, is built once more.
//
// Besides the sanitizers, the target checks what the recorder relies on: the file built has the
// table's length and ends in the file's own name; a file the ToolBox built is built again
// unchanged (reading it and writing it back changes nothing); what no row writes keeps the bytes
// the file had.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostStrings.h"
#include "controls/SettingCtrl/SettingCtrl.h"
#include "dialogs/toolbox/SettingFile.h"
#include "dialogs/toolbox/SettingLabels.h"
#include "dialogs/toolbox/SettingTable.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/StandardControls.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"
#include "support/FuzzTarget.h"

using namespace platform;

namespace {

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "DeviceSettingFileFuzz: %s\n", what);
        std::abort();
    }
}

constexpr int kListId = 1156;
constexpr uint16_t kEnglish = 1033;
constexpr size_t kTextUnits = 8;

// The ToolBox's "Drive Recorder" page as far as the file goes: a report list in a window. Each
// file goes to a list made and loaded with a fresh setting table, as a ToolBox opened anew, so
// that no input sees what an earlier one left. The windows stay hidden and the list tall enough
// for every row: nothing needs drawing or scrolling.
class SettingPage {
public:
    SettingPage()
    {
        InstallHeadlessBackend({1024, 768});
        RegisterStandardControls();
        RegisterHostStringTables();
        WindowCreate owner;
        owner.style = WS_POPUP;
        owner.rect = {0, 0, 460, 720};
        owner.proc = [](HWND h, uint32_t m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
        m_owner = CreateWindowEx(owner);
        m_font = MakeFontHandle(Font::CreatePointFont(90, u"MS Shell Dlg"));
    }
    ~SettingPage()
    {
        DestroyWindow(m_owner);
        DeleteFontHandle(m_font);
    }
    SettingPage(const SettingPage&) = delete;
    SettingPage& operator=(const SettingPage&) = delete;

    // The file read into a fresh table and shown in a fresh list; the file built from its rows.
    std::vector<uint8_t> ReadAndBuild(const std::vector<uint8_t>& file)
    {
        WindowCreate create;
        create.className = u"SysListView32";
        create.style = WS_CHILD | LVS_REPORT;
        create.rect = {0, 0, 460, 720};
        create.parent = m_owner;
        create.id = kListId;
        const HWND list = CreateWindowEx(create);
        Check(list != nullptr, "the list cannot be made");
        SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
        std::vector<uint8_t> built;
        {
            CSettingCtrl control;
            Check(control.SubclassDlgItem(kListId, m_owner), "the list cannot be taken over");
            SettingTable table = MakeSettingTable();
            control.LoadTable(table, [](const std::u16string& text) { return TranslateSettingLabel(text, kEnglish); });
            ParseSettingFile(table, file.data(), file.size());
            control.LoadValues(table);
            Drain();
            std::vector<SettingRowValue> rows;
            for (int row = 0; row < control.RowCount(); ++row)
                rows.push_back(control.ReadRow(row));
            built = BuildSettingFile(table, rows, file);
            Check(built.size() == SettingFileLength(table), "the file built has not the table's length");
        }
        DestroyWindow(list);
        Drain();
        return built;
    }

private:
    static void Drain()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(msg);
    }

    HWND m_owner = nullptr;
    HFONT m_font = nullptr;
};

SettingPage& Page()
{
    static SettingPage page;
    return page;
}

// A file as the recorder writes one: every setting at one of its choices, a typed G value, a
// date and time, the additional text.
std::vector<uint8_t> RecorderFile(const std::vector<uint8_t>& settings, const std::u16string& text)
{
    std::vector<uint8_t> data = settings;
    data.resize(kTextOffset, 0);
    for (size_t unit = 0; unit < kTextUnits; ++unit) {
        const char16_t c = unit < text.size() ? text[unit] : u'\0';
        data.push_back(static_cast<uint8_t>(c & 0xFF));
        data.push_back(static_cast<uint8_t>(c >> 8));
    }
    return SettingFileContents(data);
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    const std::vector<uint8_t> english = {1, 2, 3, 17, 16,  1, 2, 9, 1,  1,  1, 2,   1, 1, 0, 1, 1,
                                          3, 1, 0, 7,  234, 3, 4, 0, 30, 15, 0, 125, 0, 0, 0, 0};
    std::vector<uint8_t> japanese = english;
    japanese[kSettingLanguage] = 0;
    japanese[kSettingSoundType] = 0;
    // The file a fresh ToolBox builds from its defaults.
    const std::vector<uint8_t> defaults = SettingFileContents(Page().ReadAndBuild({}));
    return WriteSeed(directory, "english", RecorderFile(english, u"車両AB")) &&
           WriteSeed(directory, "japanese", RecorderFile(japanese, u"12345678")) &&
           WriteSeed(directory, "defaults", defaults) &&
           WriteSeed(directory, "short", std::vector<uint8_t>(english.begin(), english.begin() + 12));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file(data, data + size);
    const std::vector<uint8_t> built = Page().ReadAndBuild(file);
    const std::vector<uint8_t> contents = SettingFileContents(built);
    const std::u16string name = kSettingFileName;
    Check(std::equal(name.begin(), name.end(), contents.end() - static_cast<std::ptrdiff_t>(name.size())),
          "the file does not end in its name");
    Check(size <= kSkippedSettingOffset || built[kSkippedSettingOffset] == data[kSkippedSettingOffset],
          "the setting the list does not show lost its byte");
    Check(Page().ReadAndBuild(built) == built, "a file the ToolBox built is not built again unchanged");
    return 0;
}
