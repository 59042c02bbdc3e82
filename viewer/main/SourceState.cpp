/*
 * Records which kind of source is open, host files or a card drive, and the password and loading
 * state that goes with it.
 */
#include "main/SourceState.h"

namespace {

constexpr char16_t kLoadingText[] = u"Working";

}  // namespace

bool SourceState::IsPlayable() const
{
    return Kind() == kKindCard || IsHostFiles();
}

bool SourceState::IsHostFiles() const
{
    return Kind() == kKindFile || Kind() == kKindList;
}

void SourceState::ChooseFiles(std::vector<std::u16string> paths)
{
    m_source.m_vecFiles = std::move(paths);
    SetKind(kKindList);
}

void SourceState::ChooseCardDrive(const std::u16string& root)
{
    m_strDrive = root;
    SetKind(kKindCard);
    // Replaces earlier drivers, leaving the chosen root as the single entry.
    m_source.m_vecDriver.assign(1, DriverRecord(root));
}

std::u16string SourceState::FirstDriverRoot() const
{
    return Drivers().empty() ? std::u16string() : std::u16string(Drivers().front().path);
}

void SourceState::NotePrecheck(bool ok)
{
    // The two flags are opposites and are set together so that they cannot disagree.
    m_bPasswordOk = ok;
    m_source.m_bNeedPassword = !ok;
}

void SourceState::MarkLoaded()
{
    m_strLoadText = kLoadingText;
}

void SourceState::Reset()
{
    // The source's kind, files and drivers stay as they were chosen.
    m_source.m_strPassword.clear();
    m_strLoadText.clear();
    m_nFileCount = 0;
}
