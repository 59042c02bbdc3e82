#include "main/WZPLAYDlg.h"

#include "platform/core/Text.h"
#include "platform/core/Trace.h"

using namespace platform;

// Files or a folder dropped on the window replace the open source with a list of those paths.

namespace {

// Every dropped path, each read whole whatever its length.
std::vector<std::u16string> DroppedPaths(HDROP drop)
{
    std::vector<std::u16string> paths;
    const uint32_t count = DragQueryFile(drop, kDragQueryCount, nullptr, 0);
    for (uint32_t index = 0; index < count; ++index) {
        const uint32_t length = DragQueryFile(drop, index, nullptr, 0);
        if (length == 0)
            continue;
        std::u16string path(length + 1, u'\0');
        path.resize(DragQueryFile(drop, index, path.data(), length + 1));
        Trace("DropFiles filepath = %s\n", ToUtf8(path).c_str());
        paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace

void CWZPLAYDlg::OnDropFiles(HDROP drop)
{
    Trace("Detect DropFiles\n");
    std::vector<std::u16string> paths = DroppedPaths(drop);
    DragFinish(drop);
    if (paths.empty())
        return;
    m_source.ChooseFiles(std::move(paths));
    m_source.SetOpening(true);
    m_playback.SetPaused(true);
    SetPlayButtonState(1);
    StopStepping(true);
    OpenSource(true);
    m_source.SetOpening(false);
}
