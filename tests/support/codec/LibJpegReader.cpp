/*
 * Decodes a JPEG in memory with libjpeg and turns its callback errors into a plain result. A fatal
 * error formats its message into the trap and jumps back into Decode, which then returns false;
 * warnings are only counted and decoding goes on. The decoder state and the trap belong to the
 * outer function, so both outlive the jump and are cleaned up in one place.
 */
#include "LibJpegReader.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct ErrorTrap {
    // Must stay the first member: the callbacks cast libjpeg's pointer to it back to the whole
    // trap.
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

void LeaveOnError(j_common_ptr info)
{
    ErrorTrap* trap = reinterpret_cast<ErrorTrap*>(info->err);
    info->err->format_message(info, trap->message);
    // libjpeg does not expect error_exit to return, so control has to leave by the jump.
    std::longjmp(trap->jump, 1);
}

void CountWarnings(j_common_ptr info, int level)
{
    // libjpeg passes -1 for a warning and 0 or more for trace messages, which are ignored.
    if (level < 0)
        ++reinterpret_cast<ErrorTrap*>(info->err)->warnings;
}

// Kept apart from C++ objects with destructors, which longjmp would skip.
bool Decode(jpeg_decompress_struct& info, ErrorTrap& trap, const std::vector<uint8_t>& file, LibJpegPicture& out)
{
    // Has to be set before the first libjpeg call, as each of them may raise an error. It returns
    // 0 now and 1 after a jump.
    if (setjmp(trap.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    // Set between reading the header, which picks a default, and starting, which fixes the output
    // format.
    info.out_color_space = JCS_YCbCr;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    const size_t stride = static_cast<size_t>(out.width) * info.output_components;
    out.ycbcr.resize(stride * out.height);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row address is worked out anew each
        // time.
        JSAMPROW row = out.ycbcr.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

LibJpegPicture ReadWithLibJpeg(const std::vector<uint8_t>& file)
{
    LibJpegPicture out;
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    // Fills in the default handlers, so the two replacements must follow it.
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = LeaveOnError;
    trap.manager.emit_message = CountWarnings;
    out.ok = Decode(info, trap, file, out);
    if (!out.ok)
        out.error = trap.message;
    out.warnings = trap.warnings;
    // Reached after success and failure alike; it also frees what an aborted decode had allocated.
    jpeg_destroy_decompress(&info);
    return out;
}
