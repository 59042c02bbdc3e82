#pragma once

#include "platform/gfx/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTypes.h"

#include <memory>
#include <string>

namespace gallery {

// The gallery dialog's template and the ids of its controls.
constexpr int kGalleryDialog = 950;
enum GalleryId : int {
    kNormalButton = 1001,
    kDisabledButton = 1002,
    kChecked = 1010,
    kUnchecked = 1011,
    kIndeterminate = 1012,
    kDisabledCheck = 1013,
    kRadioSmall = 1020,
    kRadioMedium = 1021,
    kRadioLarge = 1022,
    kTextStatic = 1030,
    kIconStatic = 1031,
    kBitmapStatic = 1032,
    kNameEdit = 1040,
    kPasswordEdit = 1041,
    kReadOnlyEdit = 1042,
    kDisabledEdit = 1043,
    kListBox = 1050,
    kCombo = 1051,
    kListView = 1060,
    kProgress = 1070,
    kMarquee = 1071,
    kTrackbar = 1072,
    kTabs = 1080,
    kDate = 1081,
    kTime = 1082,
    kLink = 1090,
};
// The popup menu's commands.
enum GalleryCommand : int { kMenuPlay = 2001, kMenuLoop, kMenuCsv, kMenuKml, kMenuProperties };

// Registers the standard controls and the gallery's template.
void RegisterGallery();

// What the gallery's controls hold and show: filled in once the dialog has made them. The
// images stay alive while the object does.
class GalleryContent {
public:
    void Fill(platform::HWND dialog);
    // A tooltip over the normal push button (shown with TTM_POPUP while the pointer rests there).
    platform::HWND ToolTip() const { return m_toolTip; }

private:
    std::unique_ptr<platform::ImageList> m_smallImages;
    platform::HWND m_toolTip = nullptr;

    void FillChecks(platform::HWND dialog);
    void FillStatics(platform::HWND dialog);
    void FillLists(platform::HWND dialog);
    void FillListView(platform::HWND list);
    void FillBars(platform::HWND dialog);
    void FillTabsAndPickers(platform::HWND dialog);
    void MakeToolTip(platform::HWND dialog);
};

// A context menu with a checked item, a separator and a submenu (the submenu is item 3).
platform::HMENU MakeGalleryMenu();

// One line naming a notification the gallery's controls send their dialog (a click, a choice,
// a list view item's state change), empty for the rest; used to compare backends.
std::string DescribeNotification(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);

}  // namespace gallery
