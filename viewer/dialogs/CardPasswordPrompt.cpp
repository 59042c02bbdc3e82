/*
 * Takes a card password through three gates in order: a remembered drive, the character rule, then
 * the card's own answer through the controller of slot 0. The typed text is stored only after the
 * last one.
 */
#include "dialogs/CardPasswordPrompt.h"

#include "dialogs/PasswordChecks.h"
#include "dialogs/PasswordDialog.h"
#include "app/ViewerApp.h"

#include "platform/ui/MessageBox.h"

bool AcceptCardPassword(const ViewerApp& app, const LibraryExportTable& library, SourceChoice& choice,
                        const std::u16string& typed)
{
    // The drive test comes first because front() below needs a non-empty list; without a drive the
    // refusal shows no message.
    if (choice.m_vecDriver.empty() || !IsValidPassword(app, typed))
        return false;
    if (!CheckCardPassword(app, PasswordCheck::Verify, library, choice.slots.Ensure(0), choice.m_vecDriver.front().path,
                           typed))
        return false;
    choice.m_strPassword = typed;
    return true;
}

bool PromptCardPassword(const ViewerApp& app, const LibraryExportTable& library, SourceChoice& choice)
{
    PasswordDialog dialog(app);
    if (dialog.DoModal(app.m_pMainDlg) != platform::IDOK)
        return false;
    return AcceptCardPassword(app, library, choice, dialog.Password());
}
