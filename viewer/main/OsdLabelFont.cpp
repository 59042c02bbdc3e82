/*
 * Measures how many picture pixels an on-video label takes, by selecting its font into a temporary
 * device context and adding the outline on both sides.
 */
#include "main/OsdLabelFont.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"

namespace {

constexpr int kLabelTenthsOfPoint = 168;
constexpr char16_t kLabelFace[] = u"Arial";

}  // namespace

int OsdLabelWidth(std::u16string_view text)
{
    platform::DeviceContext dc;
    dc.SelectFont(platform::Font::CreatePointFont(kLabelTenthsOfPoint, kLabelFace,
                                                  dc.GetDeviceCaps(platform::LOGPIXELSY), platform::FW_BOLD));
    return dc.GetTextExtent(text).cx + 2 * kOsdOutline;
}
