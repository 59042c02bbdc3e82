/*
 * Checks a password against the digest in the card's settings sector, and replaces that digest
 * once the old password is accepted. Both entry points read the sector into a local
 * CardSettingSector, compare there and close the card before returning. Only SetPasswd writes, so
 * it opens through OpenSettings, which dismounts the volume and refuses a read-only card;
 * CheckPassword leaves the volume mounted. A digest of all zeros means no password.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "card/CDiskSystem.h"
#include "card/Md5Capi.h"
#include "card/CardLayout.h"

namespace {

constexpr size_t kDigestLength = sizeof(CardSettingSector::passwordDigest);

bool HasNoPassword(const CardSettingSector& settings)
{
    return std::all_of(std::begin(settings.passwordDigest), std::end(settings.passwordDigest),
                       [](char c) { return c == 0; });
}

// A password matches the stored bytes in either of its digest forms: the 8-bit digest text,
// or the first 32 bytes of the digest text in UTF-16.
bool DigestMatches(const CardSettingSector& settings, const std::u16string& password)
{
    Cmd5Capi md5;
    const std::u16string ansi = md5.HashAnsi(password);
    if (ansi.size() >= kDigestLength &&
        std::equal(ansi.begin(), ansi.begin() + kDigestLength, settings.passwordDigest,
                   [](char16_t digit, char stored) { return digit == static_cast<unsigned char>(stored); }))
        return true;
    const std::u16string wide = md5.HashWide(password);
    if (wide.size() < kDigestLength / 2)
        return false;
    // Each UTF-16 unit gives two stored bytes, low byte first, so 32 bytes cover only the first 16
    // digits: a text starting "3f" compares as 33 00 66 00.
    for (size_t i = 0; i < kDigestLength; ++i) {
        const uint8_t byte = static_cast<uint8_t>(i % 2 == 0 ? wide[i / 2] & 0xFF : wide[i / 2] >> 8);
        if (byte != static_cast<uint8_t>(settings.passwordDigest[i]))
            return false;
    }
    return true;
}

std::u16string TextOf(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}

}  // namespace

int CDiskSystem::CheckPassword(const char16_t* drive, const char16_t* password)
{
    uint64_t sectors = 0;
    const int opened = OpenForTool(drive, false, &sectors);
    if (opened != kCardToolOk) {
        CloseTool();
        return opened;
    }
    // An unreadable settings sector is a failure, not a card without password.
    CardSettingSector settings;
    uint64_t address = 0;
    if (!ReadSettings(&settings, &address)) {
        CloseTool();
        return kCardToolFailed;
    }
    // A card without a password accepts any text; a null password counts as empty.
    const bool accepted = HasNoPassword(settings) || DigestMatches(settings, TextOf(password));
    CloseTool();
    return accepted ? kCardToolOk : kCardToolWrongPassword;
}

int CDiskSystem::SetPasswd(const char16_t* drive, const char16_t* oldPassword, const char16_t* newPassword)
{
    CardSettingSector settings;
    uint64_t address = 0;
    if (const int opened = OpenSettings(drive, &settings, &address); opened != kCardToolOk)
        return opened;
    const std::u16string oldText = TextOf(oldPassword);
    int result = kCardToolOk;
    // An empty old password passes on a card without one, or when the stored digest is that of the
    // empty text. A non-empty one must match the digest even if the card has no password.
    if (oldText.empty()) {
        if (!HasNoPassword(settings) && !DigestMatches(settings, oldText))
            result = kCardToolEmptyOldMismatch;
    } else if (!DigestMatches(settings, oldText)) {
        result = kCardToolOldMismatch;
    }
    if (result == kCardToolOk) {
        const std::u16string newText = TextOf(newPassword);
        // Only the local copy is cleared here; with an empty new password these zeros are written
        // and the card then has no password.
        std::memset(settings.passwordDigest, 0, kDigestLength);
        if (!newText.empty()) {
            Cmd5Capi md5;
            const std::u16string digest = md5.HashAnsi(newText);
            // A failed digest leaves an error text, which must never become the card's password.
            if (digest.size() != kDigestLength) {
                // Returning before WriteAt leaves the old digest on the card.
                CloseTool();
                return kCardToolDigestNotWritten;
            }
            std::transform(digest.begin(), digest.end(), settings.passwordDigest,
                           [](char16_t digit) { return static_cast<char>(digit); });
        }
        if (!WriteAt(address, &settings, sizeof(settings), CardWritePurpose::Password))
            result = kCardToolDigestNotWritten;
    }
    // A failed flush turns success into an error, but a mismatch found earlier keeps its own code.
    if (!CloseTool() && result == kCardToolOk)
        result = kCardToolDigestNotWritten;
    return result;
}
