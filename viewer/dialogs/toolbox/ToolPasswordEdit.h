#pragma once

#include "platform/ui/UiTypes.h"

#include <cstddef>

class ViewerApp;

// A ToolBox password edit: it takes at most kMaxCharacters characters, each one the password
// rule allows; any other typed character is dropped with message 185. Each edit keeps its own
// previous procedure, so two ToolBoxes never share one.
class ToolPasswordEdit {
public:
    static constexpr size_t kMaxCharacters = 8;

    ToolPasswordEdit() = default;
    ~ToolPasswordEdit();
    ToolPasswordEdit(const ToolPasswordEdit&) = delete;
    ToolPasswordEdit& operator=(const ToolPasswordEdit&) = delete;

    // Filters the edit's typed characters until Restore; refusals speak in the app's language.
    void Subclass(platform::HWND edit, const ViewerApp& app);
    // Gives the edit its previous procedure back; nothing when it is not subclassed.
    void Restore();

private:
    void PasteFiltered(platform::HWND edit);
    platform::LRESULT ToolPasswordEditProc(platform::HWND edit, uint32_t message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);

    const ViewerApp* m_app = nullptr;
    platform::HWND m_edit = nullptr;
    platform::WindowProc m_previous;
};
