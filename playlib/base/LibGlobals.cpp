/*
 * Keeps the library-wide settings in one object built on first use. The vendor values are separate
 * atomics, while the protection record is replaced and copied whole under a mutex, so a reader
 * gets a password with its own hint.
 */
#include "base/LibGlobals.h"

#include <cstring>

LibGlobals& LibGlobals::Get()
{
    static LibGlobals globals;
    return globals;
}

void LibGlobals::SetVendorFilter(int32_t vendorId, int32_t optionWord)
{
    m_vendorId = vendorId;
    m_optionWord = optionWord;
    m_vendorSet = true;
    m_headerVendorId = vendorId;
}

VendorFilter LibGlobals::GetVendorFilter() const
{
    return {m_vendorId.load(), m_optionWord.load(), m_vendorSet.load()};
}

int32_t LibGlobals::SetBackupPassword(const char* password, const char16_t* hint)
{
    if (!password)
        return -1;
    // Reads at most 64 bytes: 63 characters pass and leave room for the terminator, 64 are
    // refused.
    const size_t length = strnlen(password, kMaxBackupPasswordLength + 1);
    if (length > static_cast<size_t>(kMaxBackupPasswordLength))
        return -1;
    // Zeroed first, so both texts end terminated and a null hint leaves none from an earlier call.
    ProtectionRecord record{};
    record.protect = 1;
    std::memcpy(record.password, password, length);
    if (hint)
        for (int i = 0; i < kMaxBackupHintLength && hint[i]; ++i)
            record.hint[i] = hint[i];
    std::lock_guard<std::mutex> guard(m_protectionLock);
    m_protection = record;
    return 0;
}

ProtectionRecord LibGlobals::GetProtection() const
{
    std::lock_guard<std::mutex> guard(m_protectionLock);
    return m_protection;
}

void LibGlobals::ClearProtectFlag()
{
    std::lock_guard<std::mutex> guard(m_protectionLock);
    // Only the flag drops; password and hint stay in the record.
    m_protection.protect = 0;
}
