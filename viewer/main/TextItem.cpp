/*
 * Stores a text's rectangle and visibility, and has the parent repaint that area on each Show.
 */
#include "main/TextItem.h"

#include "platform/ui/Paint.h"

void CTextItem::SetRect(int x, int y, int width, int height)
{
    m_rect = {x, y, x + width, y + height};
}

bool CTextItem::Show(bool visible)
{
    if (m_parent)
        platform::InvalidateRect(m_parent, &m_rect, true);
    m_visible = visible;
    return visible;
}
