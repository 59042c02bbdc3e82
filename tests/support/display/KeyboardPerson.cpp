/*
 * A GLib timeout drives a small state machine: it first looks for a mapped toplevel that the
 * predicate accepts, then waits for focus and types. The weak pointer on the dialog is the signal
 * that it has been answered, so finding it null after a sighting ends the timer. Search and typing
 * share one step count and one limit.
 */
#include "KeyboardPerson.h"

#include "XInput.h"

#include <utility>

namespace gtktest {

namespace {
// 400 steps of 50 ms give 20 seconds in all, and 40 steps put 2 seconds between two typings.
constexpr guint kStepMs = 50;
// A loaded machine may take seconds to map and focus a dialog.
constexpr int kGiveUpSteps = 400;
constexpr int kRetypeEverySteps = 40;
}  // namespace

// The key's pointer is kept, not its text, so the string must outlive this object.
KeyboardPerson::KeyboardPerson(std::function<bool(GtkWidget*)> isTheDialog, std::function<void(GtkWidget*)> look,
                               const char* key, int giveUpResponse)
    : isTheDialog_(std::move(isTheDialog)),
      look_(std::move(look)),
      key_(key),
      giveUpResponse_(giveUpResponse),
      timer_(g_timeout_add(kStepMs, &KeyboardPerson::OnStep, this))
{
}

KeyboardPerson::~KeyboardPerson()
{
    // Step zeroes the id whenever it ends the source itself, so a finished source is not removed
    // twice.
    if (timer_)
        g_source_remove(timer_);
    // Without this, GTK would later write null into the memory of a destroyed object.
    if (dialog_)
        g_object_remove_weak_pointer(G_OBJECT(dialog_), reinterpret_cast<gpointer*>(&dialog_));
}

gboolean KeyboardPerson::OnStep(gpointer self)
{
    return static_cast<KeyboardPerson*>(self)->Step();
}

void KeyboardPerson::FindTheDialog()
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !dialog_; w = w->next) {
        GtkWidget* widget = GTK_WIDGET(w->data);
        if (gtk_widget_get_mapped(widget) && isTheDialog_(widget))
            dialog_ = widget;
    }
    // Frees the list alone; the windows in it belong to GTK.
    g_list_free(windows);
    if (!dialog_)
        return;
    g_object_add_weak_pointer(G_OBJECT(dialog_), reinterpret_cast<gpointer*>(&dialog_));
    sawDialog_ = true;
    look_(dialog_);
}

gboolean KeyboardPerson::Step()
{
    if (!sawDialog_) {
        FindTheDialog();
        if (!sawDialog_ && ++step_ > kGiveUpSteps) {
            gaveUp_ = true;
            timer_ = 0;
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_CONTINUE;
    }
    if (!dialog_) {  // answered and gone
        timer_ = 0;
        return G_SOURCE_REMOVE;
    }
    if (++step_ > kGiveUpSteps) {
        gaveUp_ = true;
        // Cleared before the response, whose handlers run inside this call.
        timer_ = 0;
        gtk_dialog_response(GTK_DIALOG(dialog_), giveUpResponse_);
        return G_SOURCE_REMOVE;
    }
    // A key typed before the dialog has the focus goes elsewhere: wait for it, as a person looks
    // before typing.
    if (!gtk_window_is_active(GTK_WINDOW(dialog_)))
        return G_SOURCE_CONTINUE;
    // With a first typing at step 10, the next comes at step 50 if the dialog is still up and
    // active.
    if (typedAt_ < 0 || step_ - typedAt_ >= kRetypeEverySteps) {
        TypeKey(key_);
        typedAt_ = step_;
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace gtktest
