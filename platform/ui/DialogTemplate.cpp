/*
 * Converts a dialog template between its binary form and a DialogTemplate. ParseDialogTemplate
 * looks at the first two words to tell the extended form from the plain one, then reads header,
 * optional font and items in order with a second Reader. A failed read makes all later ones fail
 * too, so the field functions do not check for errors and the result is tested between items and
 * at the end. WriteDialogTemplate puts out the extended form only, so a plain template that is
 * parsed and written comes back extended.
 */
#include "platform/ui/DialogTemplate.h"

namespace platform {

namespace {

constexpr uint16_t kExtendedVersion = 1;
constexpr uint16_t kExtendedSignature = 0xFFFF;
constexpr uint16_t kOrdinalMark = 0xFFFF;
constexpr uint32_t kSetFontStyle = 0x40;  // DS_SETFONT
// Counted from the start of the template, not from a memory address.
constexpr size_t kItemAlignment = 4;

// Reads little-endian fields; any read past the end fails and every later one too.
class Reader {
public:
    // The bytes are borrowed, so they must outlive the reader.
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Ok() const { return m_ok; }

    uint32_t Read(size_t bytes)
    {
        // m_pos never passes m_size, so the subtraction cannot wrap, whereas a sum of position and
        // length could overflow.
        if (!m_ok || m_size - m_pos < bytes) {
            m_ok = false;
            return 0;
        }
        uint32_t value = 0;
        // The low byte comes first: 0x34 0x12 reads as 0x1234.
        for (size_t i = 0; i < bytes; ++i)
            value |= static_cast<uint32_t>(m_data[m_pos + i]) << (8 * i);
        m_pos += bytes;
        return value;
    }
    uint16_t Word() { return static_cast<uint16_t>(Read(2)); }
    uint32_t Dword() { return Read(4); }
    int16_t Short() { return static_cast<int16_t>(Read(2)); }
    uint8_t Byte() { return static_cast<uint8_t>(Read(1)); }

    std::u16string String()
    {
        std::u16string text;
        // Ends at the zero word or at a failed read. Text without a terminator is returned as far
        // as it goes, but the reader is then no longer Ok.
        for (uint16_t c = Word(); m_ok && c != 0; c = Word())
            text.push_back(static_cast<char16_t>(c));
        return text;
    }

    NameOrOrdinal NameOrOrdinalField()
    {
        // The first word decides: 0xFFFF announces an ordinal in the next word, 0 means no value,
        // and anything else is already the first character of a name. The words 0xFFFF 0x0080 give
        // ordinal 128.
        const uint16_t first = Word();
        if (first == kOrdinalMark)
            return NameOrOrdinal::Ordinal(Word());
        if (first == 0)
            return {};
        std::u16string text(1, static_cast<char16_t>(first));
        text += String();
        return NameOrOrdinal::Name(std::move(text));
    }

    std::vector<uint8_t> Bytes(size_t count)
    {
        // The count comes from the template itself, so it is tested before the copy touches the
        // data.
        if (!m_ok || m_size - m_pos < count) {
            m_ok = false;
            return {};
        }
        std::vector<uint8_t> bytes(m_data + m_pos, m_data + m_pos + count);
        m_pos += count;
        return bytes;
    }

