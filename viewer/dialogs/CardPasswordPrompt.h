#pragma once

#include "dialogs/SourceChoice.h"

#include <string>

class ViewerApp;

// Takes a password typed for the card the user chose (the first remembered drive): checks the
// text rule and asks the card, telling the user why it does not open (185, 321, 357, ...).
// True with the password kept in m_strPassword when it opens the card; false leaves the card
// closed and the password held before.
bool AcceptCardPassword(const ViewerApp& app, const LibraryExportTable& library, SourceChoice& choice,
                        const std::u16string& typed);

// Shows the password prompt and takes what was typed as above; false when cancelled.
bool PromptCardPassword(const ViewerApp& app, const LibraryExportTable& library, SourceChoice& choice);
