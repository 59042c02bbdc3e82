/*
 * Reads and changes the controls of a dialog by id. The functions look the control up with
 * GetDlgItem and then use its window text or send it a message, so text and check state live in
 * the controls and nothing is cached here. Number parsing is strict and is kept apart in
 * ParseInteger.
 */
#include "platform/ui/DialogItems.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"

#include <limits>

namespace platform {

namespace {

constexpr uint32_t kGetCheck = 0x00F0;  // BM_GETCHECK
constexpr uint32_t kSetCheck = 0x00F1;  // BM_SETCHECK
constexpr unsigned kChecked = 1;        // BST_CHECKED
constexpr unsigned kDecimal = 10;

// Parses "  -123": false for anything else or a value out of range.
bool ParseInteger(std::u16string_view text, bool isSigned, long long* value)
{
    // Only leading spaces are skipped; a trailing one fails the digit test below. Empty or blank
    // text fails here.
    size_t pos = text.find_first_not_of(u' ');
    if (pos == std::u16string_view::npos)
        return false;
    // For an unsigned number the '-' is not consumed and fails as a non-digit.
    const bool negative = isSigned && text[pos] == u'-';
    if (negative)
        ++pos;
    // Catches a '-' with nothing after it.
    if (pos == text.size())
        return false;
    // The limit is a magnitude: 2147483648 after a '-', 2147483647 for other signed numbers,
    // 4294967295 for unsigned ones. The minimum is widened before it is negated because its
    // negation does not fit in 32 bits.
    const long long limit = negative   ? -static_cast<long long>(std::numeric_limits<int32_t>::min())
                            : isSigned ? std::numeric_limits<int32_t>::max()
                                       : std::numeric_limits<uint32_t>::max();
    long long number = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < u'0' || text[pos] > u'9')
            return false;
        number = number * kDecimal + (text[pos] - u'0');
        // Tested after each digit, so the number stays far below the 64-bit range however long the
        // text is.
        if (number > limit)
            return false;
    }
    *value = negative ? -number : number;
    return true;
}

}  // namespace

bool SetDlgItemText(HWND dialog, int id, std::u16string_view text)
{
    HWND control = GetDlgItem(dialog, id);
    return control && SetWindowText(control, text);
}

std::u16string GetDlgItemText(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? GetWindowText(control) : std::u16string();
}

unsigned GetDlgItemInt(HWND dialog, int id, bool* translated, bool isSigned)
{
    HWND control = GetDlgItem(dialog, id);
    long long value = 0;
    const bool ok = control && ParseInteger(GetWindowText(control), isSigned, &value);
    if (translated)
        *translated = ok;
    // A signed "-1" comes back as 4294967295, which the caller casts to int. Only `translated`
    // tells a real "0" from a failure.
    return ok ? static_cast<unsigned>(value) : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

bool CheckDlgButton(HWND dialog, int id, unsigned check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return false;
    SendMessage(control, kSetCheck, check, 0);
    return true;
}

unsigned IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<unsigned>(SendDlgItemMessage(dialog, id, kGetCheck, 0, 0));
}

bool CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    // Checked first, so a missing button leaves the group's present choice untouched.
    if (!GetDlgItem(dialog, checkId))
        return false;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        // `checkId` has to lie within the range itself, since controls outside it are sent
        // nothing.
        if (id >= firstId && id <= lastId)
            SendMessage(child, kSetCheck, id == checkId ? kChecked : 0, 0);
    }
    return true;
}

}  // namespace platform
