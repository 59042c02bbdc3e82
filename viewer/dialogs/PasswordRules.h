#pragma once

#include "app/LibraryExportTable.h"

#include <optional>
#include <string>

// The characters a card password may hold: ASCII letters and digits and '-', '.', '_'. The
// ToolBox's password edits take no other character, so no password this viewer sets holds one,
// and the message that refuses a text names exactly these.
bool IsPasswordCharacterAllowed(char16_t c);
// Every character allowed; the empty text is allowed, length is the dialogs' concern.
bool IsPasswordTextAllowed(const std::u16string& text);

// The three ways the viewer asks the card whether a password opens it, each one call of the
// library: Verify tells the user why it does not (see PasswordResultMessage), Valid and Usable
// say nothing; Usable also passes a drive that cannot be opened at all and a card not in the
// recorder's format, which have no password to ask for.
enum class PasswordCheck { Verify, Valid, Usable };

// Whether a check of that kind passes with the library's answer (a CardToolResult).
bool PasswordCheckPasses(PasswordCheck check, int32_t result);
// The string id of the message Verify shows for the answer, or none.
std::optional<uint32_t> PasswordResultMessage(int32_t result);

// Asks the card once; the answer.
int32_t AskCardPassword(const LibraryExportTable& library, WZCtrl* controller, const std::u16string& driveRoot,
                        const std::u16string& password);
