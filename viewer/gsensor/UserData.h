#pragma once

#include "app/LibraryExportTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One user-data record of a recording: the bytes the recorder wrote for one second.
class UserDataEntry {
public:
    UserDataEntry() = default;
    UserDataEntry(const uint8_t* bytes, int32_t length) : m_bytes(bytes), m_length(length) {}

    bool Valid() const { return m_bytes != nullptr; }
    int32_t Length() const { return m_length; }
    // Whether the record holds these ASCII characters at `position`; a record too short to
    // hold them does not.
    bool HasTag(size_t position, const char* tag) const;
    // A two-letter tag followed by a digit of at least '1' (an event the recorder flagged).
    bool HasFlag(size_t position, const char* letters) const;
    // The record's bytes from `position`, `count` of them, or none when the record is shorter.
    const uint8_t* BytesAt(size_t position, size_t count) const;

private:
    const uint8_t* m_bytes = nullptr;
    int32_t m_length = 0;
};

// The tag positions the viewer reads.
namespace UserDataTag {
constexpr size_t kThresholdX = 3;   // "GX", then four decimal characters
constexpr size_t kThresholdY = 10;  // "GY"
constexpr size_t kThresholdZ = 17;  // "GZ"
constexpr size_t kThresholdDigits = 2;
constexpr size_t kThresholdLength = 4;
constexpr size_t kZFlipped = 24;      // "GP2"
constexpr size_t kManualLock = 32;    // "ML" + digit
constexpr size_t kParking = 40;       // "PL"
constexpr size_t kSteering = 44;      // "DH"
constexpr size_t kAcceleration = 48;  // "DA"
constexpr size_t kBraking = 52;       // "DB"
constexpr size_t kEmergency = 56;     // "EL"
constexpr size_t kRO1 = 60;           // "RO1"
constexpr size_t kSpeedOver = 64;     // "SO"
}  // namespace UserDataTag

bool IsUserDataRO1(const UserDataEntry& entry);
bool IsUserDataGP2(const UserDataEntry& entry);

struct GThresholds {
    double x = -1.0;
    double y = -1.0;
    double z = -1.0;
};
// The three thresholds of entry 0 in g (value / 512), or -1.0 each when the entry lacks a tag.
GThresholds ReadGThresholds(const UserDataEntry& entry);

// The user-data records of the current recording, as the library hands them: an index of
// (chunk, offset, length) triples and a data block, both released through the library.
class CUserData {
public:
    explicit CUserData(const LibraryExportTable& library) : m_library(library) {}
    virtual ~CUserData();
    CUserData(const CUserData&) = delete;
    CUserData& operator=(const CUserData&) = delete;

    // Releases what it held and reads the records of recording `index`; true when both blocks
    // came back.
    bool ReadUserData(MediaPlayCtrl* player, int32_t index);
    // Entry n, or an invalid entry when n is out of range or its index entry points outside
    // the data block.
    UserDataEntry GetEntry(int32_t n) const;
    int32_t GetCount() const { return m_entryCount; }
    // Every entry in order: entry n is second n of the recording.
    std::vector<UserDataEntry> Entries() const;

private:
    void Release();

    const LibraryExportTable& m_library;
    uint8_t* m_index = nullptr;
    int32_t m_indexLength = -1;
    uint8_t* m_data = nullptr;
    int32_t m_dataLength = -1;
    int32_t m_entryCount = 0;
};
