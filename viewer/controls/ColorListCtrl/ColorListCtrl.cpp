/*
 * Puts a procedure in front of a list view's own and hands the list's header to a
 * CColorHeaderCtrl. SubclassWindow comes first, then InitHeader once the columns exist, since it
 * marks the items present at that moment as owner-drawn. Proc answers custom-draw notifications
 * reflected to the list and leaves the others to the base procedure.
 */
#include "controls/ColorListCtrl/ColorListCtrl.h"

#include "platform/controls/listview/HeaderRecords.h"
#include "platform/controls/listview/ListViewRecords.h"
#include "platform/ui/MessageQueue.h"

#include <array>

using namespace platform;

namespace {

constexpr int kHeaderTextRoom = 256;

}  // namespace

CColorListCtrl::~CColorListCtrl()
{
    if (m_hwnd && IsWindow(m_hwnd))
        SetWindowProc(m_hwnd, m_base);
}

bool CColorListCtrl::SubclassWindow(HWND list)
{
    if (m_hwnd || !Control::Get<ListViewControl>(list))
        return false;
    m_hwnd = list;
    m_base = SetWindowProc(list, [this](HWND h, uint32_t m, WPARAM w, LPARAM l) { return Proc(h, m, w, l); });
    // The result is not checked: a list without a header is still taken over, and the header
    // object then stays unattached.
    m_header.SubclassWindow(List()->GetHeader());
    return true;
}

bool CColorListCtrl::SubclassDlgItem(int id, HWND parent)
{
    return SubclassWindow(GetDlgItem(parent, id));
}

ListViewControl* CColorListCtrl::List() const
{
    return Control::Get<ListViewControl>(m_hwnd);
}

void CColorListCtrl::InitHeader()
{
    const HWND header = m_header.Handle();
    const int count = static_cast<int>(SendMessage(header, HDM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        std::array<char16_t, kHeaderTextRoom> text{};
        HDITEM item;
        item.mask = HDI_FORMAT | HDI_TEXT;
        item.pszText = text.data();
        // One less than the array holds, so the last character stays zero and the text is
        // terminated.
        item.cchTextMax = kHeaderTextRoom - 1;
        SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        // Added to the format just read, so the column's alignment bits survive. The text goes
        // back unchanged along with it, as the mask names both.
        item.fmt |= HDF_OWNERDRAW;
        SendMessage(header, HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    m_header.SetTextColor(kInitHeaderTextColor);
    m_header.SetBkColor(kInitHeaderBkColor);
}

void CColorListCtrl::SetHeaderGradient(uint32_t top, uint32_t bottom)
{
    m_header.SetGradient(top, bottom);
    SendMessage(m_hwnd, LVM_SETOUTLINECOLOR, 0, 0);
}

LRESULT CColorListCtrl::Proc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // A copy, because WM_NCDESTROY clears m_base before the message is passed on.
    const WindowProc base = m_base;
    switch (message) {
    case OCM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->code == NM_CUSTOMDRAW)
            return OnReflectedNotify(*header);
        return base(hwnd, message, wParam, lParam);
    }
    case WM_NCDESTROY:
        // With the handle null, the destructor leaves the destroyed window alone and
        // SubclassWindow accepts a new list.
        m_hwnd = nullptr;
        m_base = nullptr;
        return base(hwnd, message, wParam, lParam);
    default: return base(hwnd, message, wParam, lParam);
    }
}

// Asks to hear of each item; the items are still drawn by the list.
LRESULT CColorListCtrl::OnReflectedNotify(const NMHDR& header) const
{
    const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
    switch (draw.dwDrawStage) {
    case CDDS_PREPAINT:
    // In the Windows API this flag has the same value as CDRF_NOTIFYSUBITEMDRAW, so at the item
    // stage it asks for sub-item notices. Those arrive with another stage value and get the
    // default answer.
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYITEMDRAW;
    default: return CDRF_DODEFAULT;
    }
}
