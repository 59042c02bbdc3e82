/*
 * Keeps the GPS texts, their highlight and the chosen heading picture in step with the current
 * sample. Create comes first, since it gives the texts their parent and loads the pictures. Each
 * sample then goes through SetTexts, which formats by way of GpsReadoutTexts and switches the
 * highlight through SetHighlight. The picture is chosen apart from that, by ShowHeadingLevel or
 * ShowNoPosition.
 */
#include "main/GpsReadout.h"
#include "main/GpsReadoutTexts.h"

#include "platform/ui/Resources.h"

namespace {

// The texts lie outside the window: computed for the speed display and the panel, never seen.
constexpr int kOffScreenX = 2048;
constexpr int kTextY = 20;
constexpr int kTextHeight = 16;
constexpr int kLongitudeWidth = 70;
constexpr int kLatitudeWidth = 70;
constexpr int kSpeedWidth = 50;

}  // namespace

GpsReadout::~GpsReadout()
{
    for (platform::HBITMAP picture : m_pictures)
        if (picture)
            platform::DeleteBitmapHandle(picture);
}

void GpsReadout::Create(platform::HWND parent)
{
    CTextItem* items[] = {&m_longitude, &m_latitude, &m_speed};
    const int widths[] = {kLongitudeWidth, kLatitudeWidth, kSpeedWidth};
    for (size_t i = 0; i < std::size(items); ++i) {
        items[i]->SetParent(parent);
        items[i]->SetColor(kNormalColor);
        items[i]->SetRect(kOffScreenX, kTextY, widths[i], kTextHeight);
    }
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        // A slot that is already filled is kept, so a second Create leaks no handle and only
        // retries pictures that failed to load.
        if (!m_pictures[i]) {
            const auto bitmap = platform::LoadBitmapResource(GpsReadoutTexts::kNoPositionPicture + static_cast<int>(i));
            m_pictures[i] = bitmap ? platform::MakeBitmapHandle(bitmap) : nullptr;
        }
    }
    m_nSpeedUnit = GpsReadoutTexts::kUnitKmh;
    m_nHighlight = 0;
    SetTexts(_GpsValEntry{}, HighlightGate{});
}

void GpsReadout::ShowText(CTextItem& item, bool shown, const std::u16string& text, bool* turnedOn,
                          const HighlightGate& gate)
{
    // SetHighlight reports true only on the change from off to on, so the results of several calls
    // are joined. It stands first in the expression because the || would otherwise skip the call.
    if (shown) {
        *turnedOn = SetHighlight(true, gate) || *turnedOn;
        item.SetText(text);
        return;
    }
    item.SetColor(kNormalColor);
    item.SetText(GpsReadoutTexts::kNoValue);
}

bool GpsReadout::SetTexts(const _GpsValEntry& sample, const HighlightGate& gate)
{
    using namespace GpsReadoutTexts;
    // A coordinate of exactly 0 counts as missing and shows "-" even when the sample has a fix.
    const bool valid = sample.valid != 0;
    const double longitude = sample.longitude;
    const double latitude = sample.latitude;
    bool turnedOn = false;
    ShowText(m_longitude, valid && longitude != 0.0, LongitudeText(longitude), &turnedOn, gate);
    ShowText(m_latitude, valid && latitude != 0.0, LatitudeText(latitude), &turnedOn, gate);
    if (valid) {
        m_bGpsFresh = true;
        turnedOn = SetHighlight(true, gate) || turnedOn;
        // A speed of 1000 or more is broken data: the texts keep what they showed.
        if (const auto text = SpeedText(sample.speed, m_nSpeedUnit)) {
            m_speed.SetText(*text);
            m_strSpeedDial = GpsReadoutTexts::SpeedDial(*text);
        }
        return turnedOn;
    }
    // The colour is set directly because SetHighlight changes none while the gate is closed;
    // ShowText has done the same for the other two texts.
    m_speed.SetColor(kNormalColor);
    m_speed.SetText(kNoValue);
    SetHighlight(false, gate);
    // The dial is worked out from the "-" just set, which gives "000".
    m_strSpeedDial = GpsReadoutTexts::SpeedDial(m_speed.Text());
    return turnedOn;
}

bool GpsReadout::SetHighlight(bool on, const HighlightGate& gate)
{
    if (!gate.hasDataRow) {
        m_nHighlight = 0;
        return false;
    }
    // Without permission the highlight is frozen: it goes neither on nor off, and the stored state
    // still matches the colours.
    if (!gate.permitted)
        return false;
    if (m_nHighlight == 0 && on) {
        SetAllColors(kHighlightColor);
        m_nHighlight = 1;
        return true;
    }
    if (m_nHighlight != 0 && !on) {
        SetAllColors(kNormalColor);
        m_nHighlight = 0;
    }
    return false;
}

void GpsReadout::DropHighlight()
{
    // This takes no gate because SetHighlight(false) would return early on a closed one and leave
    // the highlight colour in place.
    if (m_nHighlight != 0)
        SetAllColors(kNormalColor);
    m_nHighlight = 0;
}

void GpsReadout::SetAllColors(uint32_t color)
{
    m_longitude.SetColor(color);
    m_latitude.SetColor(color);
    m_speed.SetColor(color);
}

void GpsReadout::Blank()
{
    m_longitude.SetText(u" ");
    m_latitude.SetText(u" ");
    m_speed.SetText(u" ");
}

bool GpsReadout::SetSpeedUnit(int unit)
{
    if (unit != GpsReadoutTexts::kUnitKmh && unit != GpsReadoutTexts::kUnitMph)
        return false;
    if (unit == m_nSpeedUnit)
        return false;
    m_nSpeedUnit = unit;
    return true;
}

bool GpsReadout::TakeFresh()
{
    // Reading uses the mark up: a second call gives false until SetTexts sees another valid
    // sample.
    const bool fresh = m_bGpsFresh;
    m_bGpsFresh = false;
    return fresh;
}

platform::HBITMAP GpsReadout::ShowHeadingLevel(int level)
{
    if (level < 0 || level >= GpsReadoutTexts::kHeadingPictures)
        return ShowNoPosition();
    return Choose(GpsReadoutTexts::kFirstHeadingPicture + level);
}

platform::HBITMAP GpsReadout::ShowNoPosition()
{
    return Choose(GpsReadoutTexts::kNoPositionPicture);
}

platform::HBITMAP GpsReadout::Choose(int pictureId)
{
    m_nPictureShown = pictureId;
    // Picture 247 lies in slot 0, and level 7 is picture 248 + 7 = 255 in slot 8, the last. The
    // handle is null if that picture failed to load.
    return m_pictures.at(static_cast<size_t>(pictureId - GpsReadoutTexts::kNoPositionPicture));
}
