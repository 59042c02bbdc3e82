/*
 * Checks the reader and writer for binary dialog templates and the parser for dialogs described as
 * text. The first tests fetch compiled layout 900 through CompiledLayout and look at it in two
 * ways: LittleEndian reads raw bytes at fixed offsets, while ParseDialogTemplate fills a
 * DialogTemplate whose fields are compared. Later tests feed the reader shortened data, the
 * writer's own output and a plain-form template typed in by hand. The DialogTextTest cases start
 * from text and check either the exact error message or the resulting template.
 */
#include "dialogs/DialogText.h"
#include "dialogs_test_templates.h"

#include "platform/ui/DialogStyles.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WindowStyles.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr uint32_t kVisibleChild = WS_CHILD | WS_VISIBLE;

// Puts count bytes together, lowest first, whatever the alignment of the pointer or the byte order
// of the machine: 78 56 34 12 gives 0x12345678. The result has 32 bits, so count must not exceed
// 4, and the caller must know that many bytes can be read.
uint32_t LittleEndian(const uint8_t* bytes, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

// Registration has to come before the lookup, and doing it here lets a test run alone or in any
// order. Several tests in one process call this, so registering again must leave resource 900
// findable.
ResourceBytes CompiledLayout()
{
    Register_dialogs_test_templates();
    return FindResource(ResourceKind::Dialog, 900);
}

TEST(DialogTemplateTest, TheCompiledHeaderAndFontReadBackFieldByField)
{
    const ResourceBytes bytes = CompiledLayout();
    // Fatal, because the raw reads that follow need the bytes to exist.
    ASSERT_FALSE(bytes.Empty());
    // The extended form's marks: version 1, signature 0xFFFF.
    EXPECT_EQ(LittleEndian(bytes.data, 2), 1u);
    EXPECT_EQ(LittleEndian(bytes.data + 2, 2), 0xFFFFu);

    DialogTemplate dialog;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data, bytes.size, &dialog));
    EXPECT_TRUE(dialog.extended);
    EXPECT_EQ(dialog.helpId, 77u);
    EXPECT_EQ(dialog.exStyle, static_cast<uint32_t>(WS_EX_TOOLWINDOW));
    // Compared as a whole, so a lost or stray bit fails too. DS_SETFONT is the bit that announces
    // the font block checked further down.
    EXPECT_EQ(dialog.style, DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(dialog.x, 10);
    EXPECT_EQ(dialog.y, 20);
    EXPECT_EQ(dialog.cx, 200);
    EXPECT_EQ(dialog.cy, 100);
    EXPECT_TRUE(dialog.menu.Empty());
    EXPECT_TRUE(dialog.windowClass.Empty());
    EXPECT_EQ(dialog.title, u"Sample");
    ASSERT_TRUE(dialog.hasFont);
    EXPECT_EQ(dialog.font.pointSize, 9);
    EXPECT_EQ(dialog.font.weight, 700);
    EXPECT_TRUE(dialog.font.italic);
    EXPECT_EQ(dialog.font.charset, 128);
    EXPECT_EQ(dialog.font.face, u"MS Shell Dlg");
    EXPECT_EQ(dialog.items.size(), 4u);
}

TEST(DialogTemplateTest, EachCompiledItemReadsBackWithClassTextStylesRectangleAndId)
{
    const ResourceBytes bytes = CompiledLayout();
    DialogTemplate dialog;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data, bytes.size, &dialog));
    ASSERT_EQ(dialog.items.size(), 4u);
    // The member order is the order of the values in the rows below: class, title, id, the two
    // styles, help id, then the rectangle.
    struct Expected {
        NameOrOrdinal windowClass;
        NameOrOrdinal title;
        uint32_t id, style, exStyle, helpId;
        int16_t x, y, cx, cy;
    };
    // The rows cover a class given by ordinal (0x80 button, 0x81 edit, 0x82 static) or by name,
    // and a title that is text, an ordinal, empty or outside ASCII. The second row's id is -1 seen
    // as an unsigned 32-bit number, and its style lacks WS_VISIBLE, so the reader must not add
    // that bit itself.
    const Expected expected[] = {
        {NameOrOrdinal::Ordinal(0x80), NameOrOrdinal::Name(u"&Go"), 1, kVisibleChild | 0x1 | WS_TABSTOP, 0, 0, 7, 80,
         50, 14},
        {NameOrOrdinal::Ordinal(0x82), NameOrOrdinal::Ordinal(123), 0xFFFFFFFFu, WS_CHILD | 0x3, 0, 0x12345678, 7, 7,
         21, 20},
        {NameOrOrdinal::Name(u"msctls_progress32"), NameOrOrdinal::Name(u""), 1152, kVisibleChild | 0x8 | 0x100,
         WS_EX_STATICEDGE, 0, 40, 7, 150, 10},
        {NameOrOrdinal::Ordinal(0x81), NameOrOrdinal::Name(u"日本"), 1153,
         kVisibleChild | 0x80 | WS_BORDER | WS_TABSTOP, 0, 0, 40, 30, 150, 12},
    };
    // The fatal size check above keeps expected[i] within its four rows.
    for (size_t i = 0; i < dialog.items.size(); ++i) {
        SCOPED_TRACE(i);
        const DialogItemTemplate& item = dialog.items[i];
        EXPECT_EQ(item.windowClass, expected[i].windowClass);
        EXPECT_EQ(item.title, expected[i].title);
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.style, expected[i].style);
        EXPECT_EQ(item.exStyle, expected[i].exStyle);
        EXPECT_EQ(item.helpId, expected[i].helpId);
        EXPECT_EQ(item.x, expected[i].x);
        EXPECT_EQ(item.y, expected[i].y);
        EXPECT_EQ(item.cx, expected[i].cx);
        EXPECT_EQ(item.cy, expected[i].cy);
        EXPECT_TRUE(item.creationData.empty());
    }
}

