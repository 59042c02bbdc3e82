#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The state of a one-line text field without any window: the text, the selection (an anchor
// and the caret, which may lie on either side of it), a limit on the length, the modified flag,
// one step of undo and the horizontal scroll offset in pixels. Positions are indexes between
// characters, 0 .. length.
class TextEditModel {
public:
    // The longest text a field takes unless told otherwise.
    static constexpr size_t kDefaultLimit = 30000;
    // The limit a field gets when asked for "no limit".
    static constexpr size_t kMaximumLimit = 0x7FFFFFFE;

    const std::u16string& Text() const { return m_text; }
    // Replaces the whole text (a limit does not cut it), puts the caret at the start and forgets
    // the undo step and the modified flag, as a program setting the text expects.
    void SetText(std::u16string_view text);

    size_t Anchor() const { return m_anchor; }
    size_t Caret() const { return m_caret; }
    size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    bool HasSelection() const { return m_anchor != m_caret; }
    std::u16string SelectedText() const;
    // Both positions are kept within the text.
    void Select(size_t anchor, size_t caret);
    void SelectAll() { Select(0, m_text.size()); }
    // Moves the caret; with extend the anchor stays, so the selection grows or shrinks.
    void MoveCaret(size_t to, bool extend);

    // What an insertion did: Inserted (all of it), Truncated (only what fitted under the
    // limit; possibly nothing) or Unchanged (nothing to do).
    enum class Change { Unchanged, Inserted, Truncated };
    // Replaces the selection with text, keeping within the limit, and puts the caret after the
    // inserted text. Typing merges with the typing just before it into one undo step.
    enum class UndoStep { New, MergeTyping };
    Change ReplaceSelection(std::u16string_view text, UndoStep step = UndoStep::New);
    // The text ReplaceSelection would leave, without changing anything.
    std::u16string TextAfterReplace(std::u16string_view text) const;
    // Backspace and Delete: the selection when there is one, else the character before / after
    // the caret. False when there was nothing to delete.
    bool DeleteBackward();
    bool DeleteForward();

    // Word boundaries: a word is a run of letters and digits (and '_'); other characters stand
    // alone, and blanks after a word belong to it when moving right.
    size_t WordLeft(size_t from) const;
    size_t WordRight(size_t from) const;
    // The word (or blank run, or single mark) that holds the character at pos.
    void SelectWordAt(size_t pos);

    // One step: undoing twice gives the change back.
    bool CanUndo() const { return m_undo.has_value(); }
    bool Undo();
    void ForgetUndo() { m_undo.reset(); }

    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    size_t Limit() const { return m_limit; }
    // 0 asks for no limit. The text already held is kept even when it is longer.
    void SetLimit(size_t limit);

    // A field that hides its text never gives it away: no copying, no cutting.
    bool Hidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    // The selection for the clipboard; none when nothing is selected or the text is hidden.
    std::optional<std::u16string> CopyableSelection() const;

    // The horizontal scroll offset of the text in pixels.
    int ScrollX() const { return m_scrollX; }
    void SetScrollX(int scrollX) { m_scrollX = scrollX < 0 ? 0 : scrollX; }
    // Scrolls as little as needed to show the caret at caretX in a view viewWidth wide, and no
    // further than the text's end needs (textWidth), so a shortened text slides back.
    void ScrollToShow(int caretX, int textWidth, int viewWidth);

private:
    struct Snapshot {
        std::u16string text;
        size_t anchor = 0;
        size_t caret = 0;
    };
    void Remember(UndoStep step);
    void ReplaceRange(size_t start, size_t end, std::u16string_view text);

    std::u16string m_text;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    size_t m_limit = kDefaultLimit;
    bool m_modified = false;
    bool m_hidden = false;
    int m_scrollX = 0;
    std::optional<Snapshot> m_undo;
    // Where the latest typing ended; typing there again joins the same undo step.
    std::optional<size_t> m_typingEnd;
};

}  // namespace platform
