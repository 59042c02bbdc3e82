#include "platform/backend/gtk/GtkBackend.h"

#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxText.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

namespace {

// A GTK dialog's answer, waited for in our own modal loop so that the thread keeps serving
// its messages while the dialog is up.
struct Answer {
    int response = 0;
    bool given = false;
};

void OnResponse(gpointer, int response, gpointer data)
{
    auto* answer = static_cast<Answer*>(data);
    answer->response = response;
    answer->given = true;
    // Nothing was queued: end the loop's wait so that it sees the answer.
    if (auto backend = GetBackend())
        backend->Wake();
}

int WaitForAnswer(GObject* dialog)
{
    Answer answer;
    const gulong handler = g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &answer);
    RunModalLoop([&] { return answer.given; });
    g_signal_handler_disconnect(dialog, handler);
    return answer.given ? answer.response : GTK_RESPONSE_CANCEL;
}

GtkMessageType MessageTypeOf(uint32_t type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION: return GTK_MESSAGE_QUESTION;
    case MB_ICONEXCLAMATION: return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION: return GTK_MESSAGE_INFO;
    default: return GTK_MESSAGE_OTHER;
    }
}

std::vector<std::string> SplitPatterns(const std::u16string& patterns)
{
    std::vector<std::string> out;
    std::string all = ToUtf8(patterns);
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = std::min(all.find(';', start), all.size());
        if (end > start)
            out.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The share of the screen's height that a box's text may take before it scrolls.
constexpr int kTextHeightShare = 2;
// A wrapping label that sets no width of its own is this many characters wide.
constexpr int kDefaultWrapChars = 50;
// A fitted text takes at most this share of the height the box gives its text: the label's
// own wrapping may take a line or two more than the measure.
constexpr int kFittedShare = 3;
constexpr int kFittedShareOf = 4;
// A run of this many characters without a blank gets a place to wrap at.
constexpr int kLongestUnbrokenRun = 32;
constexpr char kZeroWidthSpace[] = "\u200B";

// The text with an invisible place to wrap in every long run without a blank (a path): Pango
// would otherwise wrap such a run character by character, which takes seconds for a path of
// thousands of characters.
std::string WithWrapPlaces(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size() + utf8.size() / kLongestUnbrokenRun * 3);
    int run = 0;
    for (const char c : utf8) {
        const bool startsCharacter = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (startsCharacter && run == kLongestUnbrokenRun) {
            out += kZeroWidthSpace;
            run = 0;
        }
        out += c;
        if (c == ' ' || c == '\n' || c == '\t')
            run = 0;
        else if (startsCharacter)
            ++run;
    }
    return out;
}

// The width a box's wrapped text takes: GTK gives a wrapping label as many of its widest
// average characters as its max-width-chars says.
int WrapWidth(GtkWidget* label)
{
    int chars = 0;
    g_object_get(label, "max-width-chars", &chars, nullptr);
    if (chars <= 0)
        chars = kDefaultWrapChars;
    PangoContext* context = gtk_widget_get_pango_context(label);
    PangoFontMetrics* metrics =
        pango_context_get_metrics(context, pango_context_get_font_description(context), nullptr);
    const int charWidth = std::max(pango_font_metrics_get_approximate_char_width(metrics),
                                   pango_font_metrics_get_approximate_digit_width(metrics));
    pango_font_metrics_unref(metrics);
    return chars * charWidth;
}

// Whether the text, wrapped as the box wraps it, is no taller than the height.
bool FitsInBox(GtkWidget* label, const std::string& text, int wrapWidth, int height)
{
    PangoLayout* layout = gtk_widget_create_pango_layout(label, WithWrapPlaces(text).c_str());
    pango_layout_set_width(layout, wrapWidth);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    int width = 0;
    int textHeight = 0;
    pango_layout_get_pixel_size(layout, &width, &textHeight);
    g_object_unref(layout);
    return textHeight <= height;
}

// Keeps a box with a long text (a dropped path of thousands of characters) on the screen and
// whole: a path is shortened in the middle until the text fits the box, so that the reason after
// it is read without scrolling; what still does not fit wraps (see WithWrapPlaces) and scrolls
// where it would be taller than half the screen.
void KeepTextOnScreen(GtkWidget* dialog, const std::string& text, Size screen)
{
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    // The box's text is its first label (the second, for a secondary text, stays unused).
    GtkWidget* label = children && GTK_IS_LABEL(children->data) ? GTK_WIDGET(children->data) : nullptr;
    g_list_free(children);
    if (!label)
        return;
    const int textHeight = screen.cy / kTextHeightShare;
    const int wrapWidth = WrapWidth(label);
    const std::string fitted = FitLongRuns(text, [label, wrapWidth, textHeight](const std::string& tried) {
        return FitsInBox(label, tried, wrapWidth, textHeight * kFittedShare / kFittedShareOf);
    });
    gtk_label_set_text(GTK_LABEL(label), WithWrapPlaces(fitted).c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller), TRUE);
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scroller), textHeight);
    g_object_ref(label);
    gtk_container_remove(GTK_CONTAINER(area), label);
    gtk_container_add(GTK_CONTAINER(scroller), label);
    g_object_unref(label);
    gtk_box_pack_start(GTK_BOX(area), scroller, TRUE, TRUE, 0);
    gtk_box_reorder_child(GTK_BOX(area), scroller, 0);
}

}  // namespace

