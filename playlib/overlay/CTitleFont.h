#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"

#include <memory>

// The font of the overlay's text while it is drawn: made from a full font description,
// selected into one device context, and taken out of it again (with the font it replaced put
// back) when released or destroyed.
class CTitleFont {
public:
    CTitleFont() = default;
    ~CTitleFont() { Restore(); }
    CTitleFont(const CTitleFont&) = delete;
    CTitleFont& operator=(const CTitleFont&) = delete;

    // Replaces a previous font (restoring it first where it was selected).
    void Create(const platform::LogFont& description);
    // Selects the font into a device context; false without a font.
    bool Select(platform::DeviceContext& dc);
    // Puts the replaced font back into the context it was selected into.
    void Restore();

private:
    std::shared_ptr<platform::Font> m_font;
    platform::DeviceContext* m_dc = nullptr;
    std::shared_ptr<platform::Font> m_replaced;
};
