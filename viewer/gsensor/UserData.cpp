/*
 * Reads a recording's user data through the library and answers questions about single records.
 * ReadUserData must come first; GetEntry then turns index triples into views of the data block,
 * and the tag tests and ReadGThresholds look into such a view by fixed positions. The views own
 * nothing, so they end with the blocks, at the next ReadUserData or the destructor.
 */
#include "gsensor/UserData.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr double kThresholdScale = 512.0;

double ThresholdAt(const UserDataEntry& entry, size_t position)
{
    // BytesAt may give null, which is not tested here: ReadGThresholds checks the whole range
    // before calling.
    const uint8_t* digits = entry.BytesAt(position + UserDataTag::kThresholdDigits, UserDataTag::kThresholdLength);
    // One byte more than the digits, zero-filled, ends the text for atoi. "0256" gives 256 / 512 =
    // 0.5.
    char text[UserDataTag::kThresholdLength + 1] = {};
    std::memcpy(text, digits, UserDataTag::kThresholdLength);
    return std::atoi(text) / kThresholdScale;
}

}  // namespace

const uint8_t* UserDataEntry::BytesAt(size_t position, size_t count) const
{
    if (!m_bytes || m_length < 0 || position + count > static_cast<size_t>(m_length))
        return nullptr;
    return m_bytes + position;
}

bool UserDataEntry::HasTag(size_t position, const char* tag) const
{
    const size_t length = std::strlen(tag);
    const uint8_t* bytes = BytesAt(position, length);
    return bytes && std::memcmp(bytes, tag, length) == 0;
}

bool UserDataEntry::HasFlag(size_t position, const char* letters) const
{
    // The digit follows the two letters, so "ML0" is no flag and "ML1" is one.
    const uint8_t* digit = BytesAt(position + 2, 1);
    return HasTag(position, letters) && digit && *digit >= '1';
}

bool IsUserDataRO1(const UserDataEntry& entry)
{
    return entry.HasTag(UserDataTag::kRO1, "RO1");
}
bool IsUserDataGP2(const UserDataEntry& entry)
{
    return entry.HasTag(UserDataTag::kZFlipped, "GP2");
}

GThresholds ReadGThresholds(const UserDataEntry& entry)
{
    using namespace UserDataTag;
    // 17 + 2 + 4 = 23 bytes cover all three tags with their digits.
    const size_t end = kThresholdZ + kThresholdDigits + kThresholdLength;
    if (!entry.BytesAt(0, end) || !entry.HasTag(kThresholdX, "GX") || !entry.HasTag(kThresholdY, "GY") ||
        !entry.HasTag(kThresholdZ, "GZ"))
        return {};
    return {ThresholdAt(entry, kThresholdX), ThresholdAt(entry, kThresholdY), ThresholdAt(entry, kThresholdZ)};
}

CUserData::~CUserData()
{
    Release();
}

void CUserData::Release()
{
    if (m_index)
        m_library.WZ_DeleteArr(m_index);
    if (m_data)
        m_library.WZ_DeleteArr(m_data);
    m_index = nullptr;
    m_data = nullptr;
    m_entryCount = 0;
}

bool CUserData::ReadUserData(MediaPlayCtrl* player, int32_t index)
{
    Release();
    m_library.WZ_Media_ReadUserData_IF(player, index, &m_index, &m_indexLength, &m_data, &m_dataLength);
    // Whole index triples only: the integer division drops an incomplete one at the end.
    m_entryCount = m_index && m_indexLength > 0 ? m_indexLength / static_cast<int32_t>(sizeof(UserDataIndexEntry)) : 0;
    return m_index && m_data;
}

UserDataEntry CUserData::GetEntry(int32_t n) const
{
    if (!m_data || n < 0 || n >= m_entryCount)
        return {};
    UserDataIndexEntry entry;
    // Copied out because the index is a plain byte block that need not be aligned for the struct.
    std::memcpy(&entry, m_index + static_cast<size_t>(n) * sizeof entry, sizeof entry);
    // The index is the library's word for where a record lies: it is checked, not trusted.
    if (entry.offset < 0 || entry.length < 0 || entry.offset > m_dataLength ||
        entry.length > m_dataLength - entry.offset)
        return {};
    return {m_data + entry.offset, entry.length};
}

std::vector<UserDataEntry> CUserData::Entries() const
{
    std::vector<UserDataEntry> entries;
    entries.reserve(static_cast<size_t>(m_entryCount));
    // Invalid entries are kept too; skipping one would shift every later entry to the wrong
    // second.
    for (int32_t n = 0; n < m_entryCount; ++n)
        entries.push_back(GetEntry(n));
    return entries;
}
