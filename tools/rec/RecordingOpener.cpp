/*
 * Looks at the start of the file before the codec touches it, so that a file that is no recording
 * is turned away with its own cause. A given password is set ahead of the open; without one, a
 * callback is registered that prompts on standard error and reads the answer from standard input.
 */
#include "RecordingOpener.h"

#include <cstdio>
#include <iostream>
#include <termios.h>
#include <unistd.h>

#include "card/PWDInfo.h"
#include "base/EventCallbacks.h"
#include "RecordingFileCause.h"
#include "platform/core/Text.h"

namespace {

// The answer lives until the next question; the library copies it before it asks again.
std::string g_answer;

// Reads a line from the terminal without echoing it when standard input is a terminal.
bool ReadSecretLine(std::string* line)
{
    termios saved{};
    // Piped input fails the isatty test, so the terminal settings are neither changed nor
    // restored, and saved is used only after tcgetattr has filled it.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const bool read = static_cast<bool>(std::getline(std::cin, *line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The Enter key was not echoed either, so the line break is printed here.
        std::fputc('\n', stderr);
    }
    return read;
}

int32_t AskPassword(int32_t, void* data, uintptr_t)
{
    auto* request = static_cast<PasswordRequest*>(data);
    const std::string path = request->path ? platform::ToUtf8(request->path) : std::string();
    if (request->hint && request->hint[0])
        std::fprintf(stderr, "%s is protected (hint: %s). Password: ", path.c_str(),
                     platform::ToUtf8(request->hint).c_str());
    else
        std::fprintf(stderr, "%s is protected. Password: ", path.c_str());
    std::fflush(stderr);
    // The password stays null when input ends or the line is empty; otherwise it points into
    // g_answer, which outlives this call.
    request->password = nullptr;
    if (ReadSecretLine(&g_answer) && !g_answer.empty())
        request->password = g_answer.c_str();
    return 0;
}

// The first line of a tool's message about a file that is no recording: the path and the
// cause.
std::string NoRecordingMessage(const std::string& path, const RecordingFileFacts& facts)
{
    const std::string quoted = "\"" + path + "\"";
    switch (facts.start) {
    case RecordingFileStart::Unreadable: return quoted + " " + facts.cause;
    case RecordingFileStart::Empty: return quoted + " is " + facts.cause + ", not a recording";
    default: return quoted + " is not a recording: " + facts.cause;
    }
}

}  // namespace

bool OpenRecording(WZAVICodec& codec, const std::string& path, const std::optional<std::string>& password,
                   std::string* error)
{
    const RecordingFileFacts start = ExamineRecordingFile(path);
    if (!start.IsRecording()) {
        *error = NoRecordingMessage(path, start);
        return false;
    }
    const std::u16string widePath = platform::ToUtf16(path);
    if (password)
        PWDInfo_Set(widePath.c_str(), password->c_str());
    else
        SetEventCallback(kEventKeyPassword, AskPassword, 0);
    if (static_cast<AVIDec&>(codec).Open(widePath.c_str(), true) != 0) {
        *error = start.start == RecordingFileStart::Protected ? "the password does not open \"" + path + "\""
                                                              : "\"" + path + "\" cannot be read as a recording";
        return false;
    }
    return true;
}
