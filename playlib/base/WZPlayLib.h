#pragma once

// The library's interface as its callers see it: the records that cross it and the exports.
// Records keep the sizes the recorder and the viewer rely on; where a record holds a pointer,
// the pointer is 64-bit and the record's size is asserted here.

#include <cstddef>
#include <cstdint>

#include "platform/ui/UiTypes.h"

#define WZ_EXPORT extern "C" __attribute__((visibility("default")))

// A list of byte records: item i is lengths[i] bytes at data + offsets[i].
struct VectStrComp {
    int32_t count;
    uint8_t* data;
    int32_t* offsets;
    int32_t* lengths;
};
static_assert(sizeof(VectStrComp) == 32, "VectStrComp: count and three 64-bit pointers");
static_assert(offsetof(VectStrComp, data) == 8, "VectStrComp layout");

// One GPS sample of a recording, as WM_WZ_GPS_DATA carries it and the GPS export appends it.
#pragma pack(push, 1)
struct _GpsValEntry {
    int32_t time;      // the number of the video frame the sample belongs to
    uint8_t valid;     // 1 fix; 0 no fix (only the time holds)
    double latitude;   // degrees, south negative
    double longitude;  // degrees, west negative
    double speed;      // km/h
    double direction;  // degrees
};
#pragma pack(pop)
static_assert(sizeof(_GpsValEntry) == 37, "_GpsValEntry: packed 37 bytes");

// One G-sensor sample, scaled by the recording's gains and kept within -1024..1024 (512 = 1 g).
#pragma pack(push, 1)
struct GSENSOR_VALENTRY {
    uint16_t frameNumber;
    int16_t x;
    int16_t y;
    int16_t z;
};
// What WM_WZ_GSENSOR_INFO points at: the bytes of samples in the block WM_WZ_GSENSOR_DATA
// points at (0 = none), and the recording's three gains.
struct GSensorInfo {
    int32_t length;
    uint8_t gain[3];
};
#pragma pack(pop)
static_assert(sizeof(GSENSOR_VALENTRY) == 8, "GSENSOR_VALENTRY: 8 bytes");
static_assert(sizeof(GSensorInfo) == 7, "GSensorInfo: packed 7 bytes");

// Event callback (key, key's data, user value) -> int. Key 0 asks for the password of a
// protected recording, key 1 filters recordings while a list loads.
using EventCallback = int (*)(int32_t key, void* data, uintptr_t user);
// The data of the key-0 event call, made when a protected recording needs a password. The
// callback answers by pointing password at an 8-bit, NUL-terminated text that stays readable
// until the call returns to the library; left null, it gives up on the recording.
struct PasswordRequest {
    const char16_t* path;  // the recording as it was opened
    const char16_t* hint;  // from the recording's "cryp" chunk, or null
    const char* password;
};
static_assert(sizeof(PasswordRequest) == 24, "PasswordRequest: three 64-bit pointers");

// One recording of the loaded list. Bytes 0..31 are bytes 4..35 of the recording's recorder
// header, some of them replaced by the loader (see the comments); the path is a string owned by
// the list, valid until the next load, source-mode switch or the player's end.
#pragma pack(push, 1)
struct WZFileInfo {
    uint8_t kind;
    uint16_t width;
    uint16_t height;
    uint8_t unknown5[6];
    uint8_t resolutionClass;
    uint8_t entryIndex;  // header byte 16, or the card entry's running index
    uint8_t framesPerSecond;
    uint8_t startTime[6];  // year - 2000, month, day, hour, minute, second (local time)
    uint16_t sizeMiB;
    uint8_t state;     // header byte 26, the file's attribute flags, or the card entry's lock byte
    uint8_t noFrames;  // 1 when the recording has no usable frames
    uint8_t extra[2];  // header bytes 28, 29, or 0
    uint8_t unknown26[2];
    uint32_t totalFrames;
    const char16_t* path;
    uint64_t fileSize;
    uint8_t attributes;  // kFileAttrReadOnly | kFileAttrSystem, or 0
};
#pragma pack(pop)
static_assert(sizeof(WZFileInfo) == 49, "WZFileInfo: 32 header bytes, a 64-bit path pointer, size and flags");
static_assert(offsetof(WZFileInfo, startTime) == 14 && offsetof(WZFileInfo, sizeMiB) == 20 &&
                  offsetof(WZFileInfo, totalFrames) == 28 && offsetof(WZFileInfo, path) == 32 &&
                  offsetof(WZFileInfo, fileSize) == 40 && offsetof(WZFileInfo, attributes) == 48,
              "WZFileInfo layout");
constexpr uint8_t kFileAttrReadOnly = 2;
constexpr uint8_t kFileAttrSystem = 8;

