#pragma once

#include "dialogs/DriveScan.h"
#include "dialogs/SourceChoice.h"

#include "platform/ui/Dialog.h"

#include <functional>
#include <vector>

class ViewerApp;

namespace platform {
class ComboBox;
class Edit;
}  // namespace platform

// The source dialog: the user picks a card drive, a folder of recordings or one recording file.
// It opens nothing itself: it writes the choice into the main window's SourceChoice and, for a
// card, hands the card's source text to the first controller; IDOK after a choice, IDCANCEL
// when closed.
class SourceDialog : public platform::Dialog {
public:
    static constexpr int kTemplateId = 210;
    enum ControlId : int {
        kDiskRadio = 1038,
        kDriveList = 1049,
        kPathRadio = 1094,
        kFolderEdit = 1036,
        kBrowseFolder = 1001,
        kFileRadio = 1109,
        kFileEdit = 1093,
        kBrowseFile = 1000,
        kPasswordEdit = 1025,
        kApply = 1005,
    };
    // The most characters the password field takes.
    static constexpr int kPasswordLimit = 8;

    using DeviceProbe = std::function<DeviceNumber(char16_t letter)>;

    SourceDialog(const ViewerApp& app, const LibraryExportTable& library, SourceChoice& choice, STRUCT_SOURCE* target);

    // How a drive's volume is opened (the system's volume, unless a test says otherwise).
    void SetDeviceProbe(DeviceProbe probe) { m_probe = std::move(probe); }

    // The drive scan; usable without a window.
    bool RefreshDrives();
    const std::vector<STRUCT_SOURCE>& UsableDrives() const { return m_usable; }
    char Kind() const { return m_kind; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, platform::HWND control) override;
    void OnCancel() override;

private:
    void SetTexts();
    void ApplyMainFont();
    void FillDriveList();
    platform::ComboBox* DriveList() const;
    // The drive list's selection, or -1.
    int SelectedDrive() const;
    platform::Edit* PasswordEdit() const;
    platform::HWND PasswordLabel() const;
    void SelectKind(char kind, int radio);
    void OnDriveSelected();
    void OnBrowseFile();
    void OnBrowseFolder();
    void OnApply();
    bool ApplyPathList(int editId);
    bool ApplyCard();
    bool GiveCardToController();
    void ReturnToSliderPosition() const;
    void Finish();

    const ViewerApp& m_app;
    const LibraryExportTable& m_library;
    SourceChoice& m_choice;
    STRUCT_SOURCE* m_target;
    DeviceProbe m_probe = GetDeviceNumber;
    std::vector<STRUCT_SOURCE> m_usable;
    char m_kind = SourceChoice::kCard;
};
