#pragma once

// Results of the card tools; the viewer turns each into its own message.
enum CardToolResult : int {
    kCardToolOk = 0,
    kCardToolFailed = -1,            // not found, not opened, or an I/O failure
    kCardToolEmptyOldMismatch = -2,  // old password given empty, but the card has another
    kCardToolOldMismatch = -3,
    kCardToolWrongPassword = -4,
    kCardToolBadImage = -5,  // firmware image not acceptable
    kCardToolNoMemory = -6,
    kCardToolNotInitialised = -7,  // no signature or no recorder label
    kCardToolTooSmall = -8,        // 2 GiB or less
    kCardToolDigestNotWritten = -12,
    kCardToolAccessRefused = -13,
    kCardToolReadOnly = -14,  // the card may be read but not written; nothing was written
};