    void Align(size_t alignment)
    {
        // Rounds up: position 18 becomes 20, and 20 stays 20.
        const size_t aligned = (m_pos + alignment - 1) / alignment * alignment;
        if (aligned > m_size) {
            m_ok = false;
            return;
        }
        m_pos = aligned;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};

void ReadCoordinates(Reader& in, int16_t* x, int16_t* y, int16_t* cx, int16_t* cy)
{
    *x = in.Short();
    *y = in.Short();
    *cx = in.Short();
    *cy = in.Short();
}

void ReadExtendedItem(Reader& in, DialogItemTemplate* item)
{
    // The extended form has a help id and puts exStyle before style; the plain form has them the
    // other way round, and its item id is a word instead of a double word.
    item->helpId = in.Dword();
    item->exStyle = in.Dword();
    item->style = in.Dword();
    ReadCoordinates(in, &item->x, &item->y, &item->cx, &item->cy);
    item->id = in.Dword();
    item->windowClass = in.NameOrOrdinalField();
    item->title = in.NameOrOrdinalField();
    // Here the size covers the data alone.
    item->creationData = in.Bytes(in.Word());
}

// The plain form's creation-data size counts its own word.
void ReadPlainItem(Reader& in, DialogItemTemplate* item)
{
    item->style = in.Dword();
    item->exStyle = in.Dword();
    ReadCoordinates(in, &item->x, &item->y, &item->cx, &item->cy);
    item->id = in.Word();
    item->windowClass = in.NameOrOrdinalField();
    item->title = in.NameOrOrdinalField();
    const uint16_t size = in.Word();
    // A size of 6 means 4 bytes of data. Sizes of 0 to 2 mean none, which also keeps the
    // subtraction from wrapping.
    item->creationData = in.Bytes(size > 2 ? size - 2u : 0u);
}

void ReadHeader(Reader& in, DialogTemplate* out, uint16_t* count)
{
    if (out->extended) {
        in.Dword();  // version and signature, already seen
        out->helpId = in.Dword();
        out->exStyle = in.Dword();
        out->style = in.Dword();
    } else {
        out->style = in.Dword();
        out->exStyle = in.Dword();
    }
    *count = in.Word();
    ReadCoordinates(in, &out->x, &out->y, &out->cx, &out->cy);
    out->menu = in.NameOrOrdinalField();
    out->windowClass = in.NameOrOrdinalField();
    out->title = in.String();
}

void ReadFont(Reader& in, DialogTemplate* out)
{
    // The font fields are present only with this style bit. Reading them without it would consume
    // bytes of the first item.
    out->hasFont = (out->style & kSetFontStyle) != 0;
    if (!out->hasFont)
        return;
    out->font.pointSize = in.Word();
    // The plain form stores just the point size and the face name.
    if (out->extended) {
        out->font.weight = in.Word();
        out->font.italic = in.Byte() != 0;
        out->font.charset = in.Byte();
    }
    out->font.face = in.String();
}

// Writes little-endian fields.
class Writer {
public:
    void Put(uint32_t value, size_t bytes)
    {
        for (size_t i = 0; i < bytes; ++i)
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Word(uint16_t value) { Put(value, 2); }
    void Dword(uint32_t value) { Put(value, 4); }
    void Short(int16_t value) { Put(static_cast<uint16_t>(value), 2); }
    void String(const std::u16string& text)
    {
        for (char16_t c : text)
            Word(static_cast<uint16_t>(c));
        Word(0);
    }
    void NameOrOrdinalField(const NameOrOrdinal& value)
    {
        // Mirrors Reader::NameOrOrdinalField: an empty name becomes a single zero word, which
        // reads back as no value.
        if (value.isOrdinal) {
            Word(kOrdinalMark);
            Word(value.ordinal);
        } else {
            String(value.name);
        }
    }
    void Coordinates(int16_t x, int16_t y, int16_t cx, int16_t cy)
    {
        Short(x);
        Short(y);
        Short(cx);
        Short(cy);
    }
    void Align(size_t alignment)
    {
        while (m_bytes.size() % alignment != 0)
            m_bytes.push_back(0);
    }
    // Moves the bytes out, so it has to be the last call on the writer.
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

void WriteItem(Writer& out, const DialogItemTemplate& item)
{
    // Padding goes before each item, where the reader skips it, so none follows the last item.
    out.Align(kItemAlignment);
    out.Dword(item.helpId);
    out.Dword(item.exStyle);
    out.Dword(item.style);
    out.Coordinates(item.x, item.y, item.cx, item.cy);
    out.Dword(item.id);
    out.NameOrOrdinalField(item.windowClass);
    out.NameOrOrdinalField(item.title);
    out.Word(static_cast<uint16_t>(item.creationData.size()));
    for (uint8_t byte : item.creationData)
        out.Put(byte, 1);
}

}  // namespace

bool ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate* out)
{
    if (!data || !out)
        return false;
    *out = DialogTemplate{};
    // This reader only peeks at the first four bytes; the header is read again from the start
    // below.
    Reader in(data, size);
    const uint16_t version = in.Word();
    const uint16_t signature = in.Word();
    if (!in.Ok())
        return false;
    // In the plain form these two words are the low and high halves of the style, so both must
    // match before the template counts as extended.
    out->extended = version == kExtendedVersion && signature == kExtendedSignature;
    Reader header(data, size);
    uint16_t count = 0;
    ReadHeader(header, out, &count);
    ReadFont(header, out);
    // Stopping at the first failure keeps a wrong count from adding thousands of empty items.
    for (uint16_t i = 0; i < count && header.Ok(); ++i) {
        header.Align(kItemAlignment);
        DialogItemTemplate item;
        if (out->extended)
            ReadExtendedItem(header, &item);
        else
            ReadPlainItem(header, &item);
        out->items.push_back(std::move(item));
    }
    // On false `out` may be partly filled, including an item that was cut short, so callers must
    // go by the result.
    return header.Ok();
}

std::vector<uint8_t> WriteDialogTemplate(const DialogTemplate& dialog)
{
    Writer out;
    out.Word(kExtendedVersion);
    out.Word(kExtendedSignature);
    out.Dword(dialog.helpId);
    out.Dword(dialog.exStyle);
    out.Dword(dialog.style);
    out.Word(static_cast<uint16_t>(dialog.items.size()));
    out.Coordinates(dialog.x, dialog.y, dialog.cx, dialog.cy);
    out.NameOrOrdinalField(dialog.menu);
    out.NameOrOrdinalField(dialog.windowClass);
    out.String(dialog.title);
    // The style bit decides, not hasFont, because the reader looks at the same bit to know whether
    // font fields follow.
    if (dialog.style & kSetFontStyle) {
        out.Word(dialog.font.pointSize);
        out.Word(dialog.font.weight);
        out.Put(dialog.font.italic ? 1 : 0, 1);
        out.Put(dialog.font.charset, 1);
        out.String(dialog.font.face);
    }
    for (const DialogItemTemplate& item : dialog.items)
        WriteItem(out, item);
    return out.Take();
}

}  // namespace platform