// The header is 26 fixed bytes, two empty words (menu, class), "Sample" and the font (6 bytes
// and "MS Shell Dlg"): 76 bytes, so the first item starts there. It ends after 24 fixed bytes,
// the class ordinal (4), "&Go" (8) and the creation-data count (2), at 114: the second item
// starts at the next multiple of four, 116, with its help id.
TEST(DialogTemplateTest, ItemsStartOnFourByteBoundaries)
{
    const ResourceBytes bytes = CompiledLayout();
    // The last read below covers bytes 116 to 119, so 120 bytes must be there before any offset is
    // used.
    ASSERT_GT(bytes.size, 120u);
    EXPECT_EQ(LittleEndian(bytes.data + 76, 4), 0u);  // first item's help id
    // Help id and extended style take four bytes each ahead of the style: 76 + 8 = 84.
    EXPECT_EQ(LittleEndian(bytes.data + 84, 4), kVisibleChild | 0x1 | WS_TABSTOP);
    EXPECT_EQ(LittleEndian(bytes.data + 114, 2), 0u);           // padding
    EXPECT_EQ(LittleEndian(bytes.data + 116, 4), 0x12345678u);  // second item's help id
}

TEST(DialogTemplateTest, EveryShortenedTemplateIsRefused)
{
    const ResourceBytes bytes = CompiledLayout();
    DialogTemplate dialog;
    // Tries each length from nothing to one byte short of the whole, so the cut falls inside every
    // field in turn. Only the return value counts, which is why one DialogTemplate can serve all
    // rounds.
    for (size_t size = 0; size < bytes.size; ++size)
        EXPECT_FALSE(ParseDialogTemplate(bytes.data, size, &dialog)) << size;
    // A null pointer must be refused even when the size claims ten bytes.
    EXPECT_FALSE(ParseDialogTemplate(nullptr, 10, &dialog));
}

TEST(DialogTemplateTest, WritingAndReadingKeepCreationDataAndMenus)
{
    DialogTemplate original;
    original.style = WS_POPUP | DS_SETFONT;
    original.menu = NameOrOrdinal::Ordinal(259);
    original.windowClass = NameOrOrdinal::Name(u"OwnDialog");
    original.hasFont = true;
    original.font.face = u"Arial";
    DialogItemTemplate item;
    item.windowClass = NameOrOrdinal::Name(u"SysListView32");
    // Three bytes is an odd length on purpose of the check: the next item has to start on a
    // four-byte boundary again, so the writer must pad and the reader must skip the same amount.
    item.creationData = {1, 2, 3};
    original.items = {item, item};
    const std::vector<uint8_t> bytes = WriteDialogTemplate(original);
    DialogTemplate back;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &back));
    EXPECT_EQ(back.menu, original.menu);
    EXPECT_EQ(back.windowClass, original.windowClass);
    ASSERT_EQ(back.items.size(), 2u);
    // The second item is the telling one, since it reads back correctly only if the first item's
    // creation data and padding were stepped over exactly.
    EXPECT_EQ(back.items[1].creationData, item.creationData);
    EXPECT_EQ(back.items[1].windowClass, item.windowClass);
}

