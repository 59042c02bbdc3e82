#include "LibrarySession.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "CardArgument.h"
#include "CardMessages.h"
#include "ProtectedMessage.h"
#include "RecordingFileCause.h"
#include "base/WZPlayLib.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

namespace {

constexpr int32_t kPasswordKey = 0;
constexpr int32_t kSourceModeFiles = 1;
constexpr int32_t kSourceModeCard = 2;

// Answers the library's request for the password of a protected recording with the one the
// person gave; without one the recording is given up.
int32_t AnswerPassword(int32_t key, void* data, uintptr_t user)
{
    const auto* password = reinterpret_cast<const std::string*>(user);
    if (key != kPasswordKey || !data || password->empty())
        return 0;
    static_cast<PasswordRequest*>(data)->password = password->c_str();
    return 1;
}

bool HasRecordingExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".avi";
}

// Why a regular file given as the source is neither a recording nor a card image, to follow its
// path; empty when it may be a card image (it can be read, holds bytes and is not named as a
// recording).
std::string NoRecordingReason(const std::string& path, const RecordingFileFacts& facts)
{
    switch (facts.start) {
    case RecordingFileStart::Unreadable: return facts.cause;
    case RecordingFileStart::Empty: return facts.cause + ", neither a recording nor a card image";
    default: return HasRecordingExtension(path) ? "not a recording: " + facts.cause : std::string();
    }
}

// Why a file that begins as a recording did not load.
std::string NotLoadedReason(const RecordingFileFacts& facts, const std::string& password)
{
    if (facts.start != RecordingFileStart::Protected)
        return "this is not a recording the library reads";
    return ProtectedMessage("the recording", 1, password);
}

// Why a folder's files gave the player no recording: protected ones that want a password, or
// another one, or none that plays at all.
std::string EmptyFolderReason(const std::vector<std::string>& paths, const std::string& password)
{
    const auto locked = std::count_if(paths.begin(), paths.end(), [](const std::string& path) {
        return ExamineRecordingFile(path).start == RecordingFileStart::Protected;
    });
    if (locked == 0)
        return "the folder holds no recording";
    return ProtectedMessage(locked == 1 ? "the folder's recording" : "the folder's recordings",
                            static_cast<size_t>(locked), password);
}

}  // namespace

LibrarySession::LibrarySession(const LibraryExports& library, NotificationWindow& notifications, platform::HWND video0,
                               platform::HWND video1)
    : m_library(library), m_notifications(notifications)
{
    m_controller = m_library.WZ_GetObject_IF();
    if (!m_controller)
        return;
    m_library.WZ_SetMessageWnd_IF(m_controller, notifications.Handle(),
                                  reinterpret_cast<intptr_t>(notifications.Handle()));
    m_library.WZ_SetDisplayWnd_IF(m_controller, video0, video1);
    m_player = m_library.WZ_Media_NewObject_IF(m_controller);
    if (!m_player)
        return;
    m_library.WZ_Media_Set_Event_Callback_IF(m_controller, kPasswordKey, &AnswerPassword,
                                             reinterpret_cast<uintptr_t>(&m_password));
    m_library.WZ_Media_EnableAudio_IF(m_controller, 1, 0);
}

LibrarySession::~LibrarySession()
{
    if (m_player) {
        m_library.WZ_Media_Stop_IF(m_player);
        if (m_loaded > 0)
            m_library.WZ_Media_CloseFile_IF(m_player);
    }
    if (m_card)
        m_library.WZ_DiskSystem_Release_IF();
    if (m_controller)
        m_library.WZ_Stop_IF(m_controller);
    m_notifications.Drain();
    if (m_player)
        m_library.WZ_Mdeia_DeleteObject_IF(m_player);
    if (m_controller)
        m_library.WZ_DelObject_IF(m_controller);
}

bool LibrarySession::Open(const std::string& source, const std::string& password, std::string* error)
{
    m_password = password;
    std::error_code failure;
    if (std::filesystem::is_directory(source, failure))
        return OpenFolder(source, error);
    if (std::filesystem::is_regular_file(source, failure)) {
        const RecordingFileFacts facts = ExamineRecordingFile(source);
        if (facts.IsRecording())
            return OpenFile(source, facts, error);
        // The card's messages ("Please select the disk.", "Disk not formatted !!") would blame a
        // card for a file that cannot be one: the file and its fault are named instead.
        *error = NoRecordingReason(source, facts);
        if (!error->empty())
            return false;
    }
    return OpenCard(source, error);
}

