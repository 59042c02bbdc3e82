#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/LibraryExports.h"
#include "NotificationWindow.h"
#include "RecordingFileCause.h"
#include "platform/core/DriveTable.h"
#include "platform/ui/UiTypes.h"

using ControllerHandle = decltype(::WZ_GetObject_IF());
using PlayerHandle = decltype(::WZ_Media_NewObject_IF(nullptr));

// What a tool opened: a recorder card (a card image or a card's device), a folder of
// recordings, or one recording file.
enum class SourceKind { Card, Folder, File };

// A controller and the player, set up through the exports in the order the viewer uses them,
// with one source opened and its recordings loaded. The destructor closes the source and
// releases both in the viewer's order.
class LibrarySession {
public:
    // The notification window receives every notification (those still queued are handed over
    // before the player goes, while what they point to is there); the two video windows show
    // the player's channels.
    LibrarySession(const LibraryExports& library, NotificationWindow& notifications, platform::HWND video0,
                   platform::HWND video1);
    ~LibrarySession();

    LibrarySession(const LibrarySession&) = delete;
    LibrarySession& operator=(const LibrarySession&) = delete;

    // False when the controller or the player could not be made.
    bool Ready() const { return m_controller && m_player; }

    // Opens SOURCE as a card, a folder or a file (the password opens a card that has one, and
    // protected recordings) and loads its recordings. False with the message to show; a card
    // that opens but holds no recording is not a failure.
    bool Open(const std::string& source, const std::string& password, std::string* error);

    SourceKind Kind() const { return m_kind; }
    ControllerHandle Controller() const { return m_controller; }
    PlayerHandle Player() const { return m_player; }
    // The loaded list, in the player's order (the indexes the group jobs and seeks take).
    std::vector<WZFileInfo> Records() const;

private:
    bool OpenCard(const std::string& source, std::string* error);
    bool OpenFolder(const std::string& source, std::string* error);
    bool OpenFile(const std::string& source, const RecordingFileFacts& facts, std::string* error);

    const LibraryExports& m_library;
    NotificationWindow& m_notifications;
    ControllerHandle m_controller = nullptr;
    PlayerHandle m_player = nullptr;
    SourceKind m_kind = SourceKind::File;
    std::optional<platform::DriveInfo> m_card;
    std::string m_password;
    int m_loaded = 0;
};