// The plain form: style, extended style, 16-bit ids, the point size and face only.
TEST(DialogTemplateTest, ThePlainFormIsReadToo)
{
    // Numbers are stored low byte first, so 40 00 00 80 is 0x80000040. The header adds up to 4 + 4
    // + 2 + 8 + 4 + 4 + 2 + 4 = 32 bytes, already a multiple of four, so the item follows without
    // padding. A change in the length of the title or face would move that boundary.
    const std::vector<uint8_t> bytes = {
        0x40, 0x00, 0x00, 0x80,                          // style: DS_SETFONT | WS_POPUP
        0x00, 0x00, 0x00, 0x00,                          // extended style
        0x01, 0x00,                                      // one item
        0x01, 0x00, 0x02, 0x00, 0x64, 0x00, 0x32, 0x00,  // 1, 2, 100, 50
        0x00, 0x00, 0x00, 0x00,                          // no menu, no class
        'T',  0,    0,    0,                             // title "T"
        0x08, 0x00, 'A',  0,    0,    0,                 // 8 points, "A"; the item starts at 32
        0x00, 0x00, 0x00, 0x50,                          // style WS_CHILD | WS_VISIBLE
        0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x04, 0x00, 0x28, 0x00, 0x0E, 0x00, 0x07, 0x00,  // id 7
        0xFF, 0xFF, 0x80, 0x00,                                                              // Button
        'O',  0,    'K',  0,    0,    0,                                                     // "OK"
        0x00, 0x00,                                                                          // no creation data
    };
    DialogTemplate dialog;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &dialog));
    // The first two words are 0x0040 and 0x8000 rather than the extended marks 1 and 0xFFFF, which
    // is how the forms are told apart.
    EXPECT_FALSE(dialog.extended);
    EXPECT_EQ(dialog.style, 0x80000040u);
    EXPECT_EQ(dialog.cx, 100);
    EXPECT_EQ(dialog.title, u"T");
    EXPECT_EQ(dialog.font.pointSize, 8);
    EXPECT_EQ(dialog.font.face, u"A");
    ASSERT_EQ(dialog.items.size(), 1u);
    EXPECT_EQ(dialog.items[0].id, 7u);
    EXPECT_EQ(dialog.items[0].windowClass, NameOrOrdinal::Ordinal(0x80));
    EXPECT_EQ(dialog.items[0].title, NameOrOrdinal::Name(u"OK"));
}

// Each text holds one mistake, and the message must match to the letter, line number included. A
// text with no dialog line at all has no line to name. The range cases use numbers too big for
// their fields: 40000 is above the signed 16-bit limit of 32767, and 70000 is above 65535.
TEST(DialogTextTest, WrongTextIsReportedWithItsLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"caption \"x\"\n", "line 1: the file must begin with 'dialog ID'"},
        {"// nothing\n", "no 'dialog ID' line"},
        {"dialog 5\nstyle WS_POPUP | WS_NOSUCH\n", "line 2: unknown style 'WS_NOSUCH'"},
        {"dialog 5\nstyle WS_POPUP WS_CAPTION\n", "line 2: expected '|' between styles"},
        {"dialog 5\ncaption \"open\n", "line 2: string without its closing quote"},
        {"dialog 5\ncontrol Button \"x\" 1 7 7 50\n", "line 2: missing height"},
        {"dialog 5\ncontrol Button \"x\" 1 7 7 50 40000\n", "line 2: height 40000 is out of range"},
        {"dialog 5\ncontrol Button x 1 7 7 50 14\n",
         "line 2: expected the control text as a quoted string or #ordinal"},
        {"dialog 5\nfont eight \"Arial\"\n", "line 2: expected a number for point size, found 'eight'"},
        {"dialog 5\ndialog 6\n", "line 2: a second 'dialog' line"},
        {"dialog 5\nrect 0 0 10 10 extra\n", "line 2: unexpected 'extra'"},
        {"dialog 70000\n", "line 1: dialog id 70000 is out of range"},
    };
    for (const auto& c : cases) {
        // Fresh objects for each case, so a message left by the previous one cannot satisfy the
        // comparison.
        dialogtext::ParsedDialog parsed;
        std::string error;
        EXPECT_FALSE(dialogtext::ParseDialogText(c.text, &parsed, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(DialogTextTest, ControlsStartVisibleAndNotTakesStylesAway)
{
    dialogtext::ParsedDialog parsed;
    std::string error;
    ASSERT_TRUE(
        dialogtext::ParseDialogText("dialog 12 // the id\n"
                                    "style WS_POPUP | 0x10\n"
                                    "font 8 \"Arial\"\n"
                                    "menu 259\n"
                                    "control ComboBox \"a \\\"b\\\"\" 3 1 2 3 4 style CBS_DROPDOWNLIST | WS_VSCROLL\n"
                                    "control Edit \"\" 4 1 2 3 4 style NOT WS_VISIBLE | ES_PASSWORD\n",
                                    &parsed, &error))
        << error;
    EXPECT_EQ(parsed.id, 12);
    // The text gives 0x10 as a bare number, which is DS_NOFAILCREATE, and never names DS_SETFONT:
    // the font line adds that bit.
    EXPECT_EQ(parsed.dialog.style, WS_POPUP | DS_NOFAILCREATE | DS_SETFONT);
    EXPECT_EQ(parsed.dialog.menu, NameOrOrdinal::Ordinal(259));
    ASSERT_EQ(parsed.dialog.items.size(), 2u);
    EXPECT_EQ(parsed.dialog.items[0].windowClass, NameOrOrdinal::Ordinal(0x85));
    // After the C++ escapes are resolved the text holds \"b\", and the parser turns each \" into a
    // plain quote.
    EXPECT_EQ(parsed.dialog.items[0].title, NameOrOrdinal::Name(u"a \"b\""));
    EXPECT_EQ(parsed.dialog.items[0].style, kVisibleChild | 0x3 | WS_VSCROLL);
    // A control starts as WS_CHILD | WS_VISIBLE; NOT clears only the style after it, and
    // ES_PASSWORD (0x20) is then added, leaving 0x40000020.
    EXPECT_EQ(parsed.dialog.items[1].style, WS_CHILD | 0x20u);
}

}  // namespace
