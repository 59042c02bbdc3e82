#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace gtktest {

// A person at the keyboard of a modal GTK dialog that a nested loop runs: once a matching dialog
// is mapped, `look` sees it; once it has the focus, `key` is typed, and typed again while the
// dialog stays up, as a person would on a slow machine. After `giveUpSteps` steps of 50 ms the
// dialog is answered with `giveUpResponse`, so that a test fails instead of hanging.
class KeyboardPerson {
public:
    KeyboardPerson(std::function<bool(GtkWidget*)> isTheDialog, std::function<void(GtkWidget*)> look, const char* key,
                   int giveUpResponse);
    ~KeyboardPerson();
    KeyboardPerson(const KeyboardPerson&) = delete;
    KeyboardPerson& operator=(const KeyboardPerson&) = delete;

    // True when the dialog ended before the person gave up.
    bool Answered() const { return sawDialog_ && !gaveUp_; }

private:
    static gboolean OnStep(gpointer self);
    gboolean Step();
    void FindTheDialog();

    std::function<bool(GtkWidget*)> isTheDialog_;
    std::function<void(GtkWidget*)> look_;
    const char* key_;
    int giveUpResponse_;
    GtkWidget* dialog_ = nullptr;  // cleared by GTK when the dialog goes
    bool sawDialog_ = false;
    bool gaveUp_ = false;
    int step_ = 0;
    int typedAt_ = -1;
    guint timer_ = 0;
};

}  // namespace gtktest
