#include "MainWindowRun.h"

#include "CardPasswordPrompt.h"
#include "SourceDialog.h"

#include "platform/core/Tick.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kQuitAfterOption[] = "--quit-after-ms";
constexpr uint32_t kIdleSliceMs = 10;

void StayFor(int32_t milliseconds)
{
    const uint64_t end = platform::TickCount64() + static_cast<uint64_t>(milliseconds);
    platform::MSG msg;
    while (platform::TickCount64() < end) {
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            platform::DispatchMessage(msg);
        platform::SleepMs(kIdleSliceMs);
    }
}

}  // namespace

StartOptions TakeStartOptions(int& argc, char** argv)
{
    StartOptions options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kQuitAfterOption) == 0 && i + 1 < argc)
            options.quitAfterMs = std::atoi(argv[++i]);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return options;
}

int RunMainWindow(ViewerApp& app, const StartOptions& options)
{
    app.ReadUiLanguage();
    if (options.quitAfterMs >= 0) {
        StayFor(options.quitAfterMs);
        return EXIT_SUCCESS;
    }
    SourceChoice choice(ExportTable());
    choice.slots.Ensure(0);
    SourceDialog dialog(app, ExportTable(), choice, &choice.m_srcChosen);
    if (dialog.DoModal(app.m_pMainDlg) == platform::IDOK && choice.m_cSourceKind == SourceChoice::kCard &&
        choice.m_bNeedPassword)
        PromptCardPassword(app, ExportTable(), choice);
    return EXIT_SUCCESS;
}
