/*
 * Opens the GTK save chooser and checks its title, button, offered name and result while a timer
 * plays the person in front of it. ChooseFile doesn't return until the chooser is closed, so
 * PlayThePerson has to run from a GLib timeout meanwhile, passing what it saw through a Person on
 * the test's stack.
 */
#include "GtkFixture.h"
#include "XInput.h"

#include "platform/ui/FileChooserText.h"
#include "platform/ui/MessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

using namespace platform;

namespace {

class GtkChooserTest : public gtktest::GtkWindowTest {};

// What the person saw of the chooser before pressing Return in it.
struct Person {
    GtkWidget* dialog = nullptr;
    std::string title, acceptLabel, name;
    // 0 while looking for the dialog, 1 once it has been read, and from 2 on a count of ticks
    // since Return was pressed.
    int step = 0;
};

// Counted from step 2 in ticks of 50 ms, so the chooser is given up after 99 ticks, about five
// seconds.
constexpr int kGiveUpSteps = 100;

gboolean PlayThePerson(gpointer data)
{
    auto* person = static_cast<Person*>(data);
    if (person->step == 0) {
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next)
            if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data)))
                person->dialog = GTK_WIDGET(w->data);
        // Frees the list alone; the windows in it still belong to GTK.
        g_list_free(windows);
        if (!person->dialog)
            return G_SOURCE_CONTINUE;
        person->title = gtk_window_get_title(GTK_WINDOW(person->dialog));
        if (GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(person->dialog), GTK_RESPONSE_ACCEPT))
            person->acceptLabel = gtk_button_get_label(GTK_BUTTON(accept));
        GtkFileChooser* files = GTK_FILE_CHOOSER(person->dialog);
        // GTK returns a newly allocated string here, so it is copied and then freed.
        if (gchar* name = gtk_file_chooser_get_current_name(files)) {
            person->name = name;
            g_free(name);
        }
        // Return is left to the next tick, which gives the dialog another 50 ms in the main loop
        // first.
        person->step = 1;
        return G_SOURCE_CONTINUE;
    }
    if (person->step == 1) {
        gtktest::TypeKey("Return");
        person->step = 2;
        return G_SOURCE_CONTINUE;
    }
    // Still up long after the key: close it, so that the test fails instead of hanging.
    if (++person->step > kGiveUpSteps) {
        gtk_dialog_response(GTK_DIALOG(person->dialog), GTK_RESPONSE_CANCEL);
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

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

    Person person;
    const guint timer = g_timeout_add(50, &PlayThePerson, &person);
    FileChooserResult result;
    const bool chosen = ChooseFile(request, &result);
    // After giving up, the callback has already removed its own source. Otherwise the timer must
    // go now, because it points at person on this stack.
    if (person.step <= kGiveUpSteps)
        g_source_remove(timer);
    EXPECT_LE(person.step, kGiveUpSteps) << "Return did not accept the chooser";
    EXPECT_EQ(person.title, "Save the trip as CSV");
    EXPECT_EQ(person.acceptLabel, "CSV");
    EXPECT_EQ(person.name, "trip");
    ASSERT_TRUE(chosen);
    // Accepted as it opened: in the folder asked for, with the default extension added.
    EXPECT_EQ(result.path, std::u16string(dir.Path().begin(), dir.Path().end()) + u"/trip.csv");
    // The name comes back without the extension that the path has.
    EXPECT_EQ(result.fileName, u"trip");
}

}  // namespace
