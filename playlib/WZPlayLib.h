#pragma once

// The library's interface as its callers see it: the records that cross it and the exports.
// Records keep the sizes the recorder and the viewer rely on; where a record holds a pointer,
// the pointer is 64-bit and the record's size is asserted here.

#include <cstddef>
#include <cstdint>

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
    int32_t time;       // the number of the video frame the sample belongs to
    uint8_t valid;      // 1 fix; 0 no fix (only the time holds)
    double latitude;    // degrees, south negative
    double longitude;   // degrees, west negative
    double speed;       // km/h
    double direction;   // degrees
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
    uint8_t entryIndex;       // header byte 16, or the card entry's running index
    uint8_t framesPerSecond;
    uint8_t startTime[6];     // year - 2000, month, day, hour, minute, second (local time)
    uint16_t sizeMiB;
    uint8_t state;            // header byte 26, the file's attribute flags, or the card entry's lock byte
    uint8_t noFrames;         // 1 when the recording has no usable frames
    uint8_t extra[2];         // header bytes 28, 29, or 0
    uint8_t unknown26[2];
    uint32_t totalFrames;
    const char16_t* path;
    uint64_t fileSize;
    uint8_t attributes;       // kFileAttrReadOnly | kFileAttrSystem, or 0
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

// Progress of a long card tool (user value, percent).
using ProgressCallback = void (*)(uintptr_t user, int32_t percent);

WZ_EXPORT void WZ_Media_SetVendorID_IF(void* ignored, int32_t vendorId, int32_t optionWord);
WZ_EXPORT int32_t WZ_Media_Set_Event_Callback_IF(void* ignored, int32_t key, EventCallback callback, uintptr_t user);
WZ_EXPORT int32_t WZ_Media_SetBackupPassword_IF(void* ignored, const char* password, const char16_t* hint);

WZ_EXPORT VectStrComp* VectStrComp_Create();
WZ_EXPORT void VectStrComp_Delete(VectStrComp* list);
WZ_EXPORT void VectStrComp_Append(VectStrComp* list, const void* bytes, int32_t length);
WZ_EXPORT void* VectStrComp_GetAt(VectStrComp* list, int32_t index, int32_t* length);
WZ_EXPORT int32_t VectStrComp_GetNum(VectStrComp* list);
WZ_EXPORT void WZ_DeleteArr(void* block);
WZ_EXPORT void WZ_Delete(void* block);
