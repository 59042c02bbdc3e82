// The start-up that libFuzzer calls before anything else: with --make-seeds=DIR the program
// writes its target's seed inputs and ends. libFuzzer itself ignores flags that begin with "--".

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/FuzzTarget.h"

namespace fuzz {

bool WriteSeed(const std::string& directory, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(directory + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::string flag = "--make-seeds=";
    for (int i = 1; i < *argc; ++i) {
        const std::string argument = (*argv)[i];
        if (argument.rfind(flag, 0) != 0)
            continue;
        const std::string directory = argument.substr(flag.size());
        std::error_code error;
        std::filesystem::create_directories(directory, error);
        const bool made = !error && fuzz::MakeSeeds(directory);
        if (!made)
            std::fprintf(stderr, "%s: the seed inputs could not be made in %s\n", (*argv)[0], directory.c_str());
        std::exit(made ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    return 0;
}
