#pragma once

#include <cstdint>
#include <memory>
#include <string>

typedef struct _PangoFontDescription PangoFontDescription;

namespace platform {

// Character sets that choose a CJK face when the face name alone does not.
enum FontCharset : uint8_t {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SHIFTJIS_CHARSET = 128,
    HANGUL_CHARSET = 129,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
};

enum FontWeight : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_SEMIBOLD = 600, FW_BOLD = 700 };

// A font request. Height < 0 asks for that character (em) height in pixels, height > 0 for
// that cell height (ascent + descent), 0 for the default; the em height is kept within
// 1 .. 4096 pixels. Width 0 keeps the face's own
// proportions; otherwise glyphs are scaled so the average character is that wide.
// Escapement turns the text, in tenths of a degree counter-clockwise.
struct LogFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = DEFAULT_CHARSET;
    std::u16string faceName;
};

struct TextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 0;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
};

// The font family a face name is drawn with: the common Windows sans faces map to
// Liberation Sans, Japanese, Chinese and Korean faces (and their character sets) to Noto Sans
// CJK; other names are tried as they are, with those two as fallbacks.
std::string FontFamilyFor(const std::u16string& faceName, uint8_t charSet);

// A realised font: immutable once made, so any thread may draw with it.
class Font {
public:
    // Equal requests may give the same font.
    static std::shared_ptr<Font> Create(const LogFont& request);
    // A font of a point size (tenths of a point) at a resolution, as point fonts are made.
    static std::shared_ptr<Font> CreatePointFont(int tenthsOfPoint, const std::u16string& faceName, int dpi = 96,
                                                 int weight = FW_NORMAL);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const LogFont& Request() const { return m_request; }
    const TextMetrics& Metrics() const { return m_metrics; }
    const std::string& Family() const { return m_family; }

    // For the text renderer.
    const PangoFontDescription* Description() const { return m_description; }
    double HorizontalScale() const { return m_xScale; }

private:
    Font() = default;
    static std::shared_ptr<Font> Make(const LogFont& request);

    LogFont m_request;
    TextMetrics m_metrics;
    std::string m_family;
    PangoFontDescription* m_description = nullptr;
    double m_xScale = 1.0;
};

}  // namespace platform
