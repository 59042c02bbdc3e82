// ondra-libcheck: loads WZPlayLib by name, reports which of its exports it finds, and runs
// a short self-check through them.
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>

#include "api/ExportNames.h"
#include "LibraryBinding.h"
#include "ToolCommand.h"
#include "base/WZPlayLib.h"

namespace {

// Callers take F from the header's declaration with decltype, which gives the signature without
// linking to the function. A missing export comes back as a null pointer, so test the result
// before calling it.
template <typename F>
F Bind(void* library, const char* name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}

bool SelfCheck(void* library)
{
    auto create = Bind<decltype(&VectStrComp_Create)>(library, "VectStrComp_Create");
    auto append = Bind<decltype(&VectStrComp_Append)>(library, "VectStrComp_Append");
    auto getAt = Bind<decltype(&VectStrComp_GetAt)>(library, "VectStrComp_GetAt");
    auto getNum = Bind<decltype(&VectStrComp_GetNum)>(library, "VectStrComp_GetNum");
    auto destroy = Bind<decltype(&VectStrComp_Delete)>(library, "VectStrComp_Delete");
    auto setPassword = Bind<decltype(&WZ_Media_SetBackupPassword_IF)>(library, "WZ_Media_SetBackupPassword_IF");
    // All six pointers are tested before the first call, so a library that lacks one is reported
    // as not run, which counts as a failed check.
    if (!create || !append || !getAt || !getNum || !destroy || !setPassword) {
        std::printf("  not run: the library lacks the exports it calls\n");
        return false;
    }

    bool ok = true;
    VectStrComp* list = create();
    append(list, "abc", 3);
    // The empty item has to count too: it takes index 1, so "defgh" is expected at index 2 with
    // length 5.
    append(list, "", 0);
    append(list, "defgh", 5);
    int32_t length = 0;
    const auto* item = static_cast<const char*>(getAt(list, 2, &length));
    ok &= getNum(list) == 3 && length == 5 && item && std::memcmp(item, "defgh", 5) == 0;
    // Index 3 is one past the last of the three items and must give null; a null list must give
    // the count -1.
    ok &= getAt(list, 3, nullptr) == nullptr && getNum(nullptr) == -1;
    destroy(list);
    std::printf("  list carrier: %s\n", ok ? "ok" : "FAILED");

    const std::string tooLong(64, 'x');
    // A password of 64 characters is expected to be refused with -1.
    const bool passwordOk = setPassword(nullptr, tooLong.c_str(), nullptr) == -1;
    std::printf("  backup password limit: %s\n", passwordOk ? "ok" : "FAILED");
    return ok && passwordOk;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool help = TakeCommonOptions(argc, argv);
    const bool unknownOption = !help && argc == 2 && argv[1][0] == '-';
    if (unknownOption)
        std::fprintf(stderr, "ondra-libcheck: unknown option \"%s\"\n", argv[1]);
    // Help wins over a bad line: it prints to standard output and exits with 0, while a refused
    // line prints to standard error and exits with 2.
    if (help || argc > 2 || unknownOption) {
        std::fprintf(help ? stdout : stderr, "usage: ondra-libcheck [LIBRARY]  (default: %s)\n",
                     LibraryBinding::DefaultPath().c_str());
        return help ? 0 : 2;
    }
    const std::string path = argc > 1 ? argv[1] : LibraryBinding::DefaultPath();
    // RTLD_NOW resolves the library's undefined functions here, so an unresolved one fails the
    // load with a reason from dlerror instead of failing at a later call.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "ondra-libcheck: cannot load %s: %s\n", path.c_str(), dlerror());
        return 1;
    }
    std::printf("Loaded %s\n", path.c_str());
    int found = 0;
    for (int i = 0; i < kWZExportCount; ++i) {
        const bool present = dlsym(library, kWZExportNames[i]) != nullptr;
        found += present;
        std::printf("  %2d %-40s %s\n", i + 1, kWZExportNames[i], present ? "bound" : "missing");
    }
    std::printf("%d of %d exports bound\n", found, kWZExportCount);
    if (found == 0) {
        std::fprintf(stderr, "ondra-libcheck: %s is not WZPlayLib: it has none of its exports\n", path.c_str());
        dlclose(library);
        return 1;
    }
    if (found < kWZExportCount)
        std::fprintf(stderr, "ondra-libcheck: %s lacks %d of WZPlayLib's exports (marked missing)\n", path.c_str(),
                     kWZExportCount - found);
    std::printf("Self-check:\n");
    // The self-check runs even when some exports are missing, as it needs just its own six. Its
    // pointers are dead after dlclose, so it must finish first.
    const bool ok = SelfCheck(library);
    std::printf("Self-check %s\n", ok ? "passed" : "FAILED");
    dlclose(library);
    return ok && found == kWZExportCount ? 0 : 1;
}
