/*
 * Collects tag values per directory as ready-encoded bytes and turns them into one little-endian
 * TIFF byte string. The setters store a type, an element count and the bytes under the tag; Tiff
 * then places the directories and writes them. All offsets are computed before anything is
 * written, so DirectorySize and WriteDirectory must agree to the byte: a change to the layout in
 * one needs the same change in the other.
 */
#include "platform/gfx/ExifBlock.h"
#include "platform/core/LittleEndianBytes.h"

namespace platform {

namespace {

constexpr size_t kTiffHeaderSize = 8;
constexpr uint16_t kTiffMagic = 42;
constexpr size_t kEntrySize = 12;
// An entry holds its value itself when the value fits into its last four bytes.
constexpr size_t kInlineValueSize = 4;
constexpr size_t kCountSize = 2;
constexpr size_t kNextDirectorySize = 4;

// Values outside the entries start on even offsets.
size_t Padded(size_t size)
{
    return size + (size & 1);
}

size_t Index(ExifBlock::Directory directory)
{
    return static_cast<size_t>(directory);
}

}  // namespace

void ExifBlock::SetAscii(Directory directory, uint16_t tag, std::string_view text)
{
    std::vector<uint8_t> value(text.begin(), text.end());
    value.push_back(0);
    // The count includes the terminating zero: "N" is stored as two bytes with count 2.
    const auto count = static_cast<uint32_t>(value.size());
    m_directories[Index(directory)][tag] = Entry{Type::Ascii, count, std::move(value)};
}

void ExifBlock::SetBytes(Directory directory, uint16_t tag, std::initializer_list<uint8_t> bytes)
{
    m_directories[Index(directory)][tag] = Entry{Type::Byte, static_cast<uint32_t>(bytes.size()), bytes};
}

void ExifBlock::SetUndefined(Directory directory, uint16_t tag, std::string_view bytes)
{
    m_directories[Index(directory)][tag] =
        Entry{Type::Undefined, static_cast<uint32_t>(bytes.size()), std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

void ExifBlock::SetRationals(Directory directory, uint16_t tag, std::initializer_list<ExifRational> values)
{
    // The count is in fractions, not bytes: three of them give count 3 and 24 bytes, which go
    // outside the entry.
    std::vector<uint8_t> value;
    for (const ExifRational& rational : values) {
        Put32(value, rational.numerator);
        Put32(value, rational.denominator);
    }
    m_directories[Index(directory)][tag] = Entry{Type::Rational, static_cast<uint32_t>(values.size()), value};
}

size_t ExifBlock::DirectorySize(const Entries& entries)
{
    // Two entries, one with a 24-byte value and one held inline, take 2 + 2 * 12 + 4 + 24 = 54
    // bytes.
    size_t size = kCountSize + entries.size() * kEntrySize + kNextDirectorySize;
    for (const auto& [tag, entry] : entries)
        if (entry.value.size() > kInlineValueSize)
            size += Padded(entry.value.size());
    return size;
}

// Writes a directory at the end of `out`; offsets count from the TIFF header, which starts
// `out`.
void ExifBlock::WriteDirectory(std::vector<uint8_t>& out, const Entries& entries)
{
    // The first outside value follows the whole entry table and the next-directory field.
    size_t valueOffset = out.size() + kCountSize + entries.size() * kEntrySize + kNextDirectorySize;
    std::vector<uint8_t> values;
    Put16(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [tag, entry] : entries) {
        Put16(out, tag);
        Put16(out, static_cast<uint32_t>(entry.type));
        Put32(out, entry.count);
        if (entry.value.size() <= kInlineValueSize) {
            // Short values are filled up with zeros at the end, so each entry stays 12 bytes long.
            std::vector<uint8_t> field(entry.value);
            field.resize(kInlineValueSize, 0);
            out.insert(out.end(), field.begin(), field.end());
            continue;
        }
        Put32(out, static_cast<uint32_t>(valueOffset));
        values.insert(values.end(), entry.value.begin(), entry.value.end());
        // The length is even before each append, so padding the total adds the same byte that
        // valueOffset counts below.
        values.resize(Padded(values.size()), 0);
        valueOffset += Padded(entry.value.size());
    }
    // A next-directory offset of zero ends the chain; the other directories are reached through
    // pointer tags.
    Put32(out, 0);
    out.insert(out.end(), values.begin(), values.end());
}

std::vector<uint8_t> ExifBlock::Tiff() const
{
    const Entries& photo = m_directories[Index(Directory::Photo)];
    const Entries& gps = m_directories[Index(Directory::Gps)];
    // A copy, so the pointer entries added below never enter the stored tags.
    Entries image = m_directories[Index(Directory::Image)];
    // The pointers' values are offsets that depend only on the directories' sizes.
    const Entry pointer{Type::Long, 1, std::vector<uint8_t>(kInlineValueSize, 0)};
    if (!photo.empty())
        image[kPhotoPointerTag] = pointer;
    if (!gps.empty())
        image[kGpsPointerTag] = pointer;
    // The pointer entries must already be in place here, as each adds 12 bytes. One inline tag
    // plus a photo pointer gives 2 + 24 + 4 = 30, so the photo directory starts at 38.
    const size_t photoOffset = kTiffHeaderSize + DirectorySize(image);
    // An empty directory is not written at all, so it must count as 0 and not as the 6 bytes
    // DirectorySize would give.
    const size_t gpsOffset = photoOffset + (photo.empty() ? 0 : DirectorySize(photo));
    if (!photo.empty()) {
        // Put32 appends, so the placeholder bytes have to go first.
        image[kPhotoPointerTag].value.clear();
        Put32(image[kPhotoPointerTag].value, static_cast<uint32_t>(photoOffset));
    }
    if (!gps.empty()) {
        image[kGpsPointerTag].value.clear();
        Put32(image[kGpsPointerTag].value, static_cast<uint32_t>(gpsOffset));
    }

    std::vector<uint8_t> out{'I', 'I'};
    Put16(out, kTiffMagic);
    Put32(out, static_cast<uint32_t>(kTiffHeaderSize));
    WriteDirectory(out, image);
    if (!photo.empty())
        WriteDirectory(out, photo);
    if (!gps.empty())
        WriteDirectory(out, gps);
    return out;
}

}  // namespace platform
