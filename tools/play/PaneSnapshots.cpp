/*
 * Each picture is composed from the pane's current content and saved under the next free number of
 * this run.
 */
#include "PaneSnapshots.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/core/RegularFile.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/Compose.h"

PaneSnapshots::PaneSnapshots(platform::HWND pane, std::string folder) : m_pane(pane), m_folder(std::move(folder)) {}

bool PaneSnapshots::Write(std::string* error)
{
    platform::PixelBuffer pixels;
    if (!platform::ComposeWindow(m_pane, &pixels)) {
        *error = "the video pane is gone";
        return false;
    }
    // Numbers start at 1, so the first file is frame-0001.png.
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", m_written + 1);
    const std::string path = (std::filesystem::path(m_folder) / name).string();
    if (!platform::WritePngFile(pixels, path)) {
        *error = "cannot write " + platform::FileFailureText(path, errno);
        return false;
    }
    // Counted after the file is written, so a failed write uses up no number and Written() tells
    // finished pictures.
    ++m_written;
    std::printf("picture %s\n", path.c_str());
    return true;
}
