/*
 * Holds a font and its selection in one device context, which must outlive the selection because
 * Restore goes back to it.
 */
#include "overlay/CTitleFont.h"

void CTitleFont::Create(const platform::LogFont& description)
{
    Restore();
    m_font = platform::Font::Create(description);
}

bool CTitleFont::Select(platform::DeviceContext& dc)
{
    if (!m_font)
        return false;
    Restore();
    m_replaced = dc.SelectFont(m_font);
    m_dc = &dc;
    return true;
}

void CTitleFont::Restore()
{
    if (!m_dc)
        return;
    m_dc->SelectFont(m_replaced);
    m_dc = nullptr;
    m_replaced.reset();
}
