#pragma once

#include "dialogs/SourceRecords.h"
#include "dialogs/SourceSlots.h"

#include <functional>
#include <string>
#include <vector>

// What the main window keeps about the source to open: the source dialog and the password
// prompt write it, the main window's Open command reads it.
struct SourceChoice {
    explicit SourceChoice(const LibraryExportTable& library) : slots(library) {}

    static constexpr char kCard = 'C';
    static constexpr char kPathList = 'L';

    SourceSlots slots;
    STRUCT_SOURCE m_srcChosen;
    char m_cSourceKind = 0;
    std::u16string m_strPassword;
    std::u16string m_strDevice;
    std::u16string m_strFile;
    std::vector<std::u16string> m_vecFiles;
    std::vector<driver> m_vecDriver;
    bool m_bNeedPassword = false;
    bool m_bFolderChosen = false;
    // Puts the main window back at the frame last chosen with its position slider (its
    // SetPlayPosition with its m_nSliderPos); the source dialog does so whenever it ends.
    std::function<void()> returnToSliderPosition;
};
