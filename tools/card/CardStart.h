#pragma once

#include <memory>
#include <string>

#include "CardLibrary.h"
#include "platform/core/DriveTable.h"

class QDiskSystem;

// What a card tool command (check, passwd, timezone, firmware, speedtest) starts from: the card
// its CARD argument names, the library loaded with the card tools' controller, and the card's
// root as the library takes it ("E:\").
struct CardToolStart {
    // The exit status when the start failed (the person has been told why); 0 when it holds a
    // card and the library.
    int status = 0;
    platform::DriveInfo drive;
    std::unique_ptr<CardLibrary> library;
    ControllerHandle controller = nullptr;
    std::u16string root;
};

// The start for CARD, with the system's last error cleared for the command's call into the
// library; without a library when CARD names no card or the library cannot be loaded.
CardToolStart StartCardTool(const std::string& card);

// Opens the card that CARD names with the library's card reader, for a command that reads or
// writes the card itself. 0 with *card open (the caller releases it) and *drive the card's
// drive; else the exit status, after telling the person why CARD names no card or the card does
// not open.
int OpenCardReader(const std::string& path, QDiskSystem* card, platform::DriveInfo* drive);
