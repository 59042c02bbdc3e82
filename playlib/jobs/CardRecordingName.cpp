/*
 * Widens a directory entry's name byte by byte, up to its first space or zero.
 */
#include "jobs/CardRecordingName.h"

std::u16string CardRecordingName(const DirFileEntry& entry)
{
    std::u16string name;
    for (char c : entry.name) {
        if (c == 0 || c == ' ')
            break;
        name.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return name;
}
