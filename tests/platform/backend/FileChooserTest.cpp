/*
 * Covers choosing files in two layers. The text helpers, which parse filter strings and add
 * default extensions, are checked with tables of plain strings. ChooseFile is then run against a
 * headless backend whose choosers are answered from a script, with real files in a temporary
 * folder deciding whether it asks a question. A refused answer makes ChooseFile open another
 * chooser, so the number of choosers and message boxes recorded by the backend shows the path it
 * took.
 */
#include "platform/ui/UiFixtures.h"

#include "platform/ui/FileChooserText.h"
#include "platform/ui/MessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

using Filters = std::vector<std::pair<std::u16string, std::u16string>>;

TEST(FileChooserText, FilterStringsBecomeDescriptionPatternPairs)
{
    struct Case {
        std::u16string text;
        Filters expected;
    };
    // Bars separate descriptions and patterns in turn, and an entry lacking either half gives no
    // pair, as in "A||" and "|*.a|".
    const Case cases[] = {
        {u"JPEG (*.jpg)|*.jpg||", {{u"JPEG (*.jpg)", u"*.jpg"}}},
        {u"JPEG (*.jpg)|*.jpg|All files (*.*)|*.*||", {{u"JPEG (*.jpg)", u"*.jpg"}, {u"All files (*.*)", u"*.*"}}},
        {u"Video|*.avi;*.AVI;*.mp4|", {{u"Video", u"*.avi;*.AVI;*.mp4"}}},
        {u"Firmware|*.bin", {{u"Firmware", u"*.bin"}}},  // no closing bars
        {u"A|*.a||B|*.b||", {{u"A", u"*.a"}}},           // "||" ends the list
        {u"A|*.a|Lonely", {{u"A", u"*.a"}}},             // a description without patterns
        {u"A||", {}},
        {u"|*.a|", {}},
        {u"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFilterString(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
}

TEST(FileChooserText, DefaultExtensionOnlyForNamesWithoutOne)
{
    struct Case {
        std::u16string path, extension, expected;
    };
    // The extension may come with or without its dot and gets exactly one; a path that ends in a
    // slash has no name to extend and stays as it is.
    const Case cases[] = {
        {u"/home/a/shot", u"jpg", u"/home/a/shot.jpg"},
        {u"/home/a/shot", u".jpg", u"/home/a/shot.jpg"},
        {u"/home/a/shot.png", u"jpg", u"/home/a/shot.png"},
        {u"/home/a.b/update", u"BIN", u"/home/a.b/update.BIN"},  // a dot in the folder is no extension
        {u"/home/a/.hidden", u"jpg", u"/home/a/.hidden.jpg"},    // nor is a leading one
        {u"/home/a/shot", u"", u"/home/a/shot"},
        {u"/home/a/", u"jpg", u"/home/a/"},
        {u"shot", u"csv", u"shot.csv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExtension(c.path, c.extension), c.expected) << std::string(c.path.begin(), c.path.end());
}

class FileChooserTest : public uitest::HeadlessTest {
protected:
    // Answers the choosers in turn with (path, typed name); cancels once they run out.
    void Script(std::vector<std::pair<std::u16string, std::u16string>> answers)
    {
        // The lambda is not mutable, so its captures are const and a plain counter could not
        // advance. Behind the shared pointer it can, and copies of the lambda would go on from the
        // same position.
        auto next = std::make_shared<size_t>(0);
        m_backend->SetFileChooserScript(
            [answers = std::move(answers), next](const FileChooserRequest&, FileChooserResult* result) {
                // Running out of answers acts as a cancel, which also ends a ChooseFile that keeps
                // asking again.
                if (*next >= answers.size())
                    return false;
                result->path = answers[*next].first;
                result->fileName = answers[*next].second;
                ++*next;
                return true;
            });
    }
    std::u16string In(const std::string& name) const
    {
        // Widens the path byte by byte, which fits ASCII paths.
        const std::string path = m_dir.File(name);
        return std::u16string(path.begin(), path.end());
    }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the chooser looks for it.
    void Touch(const std::string& name) const { std::ofstream(m_dir.File(name)) << "x"; }

    testsupport::TempDir m_dir;
};

TEST_F(FileChooserTest, SaveChooserAddsTheDefaultExtensionAndKeepsTheTypedName)
{
    Script({{In("shot"), u"shot"}});
    FileChooserRequest request;
    request.save = true;
    request.title = u"Save snapshot";
    request.filters = ParseFilterString(u"JPEG (*.jpg)|*.jpg||");
    request.defaultExtension = u"jpg";
    request.initialFolder = In("");
    request.initialName = u"20240101_120000";
    request.acceptLabel = u"Save";
    FileChooserResult result;
    ASSERT_TRUE(ChooseFile(request, &result));
    // The extension goes on the path only: "shot" becomes "shot.jpg" there, while fileName stays
    // as typed.
    EXPECT_EQ(result.path, In("shot.jpg"));
    EXPECT_EQ(result.fileName, u"shot");
    EXPECT_TRUE(m_backend->MessageBoxes().empty()) << "nothing to replace";

    const auto shown = m_backend->FileChoosers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, u"Save snapshot");
    EXPECT_EQ(shown[0].filters, (Filters{{u"JPEG (*.jpg)", u"*.jpg"}}));
    EXPECT_EQ(shown[0].initialName, u"20240101_120000");
    EXPECT_EQ(shown[0].acceptLabel, u"Save");
}

TEST_F(FileChooserTest, ReplacingAFileIsAskedAfterTheExtensionIsOn)
{
    Touch("trip.csv");
    struct Case {
        int answer;  // to "replace it?"
        std::u16string expected;
        size_t choosers;
    };
    const Case cases[] = {
        {IDYES, In("trip.csv"), 1}, {IDNO, In("other.csv"), 2},  // asked again, offered the name typed before
    };
    for (const Case& c : cases) {
        // A new backend for each case starts the recorded boxes and choosers at zero. It has to
        // come before Script and the queued answer, which both go to m_backend.
        m_backend = InstallHeadlessBackend({800, 600});
        // The second answer is used only after IDNO; with IDYES the first chooser settles it.
        Script({{In("trip"), u"trip"}, {In("other"), u"other"}});
        m_backend->QueueMessageBoxAnswer(c.answer);
        FileChooserRequest request;
        request.save = true;
        request.defaultExtension = u".csv";
        FileChooserResult result;
        ASSERT_TRUE(ChooseFile(request, &result));
        EXPECT_EQ(result.path, c.expected);
        ASSERT_EQ(m_backend->MessageBoxes().size(), 1u);
        // The question names trip.csv although "trip" was typed. A check before adding ".csv"
        // would have found no file called "trip" and replaced trip.csv unasked.
        EXPECT_NE(m_backend->MessageBoxes()[0].request.text.find(u"trip.csv"), std::u16string::npos);
        const auto shown = m_backend->FileChoosers();
        ASSERT_EQ(shown.size(), c.choosers);
        if (c.choosers == 2) {
            EXPECT_EQ(shown[1].initialName, u"trip");
            // The request set no initial folder, so the second chooser takes it from the path just
            // turned down.
            EXPECT_EQ(shown[1].initialFolder, In(""));
        }
    }
}

TEST_F(FileChooserTest, OpenChooserThatMustFindItsFileAsksAgainOrCancels)
{
    Touch("update.bin");
    // The first answer names no file, so it costs a message box and a second chooser; the second
    // answer exists and is taken.
    Script({{In("missing.bin"), u"missing.bin"}, {In("update.bin"), u"update.bin"}});
    FileChooserRequest request;
    request.mustExist = true;
    request.defaultExtension = u"BIN";  // a chooser to open adds none
    FileChooserResult result;
    ASSERT_TRUE(ChooseFile(request, &result));
    EXPECT_EQ(result.path, In("update.bin"));
    EXPECT_EQ(m_backend->FileChoosers().size(), 2u);
    ASSERT_EQ(m_backend->MessageBoxes().size(), 1u);
    EXPECT_NE(m_backend->MessageBoxes()[0].request.text.find(u"missing.bin"), std::u16string::npos);

    Script({{In("missing.bin"), u"missing.bin"}});  // then cancelled
    std::u16string path = u"unchanged";
    // The only answer is refused, the next chooser cancels, and the caller's path must be left
    // untouched.
    EXPECT_FALSE(ChooseFile(request, &path));
    EXPECT_EQ(path, u"unchanged");

    // Without mustExist a name that is not on disk is accepted at once.
    request.mustExist = false;
    Script({{In("new.bin"), u"new.bin"}});
    EXPECT_TRUE(ChooseFile(request, &path));
    EXPECT_EQ(path, In("new.bin"));
}

TEST_F(FileChooserTest, FolderChooserAnswersTheFolderAsChosen)
{
    Script({{In("cards"), u""}});
    FileChooserRequest request;
    request.selectFolder = true;
    request.save = true;
    request.defaultExtension = u"csv";
    request.initialPath = In("");
    request.acceptLabel = u"CSV";
    FileChooserResult result;
    ASSERT_TRUE(ChooseFile(request, &result));
    EXPECT_EQ(result.path, In("cards"));
    // The script typed no name, so this one is the last part of the chosen folder's path. Although
    // save and a default extension are set, selectFolder keeps ".csv" off the path.
    EXPECT_EQ(result.fileName, u"cards");
    EXPECT_EQ(m_backend->FileChoosers().at(0).acceptLabel, u"CSV");
}

}  // namespace
