#pragma once

#include "app/LibraryExportTable.h"
#include "dialogs/toolbox/ToolNotice.h"

#include <cstdint>
#include <optional>
#include <string>

// The texts of the ToolBox's three password edits.
struct PasswordTexts {
    std::u16string oldPassword;
    std::u16string newPassword;
    std::u16string confirmation;
};

// Which of the three edits a step empties.
enum class PasswordEditsCleared { None, NewAndConfirmation, All };

// What a password change tells the user and what it does to the edits and to the ToolBox.
struct PasswordChangeOutcome {
    ToolNotice notice;
    PasswordEditsCleared cleared = PasswordEditsCleared::None;
    bool passwordStored = false;  // the ToolBox ends and the card is opened again
};

// The first reason the texts cannot go to the card: new and confirmation missing when the card
// has no password to give (317), new and confirmation different (319), no drive chosen (304).
// None: the texts may go on to the password rule.
std::optional<ToolNotice> RefusePasswordTexts(const PasswordTexts& texts, bool cardPasswordAccepted,
                                              bool driveSelected);

// Asks the card to change its password; what to tell the user about its answer. None for an
// answer nothing is said about.
std::optional<PasswordChangeOutcome> ChangeCardPassword(const LibraryExportTable& library, WZCtrl* controller,
                                                        const std::u16string& driveRoot, const PasswordTexts& texts);
// The same for an answer already given.
std::optional<PasswordChangeOutcome> PasswordChangeOutcomeOf(int32_t result);
