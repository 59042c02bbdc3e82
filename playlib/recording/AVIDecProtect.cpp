/*
 * Unlocks a password-protected recording so that the rest of the reader sees an ordinary AVI
 * start. Unprotect tests candidate passwords against eight bytes whose plain text is known: the
 * one remembered for the path, else the other known ones, then the answers of the password
 * callback. Trials and final decryption share the cipher of m_file, so the decrypt window can be
 * set up only after the last trial.
 */
#include <cstring>
#include <optional>
#include <string>

#include "recording/AVIDec.h"
#include "card/CryptoI.h"
#include "card/PWDInfo.h"
#include "recording/RecorderChunks.h"
#include "base/EventCallbacks.h"
#include "base/WZPlayLib.h"

namespace {

// Tries a password on the 8 enciphered bytes at offset 8, which read "AVI LIST" in plain.
bool PasswordOpens(FileIOInstance& file, const char* password, const uint8_t* enciphered)
{
    // Leaves the trial cipher set on the file, whatever the result; the caller has to select the
    // proper mode again afterwards.
    if (!file.SetCipher(kCipherRC5, password))
        return false;
    CryptoI* cipher = file.GetCipher();
    if (!cipher)
        return false;
    uint8_t plain[8];
    cipher->Reset();
    return cipher->Decrypt(enciphered, 8, plain) == 8 && std::memcmp(plain, kProtectCheckText, 8) == 0;
}

// The hint of the recording's "cryp" chunk, at most 127 units (an unterminated hint is cut
// there); none without a whole protection record.
std::optional<std::u16string> ProtectionHint(FileIOInstance& file)
{
    const std::optional<RecorderChunk> chunk = FindRecorderChunk(file, kFccCryp);
    AviProtectionChunk record;
    if (!chunk || chunk->length < sizeof(record) ||
        file.Seek(chunk->dataPosition, kFileSeekSet) != chunk->dataPosition ||
        file.Read(&record, sizeof(record)) != sizeof(record))
        return std::nullopt;
    size_t length = 0;
    while (length < 127 && record.hint[length] != 0)
        ++length;
    return std::u16string(record.hint, length);
}

}  // namespace

// delta, found by ClassifyAviStart, selects both the cipher mode and the window length. False
// makes avi_open_read close the file.
bool AVIDec::Unprotect(const char16_t* path, uint8_t delta)
{
    uint8_t enciphered[8];
    uint32_t riffLength = 0;
    // Both values are fetched as stored, before any cipher is set: one for the password trials,
    // the other to rebuild the header at the end.
    if (!ReadAt(kProtectedWindowOffset, enciphered, sizeof(enciphered)) || !ReadAt(4, &riffLength, 4))
        return false;
    std::optional<std::string> remembered = PWDInfo_Find(path);
    m_file->SetCipher(ProtectCipherMode(delta), remembered ? remembered->c_str() : nullptr);
    if (!m_file->GetCipher())
        return false;

    std::optional<std::string> password = remembered;
    // Known passwords are tried only when none is remembered for this path. A remembered one that
    // no longer fits leads straight to the callback.
    if (!password) {
        for (const std::string& known : PWDInfo_Passwords()) {
            if (PasswordOpens(*m_file, known.c_str(), enciphered)) {
                password = known;
                PWDInfo_Set(path, known.c_str());
                break;
            }
        }
    }

    const std::optional<EventCBInfo> callback = FindEventCallback(kEventKeyPassword);
    const std::optional<std::u16string> hint = ProtectionHint(*m_file);
    for (int attempt = 0;;) {
        if (password && PasswordOpens(*m_file, password->c_str(), enciphered))
            break;
        if (!callback)
            return false;
        // The hint pointer refers to a local string and is valid only during the callback. The
        // answer is copied below, and a null answer gives up.
        PasswordRequest request{path, hint ? hint->c_str() : nullptr, nullptr};
        callback->callback(kEventKeyPassword, &request, callback->user);
        // The fifth answer is not tried.
        if (!request.password || attempt > 3)
            return false;
        ++attempt;
        password = std::string(request.password);
    }

    // Reached only with a password that passed the check, so wrong answers are not remembered.
    if (!remembered || *remembered != *password)
        PWDInfo_Set(path, password->c_str());
    // Replaces the cipher left by the trials with the mode this recording needs.
    m_file->SetCipher(ProtectCipherMode(delta), password->c_str());
    const int32_t window = static_cast<int32_t>(ProtectedWindowLength(delta));
    if (m_file->SetDecryptWindow1(0, window, kProtectedWindowOffset) != window)
        return false;
    uint8_t* plain = m_file->GetWindow1();
    if (!plain)
        return false;
    const uint32_t riff = kFccRIFF;
    // The window begins at file offset 0 but deciphering starts later, so the id and length in
    // front are written by hand; WalkChunk needs them to recognise the RIFF.
    std::memcpy(plain, &riff, 4);
    std::memcpy(plain + 4, &riffLength, 4);
    return true;
}
