#pragma once

// The viewer's exit statuses besides success, as --help lists them.
// It could not start: no display without --headless, or the library it carries was refused.
constexpr int kExitCannotStart = 1;
// The command line asked for something it cannot do: an unknown option, a missing or bad
// value, a path that cannot be used.
constexpr int kExitBadCommandLine = 2;