int GtkBackend::ShowMessageBox(const MessageBoxRequest& request)
{
    GtkWidget* dialog = gtk_message_dialog_new(ParentFor(request.owner), GTK_DIALOG_MODAL, MessageTypeOf(request.type),
                                               GTK_BUTTONS_NONE, "%s", "");
    gtk_window_set_title(GTK_WINDOW(dialog), ToValidUtf8(request.caption).c_str());
    KeepTextOnScreen(dialog, ToValidUtf8(request.text), m_screen);
    std::vector<int> buttons;
    switch (request.type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {IDOK, IDCANCEL}; break;
    case MB_YESNO: buttons = {IDYES, IDNO}; break;
    default: buttons = {IDOK}; break;
    }
    for (int id : buttons)
        gtk_dialog_add_button(GTK_DIALOG(dialog),
                              id == IDOK       ? "_OK"
                              : id == IDCANCEL ? "_Cancel"
                              : id == IDYES    ? "_Yes"
                                               : "_No",
                              id);
    const int fallback = DefaultMessageBoxAnswer(request.type);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), fallback);
    // Closed with its window's close box, a dialog answers and then destroys itself unless told
    // otherwise: it stays until its answer has been read, and goes below.
    g_signal_connect(dialog, "delete-event", G_CALLBACK(gtk_true), nullptr);
    gtk_widget_show_all(dialog);
    const int response = WaitForAnswer(G_OBJECT(dialog));
    gtk_widget_destroy(dialog);
    FlushToScreen();
    if (response > 0)
        return response;
    // Closed without a button (Escape, or the window closed): Cancel where there is one, as
    // the system's boxes answer; else the default button.
    for (int id : buttons)
        if (id == IDCANCEL)
            return IDCANCEL;
    return fallback;
}

namespace {

// The folder the chooser opens and the name its file-name box (or selection) holds at first.
void StartChooserAt(GtkFileChooser* files, const FileChooserRequest& request)
{
    std::string folder = ToUtf8(request.initialFolder);
    std::string name = ToUtf8(request.initialName);
    if (!request.initialPath.empty()) {
        const std::string initial = ToUtf8(request.initialPath);
        if (request.selectFolder || g_file_test(initial.c_str(), G_FILE_TEST_IS_DIR)) {
            folder = initial;
            name.clear();
        } else {
            gchar* dir = g_path_get_dirname(initial.c_str());
            gchar* base = g_path_get_basename(initial.c_str());
            folder = dir;
            name = base;
            g_free(dir);
            g_free(base);
        }
    }
    if (!folder.empty())
        gtk_file_chooser_set_current_folder(files, folder.c_str());
    if (name.empty() || request.selectFolder)
        return;
    if (request.save) {
        gtk_file_chooser_set_current_name(files, name.c_str());
    } else {
        gchar* path = g_build_filename(folder.empty() ? "." : folder.c_str(), name.c_str(), nullptr);
        gtk_file_chooser_set_filename(files, path);
        g_free(path);
    }
}

}  // namespace

bool GtkBackend::ChooseFile(const FileChooserRequest& request, std::u16string* path)
{
    FileChooserResult result;
    if (!ChooseFileAndName(request, &result))
        return false;
    *path = result.path;
    return true;
}

bool GtkBackend::ChooseFileAndName(const FileChooserRequest& request, FileChooserResult* result)
{
    const GtkFileChooserAction action = request.selectFolder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                        : request.save       ? GTK_FILE_CHOOSER_ACTION_SAVE
                                                             : GTK_FILE_CHOOSER_ACTION_OPEN;
    const std::string accept =
        request.acceptLabel.empty() ? (request.save ? "_Save" : "_Open") : ToUtf8(request.acceptLabel);
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(ToUtf8(request.title).c_str(), ParentFor(request.owner),
                                                                action, accept.c_str(), "_Cancel");
    GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    for (const auto& [description, patterns] : request.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, ToUtf8(description).c_str());
        for (const std::string& pattern : SplitPatterns(patterns))
            gtk_file_filter_add_pattern(filter, pattern.c_str());
        gtk_file_chooser_add_filter(files, filter);
    }
    StartChooserAt(files, request);
    // The window layer asks before a file is replaced, once the default extension is on the name.
    gtk_file_chooser_set_do_overwrite_confirmation(files, FALSE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
    const bool accepted = WaitForAnswer(G_OBJECT(chooser)) == GTK_RESPONSE_ACCEPT;
    bool chosen = false;
    if (accepted) {
        if (gchar* name = gtk_file_chooser_get_filename(files)) {
            result->path = ToUtf16(name);
            g_free(name);
            chosen = true;
        }
        if (request.save && !request.selectFolder)
            if (gchar* typed = gtk_file_chooser_get_current_name(files)) {
                // The name box also takes a folder typed before the name; the name is what
                // follows the last separator, as the chosen path ends.
                gchar* name = g_path_get_basename(typed);
                result->fileName = ToUtf16(name);
                g_free(name);
                g_free(typed);
            }
    }
    g_object_unref(chooser);
    FlushToScreen();
    return chosen;
}

}  // namespace platform
