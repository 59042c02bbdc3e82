#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "platform/core/SystemError.h"

namespace {

// The last error's reason in words: the errno it was made from where there is one, since one code
// stands for several reasons (a full disk and a file-size limit); else the code's own words. A
// code's number is never the words, and a later code does not keep an earlier errno.
TEST(SystemError, TheLastErrorSaysItsReasonInWords)
{
    const struct {
        const char* what;
        std::function<void()> set;
        uint32_t code;
        std::string words;
    } cases[] = {
        {"file-size limit", [] { platform::SetLastErrorFromErrno(EFBIG); }, platform::kErrorDiskFull,
         std::strerror(EFBIG)},
        {"full disk", [] { platform::SetLastErrorFromErrno(ENOSPC); }, platform::kErrorDiskFull, std::strerror(ENOSPC)},
        {"code alone", [] { platform::SetLastError(platform::kErrorDiskFull); }, platform::kErrorDiskFull,
         std::strerror(ENOSPC)},
        {"kept with its errno", [] { platform::SetLastError(platform::kErrorWriteFault, EFBIG); },
         platform::kErrorWriteFault, std::strerror(EFBIG)},
        {"existing file", [] { platform::SetLastError(platform::kErrorFileExists); }, platform::kErrorFileExists,
         std::strerror(EEXIST)},
        {"damaged card", [] { platform::SetLastError(platform::kErrorDiskCorrupt); }, platform::kErrorDiskCorrupt,
         "The card's structures are damaged"},
        {"later code",
         [] {
             platform::SetLastErrorFromErrno(EFBIG);
             platform::SetLastError(platform::kErrorReadFault);
         },
         platform::kErrorReadFault, std::strerror(EIO)},
        {"unknown code", [] { platform::SetLastError(4242); }, 4242, "Unknown error"},
        {"none", [] { platform::SetLastErrorFromErrno(0); }, platform::kErrorNone, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_EQ(platform::LastError(), c.code);
        EXPECT_EQ(platform::LastErrorText(), c.words);
    }
}

}  // namespace
