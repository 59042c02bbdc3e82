#pragma once

// How a group job ended. The worker reports Done with WM_WZ_JOB_DONE and the failures with
// WM_WZ_JOB_ERROR; after WriteFailed it first tells the user to check the disk's capacity.
// WriteFailed and OutputFailed are failures of the job's own files, not of the card.
enum class GroupJobResult {
    Done,
    Partly,  // the job went through its recordings but left some as they were, and told the callbacks which
    Failed,
    WriteFailed,
    OutputFailed,  // an output file could not be made: its name holds no regular file, or the system refused it
};