// One group of a group job, as the viewer hands an array of them to the library: recordings
// first .. first + count - 1 of the player's list. The target is the base path of the group's
// output files (or the output folder of the GPS-log export); a job that writes files refuses a
// target that is empty or has no terminator within its field.
#pragma pack(push, 1)
struct JobGroupRecord {
    uint8_t unread[8];
    int32_t first;
    int32_t count;
    char16_t target[254];  // at most 253 characters and the terminator
    char name[100];        // 8-bit, terminated: the group's KML placemark name
};
#pragma pack(pop)
static_assert(sizeof(JobGroupRecord) == 624, "JobGroupRecord: 624 bytes");
static_assert(offsetof(JobGroupRecord, first) == 8 && offsetof(JobGroupRecord, target) == 16 &&
                  offsetof(JobGroupRecord, name) == 524,
              "JobGroupRecord layout");

// Progress of a long card tool (user value, percent), called on the tool's own thread.
using ProgressCallback = void (*)(uintptr_t user, int32_t percent);

// One valid segment of the card's GPS log.
#pragma pack(push, 1)
struct GPSLOG_LIST {
    uint8_t start[6];   // year - 2000, month, day, hour, minute, second
    uint32_t position;  // in the GPS-log file: slot offset + 0x20000
    uint32_t length;
};
#pragma pack(pop)
static_assert(sizeof(GPSLOG_LIST) == 14, "GPSLOG_LIST: packed 14 bytes");

// One "USR1" record of a recording in the index block of WZ_Media_ReadUserData_IF: the audio
// chunk it was carried by (ordinal among all audio chunks) and where its bytes lie in the data block.
struct UserDataIndexEntry {
    int32_t chunkNumber;
    int32_t offset;
    int32_t length;
};
static_assert(sizeof(UserDataIndexEntry) == 12, "UserDataIndexEntry: 12 bytes");

// Results of opening the card (WZ_DiskSystem_Init_IF and the reader behind it).
enum QDiskInitResult : int {
    kDiskInitOk = 0,
    kDiskInitNoDrive = -1,
    kDiskInitNotOpened = -2,
    kDiskInitBadMBR = -3,
    kDiskInitBadVBR = -4,
    kDiskInitNotRecorderCard = -5,
    kDiskInitNoFileTable = -6,
    kDiskInitAccessDenied = -8,
};
// The result WZ_DiskSystem_Init_IF gives for a wrong password or when no player exists.
constexpr int32_t kDiskInitRefused = -99;

// Results of the card tools (WZ_SetPasswd_IF, WZ_CheckPassword_IF, WZ_FWUpdate_IF, the
// settings, the format's error); the callers turn each into their own message.
enum CardToolResult : int {
    kCardToolOk = 0,
    kCardToolFailed = -1,            // not found, not opened, or an I/O failure
    kCardToolEmptyOldMismatch = -2,  // old password given empty, but the card has another
    kCardToolOldMismatch = -3,
    kCardToolWrongPassword = -4,
    kCardToolBadImage = -5,  // firmware image not acceptable
    kCardToolNoMemory = -6,
    kCardToolNotInitialised = -7,  // no signature or no recorder label
    kCardToolTooSmall = -8,        // 2 GiB or less
    kCardToolDigestNotWritten = -12,
    kCardToolAccessRefused = -13,
    kCardToolReadOnly = -14,  // the card may be read but not written; nothing was written
};

// The two objects behind the exports; callers hold them as opaque handles.
class WZCtrl;
class MediaPlayCtrl;
using WZWindow = platform::HWND;

// Controller.
WZ_EXPORT WZCtrl* WZ_GetObject_IF();
WZ_EXPORT void WZ_DelObject_IF(WZCtrl* controller);
WZ_EXPORT void WZ_SetDiskName_IF(WZCtrl* controller, const char16_t* name);
WZ_EXPORT void WZ_SetMessageWnd_IF(WZCtrl* controller, WZWindow window, intptr_t value);
WZ_EXPORT void WZ_SetDisplayWnd_IF(WZCtrl* controller, WZWindow channel0, WZWindow channel1);
WZ_EXPORT void WZ_SetSource_IF(WZCtrl* controller, const char16_t* source);
WZ_EXPORT const char16_t* WZ_GetSource_IF(WZCtrl* controller);
WZ_EXPORT bool WZ_BackupByGroup_IF(WZCtrl* controller, const JobGroupRecord* groups, int32_t groupCount,
                                   int32_t jobCode);
WZ_EXPORT bool WZ_BackupByTime_IF(WZCtrl* controller, const char16_t* target, int32_t value1, int32_t value2,
                                  int32_t value3, int32_t value4, int32_t value5, int32_t jobCode);
