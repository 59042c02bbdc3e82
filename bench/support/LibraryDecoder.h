#pragma once

// The number of threads the library's Motion-JPEG decoder uses once open (FFmpeg's side of a
// comparison gets the same), or 0 when it does not open.
int LibraryDecoderThreads();
