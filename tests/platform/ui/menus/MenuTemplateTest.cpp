/*
 * Checks menu templates from both ends: the binary form that becomes a menu at run time, and the
 * compiler that produces it from text. A compiled template is registered, loaded and compared item
 * by item; hand-written byte arrays show which damage must yield no menu. The compiler is run as a
 * separate program on small sources in a temporary folder, and its status and error text are
 * checked.
 */
#include "platform/ui/Menu.h"
#include "platform/ui/MenuTemplate.h"
#include "platform/ui/Resources.h"

#include "menus_test_templates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// One row per menu position. The id is not compared for separators.
struct ExpectedItem {
    std::u16string text;
    uint32_t id;
    uint32_t state;  // GetMenuState's flags
};

TEST(MenuTemplateTest, TheCompiledTemplateReadsBackWithItsStructureIdsFlagsAndTexts)
{
    RegisterMenus_menus_test_templates();
    HMENU bar = LoadMenu(7001);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(GetMenuString(bar, 0, MF_BYPOSITION), u"Look");
    HMENU look = GetSubMenu(bar, 0);
    // A popup has no id, so its id reads as kMenuFailed. Its state carries the number of subitems
    // in the high byte: three channels give 0x300, and with MF_POPUP (0x10) the whole is 0x310.
    const std::vector<ExpectedItem> expected = {
        {u"&Open recording…\tCtrl+O", 101, MF_STRING},
        {u"&Save snapshot\tCtrl+S", 102, MF_GRAYED},
        {u"", 0, MF_SEPARATOR},
        {u"Keep &aspect", 103, MF_CHECKED},
        {u"&Channel", kMenuFailed, (3u << 8) | MF_POPUP},
        {u"", 0, MF_SEPARATOR},
        {u"E&xit\tAlt+F4", 104, MF_STRING},
        {u"日本語の項目", 105, MF_STRING},
    };
    // Must stop the test on a mismatch, because the loop uses the expected size to index the menu.
    ASSERT_EQ(GetMenuItemCount(look), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto position = static_cast<uint32_t>(i);
        EXPECT_EQ(GetMenuString(look, position, MF_BYPOSITION), expected[i].text) << i;
        EXPECT_EQ(GetMenuState(look, position, MF_BYPOSITION), expected[i].state) << i;
        if (!(expected[i].state & MF_SEPARATOR)) {
            EXPECT_EQ(GetMenuItemID(look, static_cast<int>(i)), expected[i].id) << i;
        }
    }
    HMENU channels = GetSubMenu(look, 4);
    EXPECT_EQ(GetMenuItemID(channels, 2), 113u);
    // Disabled without being greyed, which is a state of its own: the greyed bit must not appear.
    EXPECT_EQ(GetMenuState(channels, 2, MF_BYPOSITION), static_cast<uint32_t>(MF_DISABLED));
    DestroyMenu(bar);
}

TEST(MenuTemplateTest, DamagedTemplatesGiveNoMenu)
{
    // A good one: one item "A" (id 7) that ends its level.
    const std::vector<uint8_t> good = {0, 0, 0, 0, 0x80, 0, 7, 0, 'A', 0, 0, 0};
    HMENU menu = BuildMenuFromTemplate(good.data(), good.size());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemID(menu, 0), 7u);
    DestroyMenu(menu);

    // Forty popups, each the last item of its level and holding the next. The flags word 0x0090 is
    // MF_POPUP with MF_END, and a popup has no id word. The bytes run out inside the innermost
    // one.
    std::vector<uint8_t> deep = {0, 0, 0, 0};
    for (int i = 0; i < 40; ++i)
        deep.insert(deep.end(), {0x90, 0, 'P', 0, 0, 0});
    // Most rows are the good template with one change. The good one is made of little-endian
    // 16-bit words: version 0, offset 0, flags 0x0080 (MF_END), id 7, the letter A and a zero. An
    // offset of 0x40 points to byte 64 or beyond in a template of 12 bytes.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged = {
        {"empty", {}},
        {"header only", {0, 0, 0, 0}},
        {"unknown version", {1, 0, 0, 0, 0x80, 0, 7, 0, 'A', 0, 0, 0}},
        {"offset past the end", {0, 0, 0x40, 0, 0x80, 0, 7, 0, 'A', 0, 0, 0}},
        {"text without its end", {0, 0, 0, 0, 0x80, 0, 7, 0, 'A', 0}},
        {"level without MF_END", {0, 0, 0, 0, 0, 0, 7, 0, 'A', 0, 0, 0}},
        {"popup without items", {0, 0, 0, 0, 0x90, 0, 'P', 0, 0, 0}},
        {"nesting without end", deep},
    };
    for (const auto& [name, bytes] : damaged)
        EXPECT_EQ(BuildMenuFromTemplate(bytes.data(), bytes.size()), nullptr) << name;
}

// Runs the template compiler on one file; its exit status and what it wrote to stderr.
int Compile(const std::string& text, std::string* errors)
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char folder[] = "/tmp/menu_compile_XXXXXX";
    // On this path the errors stay empty, so a case that expects a message still fails.
    if (!mkdtemp(folder))
        return -1;
    const std::string base = folder;
    // The temporary stream closes at the end of the statement, so the source is complete on disk
    // before the compiler starts.
    std::ofstream(base + "/in.menu") << text;
    const std::string command = std::string(MAKE_MENU_TEMPLATES_PATH) + " " + base + "/out.cpp " + base +
                                "/out.h Register " + base + "/in.menu 2>" + base + "/errors.txt";
    // This is the status from system(), not the plain exit code, so callers compare it with zero
    // and nothing else.
    const int status = std::system(command.c_str());
    std::ifstream in(base + "/errors.txt");
    errors->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::system(("rm -rf " + base).c_str());
    return status;
}

TEST(MenuTemplateCompilerTest, MistakesStopTheBuildWithTheFileAndLine)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"missing id", "MENU 1\nBEGIN\n  MENUITEM \"A\"\nEND\n", "in.menu:3: expected ','"},
        {"id too large", "MENU 1\nBEGIN\n  MENUITEM \"A\", 70000\nEND\n", "in.menu:3: expected a number"},
        {"unknown option", "MENU 1\nBEGIN\n  MENUITEM \"A\", 1, BOLD\nEND\n", "in.menu:3: unknown item option"},
        {"open text", "MENU 1\nBEGIN\n  MENUITEM \"A, 1\nEND\n", "in.menu:3: a text without"},
        {"empty popup", "MENU 1\nBEGIN\n  POPUP \"P\"\n  BEGIN\n  END\nEND\n", "in.menu:4: an empty level"},
        {"unclosed level", "MENU 1\nBEGIN\n  MENUITEM \"A\", 1\n", "in.menu:2: a level that is never closed"},
        {"twice", "MENU 1 { MENUITEM \"A\", 1 }\nMENU 1 { MENUITEM \"B\", 2 }\n", "in.menu:2: menu 1 given twice"},
    };
    for (const Case& c : cases) {
        std::string errors;
        EXPECT_NE(Compile(c.text, &errors), 0) << c.name;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.name << ": " << errors;
    }
    std::string errors;
    // Also covers a comment line, braces in place of BEGIN and END, an escaped tab and two options
    // on one item.
    EXPECT_EQ(Compile("// fine\nMENU 3 { MENUITEM \"Tab\\there\", 1, GRAYED, CHECKED }\n", &errors), 0) << errors;
}

}  // namespace
