#pragma once

// The number of threads the library's Motion-JPEG decoder uses once open (FFmpeg's side of a
// comparison gets the same), or 0 when it does not open.
int LibraryDecoderThreads();

// The start of a benchmark program that compares with FFmpeg's decoding: takes the benchmark
// library's arguments and finds the decoding threads; 0 (the reason told) when the program
// cannot go on.
int StartDecodingBench(int* argc, char** argv);