bool LibrarySession::OpenCard(const std::string& source, std::string* error)
{
    m_kind = SourceKind::Card;
    const auto drive = ResolveCard(source);
    if (!drive) {
        *error = "Please select the disk. (" + NoCardReason(source) + ")";
        return false;
    }
    const std::u16string driveText = DriveText(*drive);
    const std::u16string password = platform::ToUtf16(m_password);
    // The password check tells why a card does not open, where opening it says only -99; for a
    // card it cannot read at all, or one not in the recorder's format, the opening below names
    // the damaged part or says so in the reader's words.
    platform::SetLastError(platform::kErrorNone);
    const int32_t check = m_library.WZ_CheckPassword_IF(m_controller, driveText.c_str(), password.c_str());
    if (check == kCardToolWrongPassword) {
        *error = ProtectedMessage("the card", 1, m_password);
        return false;
    }
    if (check != 0 && check != kCardToolFailed && check != kCardToolNotInitialised) {
        *error =
            CardToolMessage(check, drive->letter) + " (code " + std::to_string(check) + "; " + DriveFacts(*drive) + ")";
        return false;
    }
    const std::u16string sourceText = platform::ToUtf16("car2://" + std::to_string(drive->physicalNumber));
    const std::u16string volume = {u'\\', u'\\', u'.', u'\\', static_cast<char16_t>(drive->letter), u':'};
    m_library.WZ_SetSource_IF(m_controller, sourceText.c_str());
    m_library.WZ_SetDiskName_IF(m_controller, volume.c_str());
    m_library.WZ_Media_SetMediaSourceMode_IF(m_player, kSourceModeCard);
    const int32_t opened = m_library.WZ_DiskSystem_Init_IF(driveText.c_str(), password.c_str());
    if (opened != 0) {
        *error = CardOpenMessage(opened, drive->letter) + " (code " + std::to_string(opened) + "; " +
                 DriveFacts(*drive) + ")";
        return false;
    }
    m_card = drive;
    m_loaded = m_library.WZ_Media_LoadFileList_IF(m_player, nullptr);
    return true;
}

bool LibrarySession::OpenFolder(const std::string& source, std::string* error)
{
    m_kind = SourceKind::Folder;
    std::vector<std::string> paths;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(source, failure))
        if (entry.is_regular_file(failure) && HasRecordingExtension(entry.path()))
            paths.push_back(entry.path().string());
    if (failure) {
        *error = "the folder cannot be read: " + failure.message();
        return false;
    }
    std::sort(paths.begin(), paths.end());
    m_library.WZ_Media_SetMediaSourceMode_IF(m_player, kSourceModeFiles);
    VectStrComp* list = m_library.VectStrComp_Create();
    for (const std::string& path : paths) {
        const std::u16string wide = platform::ToUtf16(path);
        m_library.VectStrComp_Append(list, wide.c_str(), static_cast<int32_t>((wide.size() + 1) * sizeof(char16_t)));
    }
    m_loaded = m_library.WZ_Media_LoadFileList_IF2(m_player, list);
    m_library.VectStrComp_Delete(list);
    if (m_loaded < 1) {
        *error = EmptyFolderReason(paths, m_password);
        return false;
    }
    return true;
}

bool LibrarySession::OpenFile(const std::string& source, const RecordingFileFacts& facts, std::string* error)
{
    m_kind = SourceKind::File;
    m_library.WZ_Media_SetMediaSourceMode_IF(m_player, kSourceModeFiles);
    const std::u16string path = platform::ToUtf16(source);
    m_loaded = m_library.WZ_Media_LoadFile_IF(m_player, path.c_str());
    if (m_loaded < 1) {
        *error = NotLoadedReason(facts, m_password);
        return false;
    }
    return true;
}

std::vector<WZFileInfo> LibrarySession::Records() const
{
    std::vector<WZFileInfo> records;
    int32_t index = 0;
    for (auto* record = m_library.WZ_Media_GetFirstRecord_IF(m_player, &index); record;
         record = m_library.WZ_Media_GetNextRecord_IF(m_player, record))
        records.push_back(*static_cast<const WZFileInfo*>(record));
    return records;
}