WZ_EXPORT void WZ_Stop_IF(WZCtrl* controller);

// Card tools: any controller, any thread; the drive text starts with the drive letter.
WZ_EXPORT bool WZ_DoFormat_IF(WZCtrl* controller, const char16_t* drive, const uint8_t* image, uint32_t imageLength,
                              ProgressCallback callback, uintptr_t user, int32_t* error);
WZ_EXPORT bool WZ_DoRmvFormat_IF(WZCtrl* controller, const char16_t* drive, ProgressCallback callback, uintptr_t user);
WZ_EXPORT int32_t WZ_SetPasswd_IF(WZCtrl* controller, const char16_t* drive, const char16_t* oldPassword,
                                  const char16_t* newPassword);
WZ_EXPORT int32_t WZ_CheckPassword_IF(WZCtrl* controller, const char16_t* drive, const char16_t* password);
WZ_EXPORT int32_t WZ_FWUpdate_IF(WZCtrl* controller, const char16_t* drive, const uint8_t* image, uint32_t imageLength,
                                 uint32_t headerWord, uint32_t expectedWord, uint32_t positionMiB);
WZ_EXPORT int32_t WZ_DeviceSetting_IF(WZCtrl* controller, const char16_t* drive, int32_t resolution, int32_t frameRate,
                                      int32_t tvOut, int32_t microphone, int32_t sensitivityX, int32_t sensitivityY,
                                      int32_t sensitivityZ);
WZ_EXPORT int32_t WZ_TimeZoneSetting_IF(WZCtrl* controller, const char16_t* drive, int8_t hours);
WZ_EXPORT int32_t WZ_SDCardSpeedTest_IF(WZCtrl* controller, const char16_t* drive, ProgressCallback callback,
                                        uintptr_t user);

// Player.
WZ_EXPORT MediaPlayCtrl* WZ_Media_NewObject_IF(WZCtrl* controller);
WZ_EXPORT void WZ_Mdeia_DeleteObject_IF(MediaPlayCtrl* player);
WZ_EXPORT void WZ_Media_Init_IF(int32_t value);
WZ_EXPORT int32_t WZ_Media_OpenFile_IF(MediaPlayCtrl* player, const char16_t* path);
WZ_EXPORT int32_t WZ_Media_LoadFile_IF(MediaPlayCtrl* player, const char16_t* path);
WZ_EXPORT int32_t WZ_Media_LoadFileList_IF(MediaPlayCtrl* player, const char16_t* folder);
WZ_EXPORT int32_t WZ_Media_LoadFileList_IF2(MediaPlayCtrl* player, const VectStrComp* paths);
WZ_EXPORT int32_t WZ_Media_LoadFileListWithoutSorting_IF(MediaPlayCtrl* player, const VectStrComp* paths);
WZ_EXPORT int32_t WZ_Media_CloseFile_IF(MediaPlayCtrl* player);
WZ_EXPORT const WZFileInfo* WZ_Media_GetFirstRecord_IF(MediaPlayCtrl* player, int32_t* index);
WZ_EXPORT const WZFileInfo* WZ_Media_GetNextRecord_IF(MediaPlayCtrl* player, const WZFileInfo* record);
WZ_EXPORT bool WZ_Media_Play_IF(MediaPlayCtrl* player);
WZ_EXPORT void WZ_Media_Stop_IF(MediaPlayCtrl* player);
WZ_EXPORT int32_t WZ_Media_Pause_IF(MediaPlayCtrl* player);
WZ_EXPORT bool WZ_Media_IsPlaying_IF(MediaPlayCtrl* player);
WZ_EXPORT bool WZ_Media_IsOpen_IF(MediaPlayCtrl* player);
WZ_EXPORT int32_t WZ_Media_SeekVideo_IF(MediaPlayCtrl* player, int32_t frame);
WZ_EXPORT int32_t WZ_Media_SeekList_IF(MediaPlayCtrl* player, int32_t index);
WZ_EXPORT int32_t WZ_Media_SetRecurrent_IF(MediaPlayCtrl* player, int32_t first, int32_t last);
WZ_EXPORT void WZ_Media_SetSpeed_IF(MediaPlayCtrl* player, int32_t speedIndex);
WZ_EXPORT void WZ_Media_SetMediaSourceMode_IF(MediaPlayCtrl* player, int32_t mode);

// Display settings and snapshots of the player's controller; the first value is not used.
WZ_EXPORT int32_t WZ_Media_SnapShot_IF(void* ignored, int32_t notice, int32_t value, uint32_t colour,
                                       const char16_t* path);
