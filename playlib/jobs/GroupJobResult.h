#pragma once

// How a group job ended. The worker reports Done with WM_WZ_JOB_DONE and the failures with
// WM_WZ_JOB_ERROR; after WriteFailed it first tells the user to check the disk's capacity.
enum class GroupJobResult {
    Done,
    Failed,
    WriteFailed,
};
