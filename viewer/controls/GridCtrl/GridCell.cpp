/*
 * Gives a grid cell its own format, font and margin, or the default cell's where it has none, and
 * runs its in-place editor. Unset markers, or a null font, send the getters to the default cell at
 * the time of the call, so a change there shows at once in such cells. Edit opens the editor or
 * feeds the open one, EndEdit asks it to finish, and OnEndEdit clears the editing state.
 */
#include "controls/GridCtrl/GridCell.h"

#include "controls/GridCtrl/GridCtrl.h"
#include "controls/GridCtrl/InPlaceEdit.h"

#include "platform/gfx/StockFonts.h"
#include "platform/ui/MessageQueue.h"

using namespace platform;

namespace {

// Edit styles that follow a cell's horizontal alignment.
constexpr uint32_t kEditLeft = 0x0;
constexpr uint32_t kEditCenter = 0x1;
constexpr uint32_t kEditRight = 0x2;

}  // namespace

void CGridCell::SetFont(const LogFont* font)
{
    // The cached object was built from the old font; GetFontObject makes a new one when next
    // asked. A null font sends the cell back to the default cell's.
    m_fontObject.reset();
    if (!font) {
        m_font.reset();
        return;
    }
    m_font = std::make_unique<LogFont>(*font);
}

uint32_t CGridCell::GetFormat() const
{
    // The marker itself therefore cannot serve as a real format. Without a default cell the answer
    // is 0.
    if (m_format != kUnset)
        return m_format;
    const CGridCellBase* def = GetDefaultCell();
    return def ? def->GetFormat() : 0;
}

const LogFont* CGridCell::GetFont() const
{
    if (m_font)
        return m_font.get();
    const CGridCellBase* def = GetDefaultCell();
    return def ? def->GetFont() : nullptr;
}

std::shared_ptr<Font> CGridCell::GetFontObject() const
{
    if (!m_font) {
        const CGridCellBase* def = GetDefaultCell();
        // Shares the default cell's font object, so cells without a font of their own do not
        // create one each.
        return def ? def->GetFontObject() : nullptr;
    }
    if (!m_fontObject)
        m_fontObject = Font::Create(*m_font);
    return m_fontObject;
}

uint32_t CGridCell::GetMargin() const
{
    if (m_margin != kUnset)
        return m_margin;
    const CGridCellBase* def = GetDefaultCell();
    return def ? def->GetMargin() : 0;
}

void CGridCell::Reset()
{
    CGridCellBase::Reset();
    m_text.clear();
    m_data = 0;
    m_image = -1;
    // The markers make the getters fall back to the default cell again.
    m_format = kUnset;
    m_textColor = CLR_DEFAULT;
    m_backColor = CLR_DEFAULT;
    m_font.reset();
    m_fontObject.reset();
    m_margin = kUnset;
    m_editing = false;
    m_grid = nullptr;
    m_editWnd = nullptr;
}

bool CGridCell::Edit(int row, int col, const Rect& rect, Point, int id, unsigned firstChar)
{
    // A cell already being edited passes the character to its open editor and opens no second one.
    if (m_editing) {
        if (m_editWnd)
            SendMessage(m_editWnd, WM_CHAR, firstChar, 0);
        return true;
    }
    const uint32_t format = GetFormat();
    // Right is tested first, so it wins if both bits are set. Left alignment has no bit and is
    // what remains.
    const uint32_t style = (format & DT_RIGHT) ? kEditRight : (format & DT_CENTER) ? kEditCenter : kEditLeft;
    // Set before the editor is opened, so a call to Edit arriving meanwhile returns at the top.
    m_editing = true;
    m_editWnd =
        CInPlaceEdit::Open(m_grid ? m_grid->Handle() : nullptr, rect, style, id, row, col, GetText(), firstChar);
    return true;
}

void CGridCell::EndEdit()
{
    // The editing state is left as it is here; OnEndEdit clears it.
    if (m_editWnd)
        CInPlaceEdit::End(m_editWnd);
}

void CGridCell::OnEndEdit()
{
    m_editing = false;
    m_editWnd = nullptr;
}

CGridDefaultCell::CGridDefaultCell()
{
    // Named with its class because a constructor does not dispatch to a derived override. The null
    // font selects the message font and sets margin and size.
    CGridDefaultCell::SetFont(nullptr);
    SetTextClr(CLR_DEFAULT);
    SetBackClr(CLR_DEFAULT);
}

// Without a font the system's message font; the margin and the default size follow from it.
void CGridDefaultCell::SetFont(const LogFont* font)
{
    m_logFont = font ? *font : MessageFontRequest();
    m_fontObject = Font::Create(m_logFont);
    DeviceContext measure;
    measure.SelectFont(m_fontObject);
    const Size space = measure.GetTextExtent(u" ");
    // Twelve wide letters with a space at either end set the default width.
    const Size sample = measure.GetTextExtent(u" XXXXXXXXXXXX ");
    constexpr int kHeightNumerator = 3;
    constexpr int kHeightDenominator = 2;
    SetMargin(static_cast<uint32_t>(space.cx));
    m_width = sample.cx;
    // One and a half times the text height, multiplied before dividing to keep the fraction: 15
    // gives 45 / 2 = 22.
    m_height = sample.cy * kHeightNumerator / kHeightDenominator;
}
