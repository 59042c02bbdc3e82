#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The input as a host file, for readers that take a path (recordings, protected host files):
// one file in a scratch folder (shared memory where there is some) per object, rewritten with
// each input at the same path and removed with the object.
class InputFile {
public:
    // `name` is the file's name, so a reader that looks at the extension sees the one it wants.
    explicit InputFile(const std::string& name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Makes the file hold exactly these bytes; false when it cannot be written.
    bool Write(const uint8_t* data, size_t size);
    const std::string& Path() const { return m_path; }
    // The path as the library's interface takes it.
    const char16_t* WidePath() const { return m_widePath.c_str(); }

private:
    std::string m_folder;
    std::string m_path;
    std::u16string m_widePath;
};

}  // namespace fuzz
