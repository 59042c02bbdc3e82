#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// Where a test program leaves the pictures it takes, for people to look at: shots/<program>/ in
// the build tree (build/bin/viewer_main_tests writes to build/shots/viewer_main/), with any
// folder the name holds made on the way. The README's pictures are taken under the names the
// README shows them by; scripts/pictures copies them from there into docs/.
inline std::string ShotPath(const std::string& name)
{
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    std::string area = program.filename().string();
    const std::string suffix = "_tests";
    if (area.size() > suffix.size() && area.compare(area.size() - suffix.size(), suffix.size(), suffix) == 0)
        area.resize(area.size() - suffix.size());
    const std::filesystem::path path = program.parent_path().parent_path() / "shots" / area / name;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

}  // namespace testsupport
