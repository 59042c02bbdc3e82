// Compiles dialog templates written as text (one .dlg file per dialog, format in
// dialogs/DialogText.h) into their binary form, and writes a C++ source holding the bytes
// with a function that registers each one as a dialog resource under its id.
//
// usage: MakeDialogTemplates OUT.cpp OUT.h FUNCTION INPUT.dlg...

#include "dialogs/DialogText.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kBytesPerLine = 16;

bool ReadFile(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

std::string ByteArray(const std::vector<uint8_t>& bytes)
{
    std::string out;
    char hex[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "0x%02X,", bytes[i]);
        out += (i % kBytesPerLine == 0 ? "\n    " : " ") + std::string(hex);
    }
    return out;
}

std::string Source(const std::string& header, const std::string& function,
                   const std::map<int, std::vector<uint8_t>>& dialogs)
{
    std::string out = "// Generated from the dialog templates' text; do not edit.\n#include \"" + header +
                      "\"\n\n#include \"platform/ui/Resources.h\"\n\nnamespace {\n\n";
    for (const auto& [id, bytes] : dialogs)
        out += "const uint8_t kDialog" + std::to_string(id) + "[] = {" + ByteArray(bytes) + "\n};\n\n";
    out += "}  // namespace\n\nvoid " + function + "()\n{\n";
    for (const auto& [id, bytes] : dialogs) {
        const std::string name = "kDialog" + std::to_string(id);
        out += "    platform::RegisterResource(platform::ResourceKind::Dialog, " + std::to_string(id) +
               ", std::vector<uint8_t>(" + name + ", " + name + " + sizeof " + name + "));\n";
    }
    return out + "}\n";
}

bool Write(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT.cpp OUT.h FUNCTION INPUT.dlg...\n", argv[0]);
        return 2;
    }
    std::map<int, std::vector<uint8_t>> dialogs;
    std::map<int, std::string> sources;
    for (int i = 4; i < argc; ++i) {
        std::string text;
        std::string error;
        dialogtext::ParsedDialog parsed;
        if (!ReadFile(argv[i], &text)) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            return 1;
        }
        if (!dialogtext::ParseDialogText(text, &parsed, &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
            return 1;
        }
        if (!sources.emplace(parsed.id, argv[i]).second) {
            std::fprintf(stderr, "%s: dialog %d is also defined in %s\n", argv[i], parsed.id,
                         sources[parsed.id].c_str());
            return 1;
        }
        dialogs[parsed.id] = platform::WriteDialogTemplate(parsed.dialog);
    }
    const std::string function = argv[3];
    const std::string header =
        "#pragma once\n\n// Generated: registers the dialog templates of this library.\nvoid " + function + "();\n";
    if (!Write(argv[2], header) || !Write(argv[1], Source(BaseName(argv[2]), function, dialogs))) {
        std::fprintf(stderr, "the output cannot be written\n");
        return 1;
    }
    return 0;
}
