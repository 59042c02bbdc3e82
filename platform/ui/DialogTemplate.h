#pragma once

// The binary dialog template: what a dialog is built from and what code that re-lays out a
// dialog reads back. Kept free of the window layer so that the build-time template compiler
// can use the same record and writer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A name or a 16-bit ordinal, as the template stores a menu, a window class or a title: the
// word 0 (none), 0xFFFF and an ordinal word, or a null-terminated UTF-16 string.
struct NameOrOrdinal {
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    std::u16string name;

    static NameOrOrdinal Ordinal(uint16_t value) { return {true, value, {}}; }
    static NameOrOrdinal Name(std::u16string text) { return {false, 0, std::move(text)}; }
    bool Empty() const { return !isOrdinal && name.empty(); }
    bool operator==(const NameOrOrdinal& other) const
    {
        return isOrdinal == other.isOrdinal && ordinal == other.ordinal && name == other.name;
    }
};

// The ordinals of the predefined control classes.
enum DialogClassOrdinal : uint16_t {
    kButtonOrdinal = 0x80,
    kEditOrdinal = 0x81,
    kStaticOrdinal = 0x82,
    kListBoxOrdinal = 0x83,
    kScrollBarOrdinal = 0x84,
    kComboBoxOrdinal = 0x85,
};

// The template's font (present with DS_SETFONT).
struct DialogFont {
    uint16_t pointSize = 8;
    uint16_t weight = 400;
    bool italic = false;
    uint8_t charset = 1;  // DEFAULT_CHARSET
    std::u16string face;
};

// One control. Coordinates are in dialog units.
struct DialogItemTemplate {
    uint32_t helpId = 0;
    uint32_t exStyle = 0;
    uint32_t style = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    uint32_t id = 0;
    NameOrOrdinal windowClass;
    NameOrOrdinal title;
    std::vector<uint8_t> creationData;
};

// The whole template. `extended` tells the extended form (version 1, signature 0xFFFF) from
// the plain one, which has no help ids, weight, italic flag or character set, and 16-bit ids.
struct DialogTemplate {
    bool extended = true;
    uint32_t helpId = 0;
    uint32_t exStyle = 0;
    uint32_t style = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t cx = 0;
    int16_t cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::u16string title;
    bool hasFont = false;  // follows DS_SETFONT in the style
    DialogFont font;
    std::vector<DialogItemTemplate> items;
};

// Reads either form. False when the bytes end before the template does (every count and
// string is checked against the size), leaving `out` unspecified.
bool ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate* out);

// Writes the extended form, little-endian, items aligned to 4 bytes from the start. The font
// is written when the style has DS_SETFONT (0x40).
std::vector<uint8_t> WriteDialogTemplate(const DialogTemplate& dialog);

}  // namespace platform
