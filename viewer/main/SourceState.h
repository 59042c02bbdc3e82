#pragma once

#include "dialogs/SourceChoice.h"
#include "base/WZPlayLib.h"

#include <cstdint>
#include <string>
#include <vector>

// What the main window plays from: the choice the source dialog and the password prompt write
// (kind, drives, paths, password, the library's controllers), the player, whether the card took
// its password, and how many recordings the library loaded from it. The rules that are only
// about these live here, free of any window.
class SourceState {
public:
    // The source kinds: the recorder's card, a list of paths, one recording file.
    static constexpr char kKindCard = SourceChoice::kCard;
    static constexpr char kKindFile = 'F';
    static constexpr char kKindList = SourceChoice::kPathList;
    // The library's source modes: recordings in host files, recordings read from the card.
    static constexpr int32_t kHostSourceMode = 1;
    static constexpr int32_t kCardSourceMode = 2;

    explicit SourceState(const LibraryExportTable& library) : m_source(library) {}

    // The choice as the source dialog and the password prompt write it.
    SourceChoice& Choice() { return m_source; }
    const SourceChoice& Choice() const { return m_source; }
    SourceSlots& Slots() { return m_source.slots; }
    // The window's own controller, which every card call goes through.
    WZCtrl* FirstController() const { return m_source.slots.At(0); }

    char Kind() const { return m_source.m_cSourceKind; }
    void SetKind(char kind) { m_source.m_cSourceKind = kind; }
    // A card, a file or a list: a kind the player plays.
    bool IsPlayable() const;
    // A file or a list, which the library reads from host files rather than from a card.
    bool IsHostFiles() const;
    int32_t SourceMode() const { return IsHostFiles() ? kHostSourceMode : kCardSourceMode; }

    const std::u16string& Password() const { return m_source.m_strPassword; }
    const std::u16string& Device() const { return m_source.m_strDevice; }
    void SetDevice(const std::u16string& device) { m_source.m_strDevice = device; }
    const std::u16string& File() const { return m_source.m_strFile; }
    const std::vector<std::u16string>& Files() const { return m_source.m_vecFiles; }
    // Dropped paths: a list opened without the source dialog.
    void ChooseFiles(std::vector<std::u16string> paths);
    const std::vector<driver>& Drivers() const { return m_source.m_vecDriver; }
    // The card drive's root the start-up scan found.
    void ChooseCardDrive(const std::u16string& root);
    const std::u16string& Drive() const { return m_strDrive; }
    // The root of the first drive chosen, empty when none is.
    std::u16string FirstDriverRoot() const;

    MediaPlayCtrl* Media() const { return m_pMedia; }
    void SetMedia(MediaPlayCtrl* media) { m_pMedia = media; }

    bool PasswordOk() const { return m_bPasswordOk; }
    void SetPasswordOk(bool ok) { m_bPasswordOk = ok; }
    // A drive's check before the source dialog: a card that refused the kept password asks for
    // one when it is opened.
    void NotePrecheck(bool ok);
    bool NeedsPassword() const { return m_source.m_bNeedPassword; }

    int32_t FileCount() const { return m_nFileCount; }
    void SetFileCount(int32_t count) { m_nFileCount = count; }

    // "Working" while a source is loaded; opening proceeds only while it is empty.
    const std::u16string& LoadText() const { return m_strLoadText; }
    bool Loaded() const { return !m_strLoadText.empty(); }
    void MarkLoaded();
    void ClearLoadText() { m_strLoadText.clear(); }

    // Set while an Open command or a drop opens a source.
    bool Opening() const { return m_bOpening; }
    void SetOpening(bool opening) { m_bOpening = opening; }

    // Closing: nothing of the source that was open stays, neither its password nor its load
    // nor its recordings. The choice of what to open next (kind, paths, drives) stays, as the
    // opening that follows a close reads it.
    void Reset();

private:
    SourceChoice m_source;
    MediaPlayCtrl* m_pMedia = nullptr;
    bool m_bPasswordOk = false;
    std::u16string m_strDrive;
    int32_t m_nFileCount = 0;
    std::u16string m_strLoadText;
    bool m_bOpening = false;
};
