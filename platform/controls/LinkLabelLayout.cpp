/*
 * Breaks parsed runs into lines and gives each resulting piece a rectangle. FillRun cuts a run
 * into words and line feeds, and LineFiller places them at a running x and line number that carry
 * over from run to run. Hit testing and the height work on the finished pieces alone.
 */
#include "platform/controls/LinkLabelLayout.h"

#include <algorithm>

namespace platform {

namespace {

// Puts words one after another and merges the words of a run on a line into one piece.
class LineFiller {
public:
    LineFiller(int width, int lineHeight, const MeasureText& measure)
        : m_width(width), m_lineHeight(lineHeight), m_measure(measure)
    {
    }

    void Word(std::u16string_view word, size_t run, int link)
    {
        // Spaces after a word don't count towards the break. In a width of 100 with m_x at 60, a
        // word 40 wide still fits, even if its trailing space then takes m_x past the edge.
        const int inked = m_measure(Trimmed(word));
        // The test for m_x > 0 stops a word wider than the area from leaving an empty line before
        // it.
        if (m_x > 0 && m_x + inked > m_width)
            NewLine();
        // A piece grows only within its run and line, so a link that wraps becomes several pieces
        // with the same link index.
        if (!m_pieces.empty() && m_lastRun == run && m_lastLine == m_line) {
            LinkPiece& piece = m_pieces.back();
            piece.text.append(word);
            Place(&piece);
        } else {
            LinkPiece piece;
            piece.text.assign(word);
            piece.link = link;
            piece.rect.left = m_x;
            Place(&piece);
            m_pieces.push_back(std::move(piece));
            m_lastRun = run;
            m_lastLine = m_line;
        }
    }

    void NewLine()
    {
        ++m_line;
        m_x = 0;
    }

    std::vector<LinkPiece> Take() { return std::move(m_pieces); }

private:
    int m_width;
    int m_lineHeight;
    // Held by reference, so the measure must outlive the filler.
    const MeasureText& m_measure;
    std::vector<LinkPiece> m_pieces;
    int m_x = 0;
    int m_line = 0;
    size_t m_lastRun = SIZE_MAX;
    int m_lastLine = -1;

    static std::u16string_view Trimmed(std::u16string_view word)
    {
        const size_t end = word.find_last_not_of(u' ');
        return end == std::u16string_view::npos ? std::u16string_view() : word.substr(0, end + 1);
    }

    void Place(LinkPiece* piece)
    {
        piece->rect.top = m_line * m_lineHeight;
        piece->rect.bottom = piece->rect.top + m_lineHeight;
        // The rectangle ends at the last visible character, while m_x below counts the trailing
        // spaces so the next word starts after them. The whole piece is measured again rather than
        // adding up word widths.
        piece->rect.right = piece->rect.left + m_measure(Trimmed(piece->text));
        m_x = piece->rect.left + m_measure(piece->text);
    }
};

// Hands the filler each word (with the spaces after it) and each line feed of a run.
void FillRun(LineFiller* filler, const LinkRun& run, size_t index)
{
    const std::u16string& text = run.text;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == u'\n') {
            filler->NewLine();
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && text[end] != u' ' && text[end] != u'\n')
            ++end;
        // Spaces at the start of a run form a word of their own, since the loop above then takes
        // nothing.
        while (end < text.size() && text[end] == u' ')
            ++end;
        std::u16string word = text.substr(at, end - at);
        // Carriage returns are dropped, so a CR LF pair breaks the line once, through its line
        // feed.
        word.erase(std::remove(word.begin(), word.end(), u'\r'), word.end());
        if (!word.empty())
            filler->Word(word, index, run.link);
        at = end;
    }
}

}  // namespace

std::vector<LinkPiece> LayoutLinkText(const LinkText& text, int width, int lineHeight, const MeasureText& measure)
{
    LineFiller filler(width, lineHeight, measure);
    for (size_t i = 0; i < text.runs.size(); ++i)
        FillRun(&filler, text.runs[i], i);
    return filler.Take();
}

int LinkAt(const std::vector<LinkPiece>& pieces, Point point)
{
    for (const LinkPiece& piece : pieces)
        if (piece.link >= 0 && piece.rect.Contains(point.x, point.y))
            return piece.link;
    return -1;
}

int LaidOutHeight(const std::vector<LinkPiece>& pieces)
{
    int bottom = 0;
    // Line feeds make no pieces, so empty lines at the end add no height.
    for (const LinkPiece& piece : pieces)
        bottom = std::max(bottom, piece.rect.bottom);
    return bottom;
}

}  // namespace platform
