#include "controls/GridCtrl/GridCtrl.h"

#include "platform/core/File.h"
#include "platform/core/MadeFile.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"

#include <memory>

using namespace platform;

namespace {

constexpr const char16_t* kSaveError = u"Unable to save grid list";
constexpr const char16_t* kLoadError = u"Unable to load grid data";
constexpr const char* kLineEnd = "\r\n";

using platform::FileHandle;

void ReportOpenFailure(HWND owner, const std::u16string& fileName)
{
    MessageBox(owner, u"Cannot open the file " + fileName + u".", u"", MB_OK | MB_ICONEXCLAMATION);
}

// One line of the file, whatever its length, without its line end.
struct TextLine {
    std::string text;
    bool ended = false;  // by a line feed, not by the end of the file
};

// The next line; false at the end of the file.
bool ReadLine(FILE* file, TextLine* line)
{
    line->text.clear();
    line->ended = false;
    int c = 0;
    bool any = false;
    while ((c = fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') {
            line->ended = true;
            break;
        }
        line->text.push_back(static_cast<char>(c));
    }
    if (!line->text.empty() && line->text.back() == '\r')
        line->text.pop_back();
    return any;
}

// Fields up to each separator and the line end. A field ended by a separator or the line feed
// counts even when empty, so a row that ends in an empty cell keeps it; only an empty run at the
// very end of the file does not count.
std::vector<std::u16string> SplitFields(const TextLine& line, char16_t separator)
{
    const std::u16string text = ToUtf16(line.text);
    std::vector<std::u16string> fields;
    size_t start = 0;
    for (size_t end = text.find(separator); end != std::u16string::npos; end = text.find(separator, start)) {
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size() || line.ended)
        fields.push_back(text.substr(start));
    return fields;
}

}  // namespace

bool CGridCtrl::Save(const std::u16string& fileName, char16_t separator)
{
    // The table takes the file's name only once it is written whole.
    MadeFile made;
    FileHandle file(made.Make(ToUtf8(fileName)) ? made.Open("wb") : nullptr);
    if (!file) {
        ReportOpenFailure(Handle(), fileName);
        return false;
    }
    const std::string sep = ToUtf8(std::u16string(1, separator));
    bool ok = true;
    for (int row = 0; row < m_nRows && ok; ++row) {
        std::string line;
        for (int col = 0; col < m_nCols; ++col) {
            line += ToUtf8(GetItemText(row, col));
            line += col + 1 < m_nCols ? sep : kLineEnd;
        }
        ok = fwrite(line.data(), 1, line.size(), file.get()) == line.size();
    }
    ok = std::fclose(file.release()) == 0 && ok && made.Commit();
    if (!ok)
        MessageBox(Handle(), kSaveError, u"", MB_OK | MB_ICONEXCLAMATION);
    return ok;
}

// The first line gives the columns and their headings in row 0; each further line is one
// row, so a blank line leaves an empty row and every later line keeps its own row.
bool CGridCtrl::Load(const std::u16string& fileName, char16_t separator)
{
    if (m_bVirtualMode)
        return false;
    FileHandle file(OpenFile(fileName, u"rb"));
    if (!file) {
        ReportOpenFailure(Handle(), fileName);
        return false;
    }
    DeleteAllItems();
    TextLine raw;
    if (ReadLine(file.get(), &raw))
        for (const std::u16string& heading : SplitFields(raw, separator))
            InsertColumn(heading, kHeadingFormat, -1);
    for (int line = 1; ReadLine(file.get(), &raw); ++line) {
        const std::vector<std::u16string> fields = SplitFields(raw, separator);
        InsertRow(fields.empty() ? std::u16string() : fields[0]);
        for (size_t k = 1; k < fields.size() && static_cast<int>(k) < m_nCols; ++k) {
            SetItemText(line, static_cast<int>(k), fields[k]);
            SetModified(true, line, static_cast<int>(k));
        }
    }
    const bool ok = !ferror(file.get());
    AutoSizeColumns(m_nAutoSizeColumnStyle);
    if (!ok)
        MessageBox(Handle(), kLoadError, u"", MB_OK | MB_ICONEXCLAMATION);
    return ok;
}
