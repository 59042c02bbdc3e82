// The binary dialog template as the font resizer reads it: the input's first byte gives the
// density to lay out at, the rest is the template, registered as the dialog resource that the
// resizer looks up for a dialog already made (a window with the ToolBox template's first
// controls, on the headless backend). The resizer re-fonts and re-lays-out the dialog, then gives
// the fonts back.
//
// Besides the sanitizers, the target checks what the dialogs rely on: the resizer takes only
// templates that parse; after it gives the fonts back, the dialog and each control have the font
// they had before; no dialog is laid out larger than any screen; and a parsed template written again and parsed again
// writes the same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/DlgFontResizer/DlgFontResizer.h"
#include "ondra_viewer_dialog_templates.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/StandardControls.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Window.h"
#include "support/FuzzTarget.h"

using namespace platform;

namespace {

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "DialogTemplateFuzz: %s\n", what);
        std::abort();
    }
}

// The templates the viewer lays out again: the ToolBox's and the backup dialog's.
constexpr int kToolBoxTemplate = 207;
constexpr int kBackupTemplate = 186;
// Where the input's template is registered: an id no template of the viewer takes.
constexpr int kInputTemplate = 30000;
constexpr size_t kControls = 12;
// The longest side the resizer lays a dialog out to.
constexpr int kMaxSide = 4096;
// The density: from 24 to 119.625 pixels per inch (the viewer lays out at 96 and below), in
// steps of three eighths.
constexpr double kLowestDensity = 24.0;
constexpr double kDensityStep = 0.375;

std::vector<uint8_t> TemplateBytes(int id)
{
    const ResourceBytes bytes = FindResource(ResourceKind::Dialog, id);
    return bytes.Empty() ? std::vector<uint8_t>() : std::vector<uint8_t>(bytes.data, bytes.data + bytes.size);
}

// The headless backend, the standard controls and the viewer's templates, once.
void Prepare()
{
    static const bool prepared = [] {
        InstallHeadlessBackend({1024, 768});
        RegisterStandardControls();
        Register_ondra_viewer_dialog_templates();
        return true;
    }();
    (void)prepared;
}

// A dialog with the ToolBox template's first controls, each with the dialog's font; made for one
// input and destroyed after it, so that no input sees what an earlier one left.
class Dialog {
public:
    Dialog()
    {
        Prepare();
        WindowCreate owner;
        owner.style = WS_POPUP | WS_CAPTION;
        owner.rect = {10, 10, 600, 500};
        owner.proc = [](HWND h, uint32_t m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
        m_window = CreateWindowEx(owner);
        m_font = MakeFontHandle(Font::CreatePointFont(90, u"MS Shell Dlg"));
        SendMessage(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
        for (const uint32_t id : ControlIds()) {
            WindowCreate create;
            create.className = u"Static";
            create.style = WS_CHILD;
            create.rect = {0, 0, 40, 20};
            create.parent = m_window;
            create.id = static_cast<int>(id);
            const HWND control = CreateWindowEx(create);
            SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
            m_controls.push_back(control);
        }
    }
    ~Dialog()
    {
        DestroyWindow(m_window);
        DeleteFontHandle(m_font);
    }
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    HWND Window() const { return m_window; }
    // The fonts of the dialog and its controls.
    std::vector<LRESULT> Fonts() const
    {
        std::vector<LRESULT> fonts = {SendMessage(m_window, WM_GETFONT, 0, 0)};
        for (const HWND control : m_controls)
            fonts.push_back(SendMessage(control, WM_GETFONT, 0, 0));
        return fonts;
    }

private:
    static const std::vector<uint32_t>& ControlIds()
    {
        static const std::vector<uint32_t> ids = [] {
            const std::vector<uint8_t> toolbox = TemplateBytes(kToolBoxTemplate);
            DialogTemplate parsed;
            Check(ParseDialogTemplate(toolbox.data(), toolbox.size(), &parsed), "the ToolBox template does not parse");
            std::vector<uint32_t> first;
            for (size_t i = 0; i < parsed.items.size() && i < kControls; ++i)
                first.push_back(parsed.items[i].id);
            return first;
        }();
        return ids;
    }

    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    std::vector<HWND> m_controls;
};

void Drain()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(msg);
}

void CheckWrittenAgain(const DialogTemplate& parsed)
{
    const std::vector<uint8_t> written = WriteDialogTemplate(parsed);
    DialogTemplate again;
    Check(ParseDialogTemplate(written.data(), written.size(), &again), "a written template does not parse");
    Check(WriteDialogTemplate(again) == written, "a template written again is not the same");
}

std::vector<uint8_t> WithDensity(uint8_t density, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> input = {density};
    input.insert(input.end(), bytes.begin(), bytes.end());
    return input;
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    Prepare();
    // The viewer's own templates at 96 pixels per inch, and the ToolBox's at a lower density.
    constexpr uint8_t k96 = 192;
    constexpr uint8_t k72 = 128;
    const std::vector<uint8_t> toolbox = TemplateBytes(kToolBoxTemplate);
    const std::vector<uint8_t> backup = TemplateBytes(kBackupTemplate);
    // A template of the plain form: style, counts, a menu ordinal and a class name, one button.
    const std::vector<uint8_t> plain = {0x40, 0,    0xC8, 0x80, 0,    0,    0, 0,   1, 0,   0, 0, 0, 0, 100, 0,   50,
                                        0,    0xFF, 0xFF, 7,    0,    'D',  0, 0,   0, 'T', 0, 0, 0, 8, 0,   'A', 0,
                                        0,    0,    0,    0,    0,    0x50, 0, 0,   0, 0,   5, 0, 5, 0, 40,  0,   14,
                                        0,    1,    0,    0xFF, 0xFF, 0x80, 0, 'O', 0, 'K', 0, 0, 0, 0, 0};
    return !toolbox.empty() && !backup.empty() && WriteSeed(directory, "toolbox", WithDensity(k96, toolbox)) &&
           WriteSeed(directory, "toolbox-fit", WithDensity(k72, toolbox)) &&
           WriteSeed(directory, "backup", WithDensity(k96, backup)) &&
           WriteSeed(directory, "plain", WithDensity(k96, plain));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Dialog dialog;
    const double density = kLowestDensity + data[0] * kDensityStep;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    DialogTemplate parsed;
    const bool parses = ParseDialogTemplate(bytes.data(), bytes.size(), &parsed);
    if (parses)
        CheckWrittenAgain(parsed);

    RegisterResource(ResourceKind::Dialog, kInputTemplate, bytes);
    const std::vector<LRESULT> before = dialog.Fonts();
    {
        CDlgFontResizer resizer;
        const bool taken = resizer.SetFont(nullptr, dialog.Window(), kInputTemplate, density);
        Check(!taken || parses, "the resizer took a template that does not parse");
        Drain();
        Rect client;
        GetClientRect(dialog.Window(), &client);
        Check(client.Width() <= kMaxSide && client.Height() <= kMaxSide, "the dialog was laid out past any screen");
        Check(resizer.Restore() == taken, "the resizer let go of fonts it had not taken");
    }
    Check(dialog.Fonts() == before, "a window did not get its font back");
    Drain();
    return 0;
}
