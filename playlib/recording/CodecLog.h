#pragma once

// FFmpeg writes its decoders' and scaler's complaints ("[mjpeg @ ...] error dc", a damaged
// frame) on standard error; from this call on they reach the library's trace instead, shown
// on standard error only when traces are asked for. Process-wide, as FFmpeg's log is.
void RouteCodecMessagesToTrace();
