#include "support/display/GtkFixture.h"
#include "support/display/KeyboardPerson.h"

#include "platform/ui/FileChooserText.h"
#include "platform/ui/MessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

class GtkChooserTest : public gtktest::GtkWindowTest {};

// What the person saw of the chooser before pressing Return in it.
struct Seen {
    std::string title, acceptLabel, name;
};

TEST_F(GtkChooserTest, SaveChooserStartsWhereAskedAndAnswersTheTypedName)
{
    testsupport::TempDir dir;
    FileChooserRequest request;
    request.save = true;
    request.title = u"Save the trip as CSV";
    request.acceptLabel = u"CSV";
    request.filters = ParseFilterString(u"CSV (*.csv)|*.csv|All files (*.*)|*.*||");
    request.defaultExtension = u"csv";
    request.initialFolder = std::u16string(dir.Path().begin(), dir.Path().end());
    request.initialName = u"trip";

    Seen seen;
    gtktest::KeyboardPerson person(
        [](GtkWidget* w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); },
        [&seen](GtkWidget* dialog) {
            seen.title = gtk_window_get_title(GTK_WINDOW(dialog));
            if (GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT))
                seen.acceptLabel = gtk_button_get_label(GTK_BUTTON(accept));
            if (gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog))) {
                seen.name = name;
                g_free(name);
            }
        },
        "Return", GTK_RESPONSE_CANCEL);
    FileChooserResult result;
    const bool chosen = ChooseFile(request, &result);
    EXPECT_TRUE(person.Answered()) << "Return did not accept the chooser";
    EXPECT_EQ(seen.title, "Save the trip as CSV");
    EXPECT_EQ(seen.acceptLabel, "CSV");
    EXPECT_EQ(seen.name, "trip");
    ASSERT_TRUE(chosen);
    // Accepted as it opened: in the folder asked for, with the default extension added.
    EXPECT_EQ(result.path, std::u16string(dir.Path().begin(), dir.Path().end()) + u"/trip.csv");
    EXPECT_EQ(result.fileName, u"trip");
}

// A person may type a folder before the name in the name box: the chooser answers the file in
// that folder, and the name alone as the name typed (as a window layer that builds a path of its
// own from the folder and the name needs it).
TEST_F(GtkChooserTest, SaveChooserAnswersTheNameAloneWhenAFolderIsTypedBeforeIt)
{
    testsupport::TempDir start, elsewhere;
    FileChooserRequest request;
    request.save = true;
    request.filters = ParseFilterString(u"Files(*.jpg)|*.jpg||");
    request.initialFolder = std::u16string(start.Path().begin(), start.Path().end());
    request.initialName = u"001-002-000150.jpg";
    const std::string typed = elsewhere.Path() + "/001-002-000150.jpg";

    gtktest::KeyboardPerson person(
        [](GtkWidget* w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); },
        [&typed](GtkWidget* dialog) { gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), typed.c_str()); },
        "Return", GTK_RESPONSE_CANCEL);
    FileChooserResult result;
    ASSERT_TRUE(ChooseFile(request, &result));
    EXPECT_TRUE(person.Answered());
    EXPECT_EQ(result.path, std::u16string(typed.begin(), typed.end()));
    EXPECT_EQ(result.fileName, u"001-002-000150.jpg");
}

// A chooser the program gives no title to is called what a person expects it to be called.
TEST_F(GtkChooserTest, AChooserGivenNoTitleIsCalledWhatItDoes)
{
    struct Case {
        bool save, selectFolder;
        const char* title;
    };
    for (const Case& c :
         {Case{true, false, "Save As"}, Case{false, false, "Open"}, Case{false, true, "Select Folder"}}) {
        SCOPED_TRACE(c.title);
        FileChooserRequest request;
        request.save = c.save;
        request.selectFolder = c.selectFolder;
        std::string title;
        gtktest::KeyboardPerson person(
            [](GtkWidget* w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); },
            [&title](GtkWidget* dialog) { title = gtk_window_get_title(GTK_WINDOW(dialog)); }, "Escape",
            GTK_RESPONSE_CANCEL);
        std::u16string path;
        EXPECT_FALSE(ChooseFile(request, &path));
        EXPECT_TRUE(person.Answered()) << "Escape did not cancel the chooser";
        EXPECT_EQ(title, c.title);
    }
}

}  // namespace
