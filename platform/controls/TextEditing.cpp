/*
 * Edits a one-line text while keeping the selection, the length limit and the undo step
 * consistent. Typing and both deletions go through ReplaceSelection, which cuts the new text to
 * the limit, has Remember take a snapshot and then changes the text. Selecting or moving the caret
 * clears m_typingEnd, so typing after it starts a new undo step.
 */
#include "platform/controls/TextEditing.h"

namespace platform {

namespace {

enum class CharClass { Blank, Word, Mark };

CharClass ClassOf(char16_t c)
{
    // The ideographic space has to be tested here, because the next test takes any character from
    // 0x80 up as part of a word.
    if (c == u' ' || c == u'\t' || c == u'\x3000')
        return CharClass::Blank;
    if (c == u'_' || c >= 0x80 || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
        return CharClass::Word;
    return CharClass::Mark;
}

}  // namespace

void TextEditModel::SetText(std::u16string_view text)
{
    m_text.assign(text);
    m_anchor = m_caret = 0;
    m_scrollX = 0;
    m_modified = false;
    m_undo.reset();
    m_typingEnd.reset();
}

std::u16string TextEditModel::SelectedText() const
{
    return m_text.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TextEditModel::Select(size_t anchor, size_t caret)
{
    m_anchor = std::min(anchor, m_text.size());
    m_caret = std::min(caret, m_text.size());
    m_typingEnd.reset();
}

void TextEditModel::MoveCaret(size_t to, bool extend)
{
    Select(extend ? m_anchor : to, to);
}

std::u16string TextEditModel::TextAfterReplace(std::u16string_view text) const
{
    const size_t kept = m_text.size() - (SelectionEnd() - SelectionStart());
    // The comparison comes first because the sizes are unsigned: a text set longer than the limit
    // would make the subtraction wrap to a huge room.
    const size_t room = kept >= m_limit ? 0 : m_limit - kept;
    std::u16string after = m_text;
    after.replace(SelectionStart(), SelectionEnd() - SelectionStart(), text.substr(0, room));
    return after;
}

TextEditModel::Change TextEditModel::ReplaceSelection(std::u16string_view text, UndoStep step)
{
    const size_t kept = m_text.size() - (SelectionEnd() - SelectionStart());
    const size_t room = kept >= m_limit ? 0 : m_limit - kept;
    const std::u16string_view fitting = text.substr(0, room);
    // With a limit of 10, a text of 10 and 3 of them selected, kept is 7 and room is 3, so
    // inserting 5 characters places 3 and answers Truncated.
    const Change change = fitting.size() < text.size() ? Change::Truncated : Change::Inserted;
    if (fitting.empty() && !HasSelection())
        return text.empty() ? Change::Unchanged : change;
    // Typing merges only where the last typing ended and with nothing selected. An empty
    // m_typingEnd never equals the caret.
    const bool merging = step == UndoStep::MergeTyping && !HasSelection() && m_typingEnd == m_caret;
    Remember(merging ? UndoStep::MergeTyping : UndoStep::New);
    const size_t start = SelectionStart();
    ReplaceRange(start, SelectionEnd(), fitting);
    m_anchor = m_caret = start + fitting.size();
    m_typingEnd.reset();
    if (step == UndoStep::MergeTyping)
        m_typingEnd = m_caret;
    return change;
}

bool TextEditModel::DeleteBackward()
{
    if (!HasSelection()) {
        if (m_caret == 0)
            return false;
        // Selecting the neighbouring character lets ReplaceSelection do the deletion. The snapshot
        // includes this selection, so Undo brings the character back selected.
        m_anchor = m_caret - 1;
    }
    return ReplaceSelection({}) != Change::Unchanged;
}

bool TextEditModel::DeleteForward()
{
    if (!HasSelection()) {
        if (m_caret >= m_text.size())
            return false;
        m_anchor = m_caret + 1;
    }
    return ReplaceSelection({}) != Change::Unchanged;
}

// Skips blanks first, then one run of a single class: in "foo  bar", 5 goes to 0.
size_t TextEditModel::WordLeft(size_t from) const
{
    size_t pos = std::min(from, m_text.size());
    while (pos > 0 && ClassOf(m_text[pos - 1]) == CharClass::Blank)
        --pos;
    if (pos == 0)
        return 0;
    const CharClass kind = ClassOf(m_text[pos - 1]);
    while (pos > 0 && ClassOf(m_text[pos - 1]) == kind)
        --pos;
    return pos;
}

// Skips the run first and the blanks after it, so in "foo  bar" 0 goes to 5.
size_t TextEditModel::WordRight(size_t from) const
{
    size_t pos = std::min(from, m_text.size());
    if (pos < m_text.size()) {
        const CharClass kind = ClassOf(m_text[pos]);
        while (kind != CharClass::Blank && pos < m_text.size() && ClassOf(m_text[pos]) == kind)
            ++pos;
    }
    while (pos < m_text.size() && ClassOf(m_text[pos]) == CharClass::Blank)
        ++pos;
    return pos;
}

void TextEditModel::SelectWordAt(size_t pos)
{
    if (m_text.empty())
        return;
    // A position at the end of the text picks the last character.
    pos = std::min(pos, m_text.size() - 1);
    const CharClass kind = ClassOf(m_text[pos]);
    size_t start = pos;
    size_t end = pos + 1;
    while (start > 0 && ClassOf(m_text[start - 1]) == kind)
        --start;
    while (end < m_text.size() && ClassOf(m_text[end]) == kind)
        ++end;
    Select(start, end);
}

bool TextEditModel::Undo()
{
    if (!m_undo)
        return false;
    // The present state becomes the new snapshot, which is what lets a second Undo redo the
    // change.
    Snapshot current{m_text, m_anchor, m_caret};
    m_text = std::move(m_undo->text);
    m_anchor = m_undo->anchor;
    m_caret = m_undo->caret;
    m_undo = std::move(current);
    m_typingEnd.reset();
    m_modified = true;
    return true;
}

void TextEditModel::SetLimit(size_t limit)
{
    m_limit = limit == 0 ? kMaximumLimit : std::min(limit, kMaximumLimit);
}

std::optional<std::u16string> TextEditModel::CopyableSelection() const
{
    if (m_hidden || !HasSelection())
        return std::nullopt;
    return SelectedText();
}

void TextEditModel::ScrollToShow(int caretX, int textWidth, int viewWidth)
{
    const int view = std::max(viewWidth, 1);
    if (caretX < m_scrollX)
        m_scrollX = caretX;
    else if (caretX >= m_scrollX + view)
        m_scrollX = caretX - view + 1;
    // The caret needs one pixel after the text's last character.
    const int furthest = std::max(textWidth + 1 - view, 0);
    // With a view of 100 and a caret at 150 after text 150 wide, the offset becomes 51, which is
    // also the furthest allowed.
    m_scrollX = std::clamp(m_scrollX, 0, std::max(furthest, 0));
}

void TextEditModel::Remember(UndoStep step)
{
    // Merged typing keeps the snapshot from before the first character, unless ForgetUndo has
    // dropped it meanwhile.
    if (step == UndoStep::New || !m_undo)
        m_undo = Snapshot{m_text, m_anchor, m_caret};
}

void TextEditModel::ReplaceRange(size_t start, size_t end, std::u16string_view text)
{
    m_text.replace(start, end - start, text);
    m_modified = true;
}

}  // namespace platform
