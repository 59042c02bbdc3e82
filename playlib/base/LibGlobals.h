#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

class WZCtrl;
class MediaPlayCtrl;

// The record a backup job hands to the AVI writer to protect the files it writes.
#pragma pack(push, 1)
struct ProtectionRecord {
    int32_t protect;     // 1 after a password was set
    char password[64];   // 8-bit, terminated, at most 63 characters
    char16_t hint[128];  // terminated, at most 127 units
};
#pragma pack(pop)
static_assert(sizeof(ProtectionRecord) == 324, "protection record layout");

constexpr int32_t kMaxBackupPasswordLength = 63;
constexpr int32_t kMaxBackupHintLength = 127;

// The vendor filter applied while a recording list loads.
struct VendorFilter {
    int32_t vendorId;
    int32_t optionWord;
    bool set;
};

// The library's global state. The exports write it on the caller's thread while the player's
// threads, the group-job worker and the card monitor read it, so every field is atomic or
// taken under a lock.
class LibGlobals {
public:
    static LibGlobals& Get();

    std::atomic<WZCtrl*> globalController{nullptr};
    std::atomic<MediaPlayCtrl*> player{nullptr};

    void SetVendorFilter(int32_t vendorId, int32_t optionWord);
    VendorFilter GetVendorFilter() const;
    // The vendor id looked for in the vendor variant of the recorder header's chunk id.
    int32_t HeaderVendorId() const { return m_headerVendorId.load(); }

    // 0, or -1 for a null password or one longer than 63 characters (the record is then kept).
    int32_t SetBackupPassword(const char* password, const char16_t* hint);
    ProtectionRecord GetProtection() const;
    void ClearProtectFlag();

private:
    LibGlobals() = default;

    std::atomic<int32_t> m_vendorId{0};
    std::atomic<int32_t> m_optionWord{0};
    std::atomic<bool> m_vendorSet{false};
    std::atomic<int32_t> m_headerVendorId{0};
    mutable std::mutex m_protectionLock;
    ProtectionRecord m_protection{};
};

// The controller the player was made with: the one the display, snapshot, on-screen-text and
// group-job exports act on; none before the player exists and after it was deleted.
inline WZCtrl* GlobalController()
{
    return LibGlobals::Get().globalController.load();
}