WZ_EXPORT void WZ_Media_EnableAudio_IF(void* ignored, int32_t value1, int32_t value2);
WZ_EXPORT void WZ_Media_SetVolume_IF(void* ignored, int32_t level);
WZ_EXPORT void WZ_Media_SetChannel_IF(void* ignored, int32_t mode);
WZ_EXPORT void WZ_Media_SetRotation_IF(void* ignored, int32_t rotation);
WZ_EXPORT void WZ_Media_SetRatio_IF(void* ignored, int32_t ratio);
WZ_EXPORT void WZ_Media_Refresh_IF(void* ignored);

// Group jobs on the player's controller; true when the job started.
WZ_EXPORT bool WZ_Media_BackupByGroup_IF(void* ignored, const JobGroupRecord* groups, int32_t groupCount,
                                         int32_t option);
WZ_EXPORT bool WZ_Media_DeleteByGroup_IF(void* ignored, const JobGroupRecord* groups, int32_t groupCount,
                                         int32_t option);
WZ_EXPORT bool WZ_Media_RepairByGroup_IF(void* ignored, const JobGroupRecord* groups, int32_t groupCount,
                                         int32_t option);
WZ_EXPORT bool WZ_Media_UnlockByGroup_IF(void* ignored, const JobGroupRecord* groups, int32_t groupCount,
                                         int32_t option);
WZ_EXPORT bool WZ_Media_KmlByGroup_IF(void* ignored, const JobGroupRecord* groups, int32_t groupCount, int32_t option);

// Recording data.
WZ_EXPORT bool WZ_Media_GetGPS_IF(MediaPlayCtrl* player, VectStrComp* list, int32_t first, int32_t count);
WZ_EXPORT bool WZ_Media_GetGSensor_IF(MediaPlayCtrl* player, VectStrComp* list, int32_t first, int32_t count);
WZ_EXPORT bool WZ_Media_ExGPSLog_IF(const char16_t* folder, const VectStrComp* segments);
WZ_EXPORT void WZ_Media_SetColor_IF(void* ignored, int32_t brightness, int32_t contrast, int32_t saturation);
// Both blocks are the caller's, released with WZ_DeleteArr.
WZ_EXPORT int32_t WZ_Media_ReadUserData_IF(MediaPlayCtrl* player, int32_t index, uint8_t** table, int32_t* tableLength,
                                           uint8_t** data, int32_t* dataLength);
WZ_EXPORT void WZ_Media_SetDisplay_IF(void* ignored, int32_t enabled);
WZ_EXPORT bool WZ_Media_ExportIQ_IF(MediaPlayCtrl* player, const char16_t* path);

// Library settings.
WZ_EXPORT void WZ_Media_SetVendorID_IF(void* ignored, int32_t vendorId, int32_t optionWord);
WZ_EXPORT int32_t WZ_Media_Set_Event_Callback_IF(void* ignored, int32_t key, EventCallback callback, uintptr_t user);
WZ_EXPORT int32_t WZ_Media_SetBackupPassword_IF(void* ignored, const char* password, const char16_t* hint);

// The card reader.
WZ_EXPORT int32_t WZ_DiskSystem_Init_IF(const char16_t* drive, const char16_t* password);
WZ_EXPORT bool WZ_DiskSystem_IsInit_IF();
WZ_EXPORT void WZ_DiskSystem_Release_IF();
WZ_EXPORT int32_t WZ_DiskSystem_LoadFileEntry_IF();
// A new list the caller releases with VectStrComp_Delete.
WZ_EXPORT VectStrComp* WZ_DiskSystem_LoadGpsLogList_IF();
// A new list, one wide path with its terminator per loaded recording; released with VectStrComp_Delete.
WZ_EXPORT VectStrComp* WZ_Media_GetFileName_List_IF(MediaPlayCtrl* player);
// The text is copied; the caller may change its buffer at once.
WZ_EXPORT void WZ_Media_OsdDraw_IF(int32_t x, int32_t y, const char16_t* text, int32_t length, uint32_t colour,
                                   int32_t outline, int32_t enable);

// List carrier and release.
WZ_EXPORT VectStrComp* VectStrComp_Create();
WZ_EXPORT void VectStrComp_Delete(VectStrComp* list);
WZ_EXPORT void VectStrComp_Append(VectStrComp* list, const void* bytes, int32_t length);
WZ_EXPORT void* VectStrComp_GetAt(VectStrComp* list, int32_t index, int32_t* length);
WZ_EXPORT int32_t VectStrComp_GetNum(VectStrComp* list);
WZ_EXPORT void WZ_DeleteArr(void* block);
WZ_EXPORT void WZ_Delete(void* block);
