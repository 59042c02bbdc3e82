#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "recording/FFCodec.h"

struct SwsContext;

// How a backup writes its pictures: the camera kept of a two-camera picture (the low two bits
// of the backup option: 1 left, 2 right) and the buffer that re-encoded frames go into.
struct BackupPictures {
    int32_t channel = 0;
    uint8_t* buffer = nullptr;
    size_t capacity = 0;
};

// Re-encodes the frames of a backup file whose pictures the viewer cannot show as recorded:
// half-height interlaced pictures (720 or 1440 wide, 240 or 288 lines) get their time stamp
// burnt in and their lines doubled; of a 1280 x 480 two-camera picture one camera is cut out
// as 640 x 480. Other pictures are copied as recorded.
class BackupPictureEncoder {
public:
    enum class Mode { Copy, DoubleLines, CutOut };

    BackupPictureEncoder() = default;
    ~BackupPictureEncoder();
    BackupPictureEncoder(const BackupPictureEncoder&) = delete;
    BackupPictureEncoder& operator=(const BackupPictureEncoder&) = delete;

    // The mode and output size of a file whose first recording's pictures are width x height.
    static Mode ModeFor(int32_t width, int32_t height, int32_t channel);
    // Prepares a new file: chooses the mode and, when it re-encodes, opens the decoder and the
    // encoder. False, after the trace of the step, when they cannot be opened.
    bool Prepare(int32_t width, int32_t height, const BackupPictures& pictures);
    Mode GetMode() const { return m_mode; }
    int32_t OutputWidth() const { return m_width; }
    int32_t OutputHeight() const { return m_height; }

    // Re-encodes one recorded frame into the buffer: its size, or 0 when the frame cannot be
    // decoded or encoded. frameNumber counts the file's frames from 0; stamp is the time
    // burnt into half-height pictures.
    size_t Encode(const uint8_t* data, uint32_t size, int32_t frameNumber, const std::u16string& stamp);

private:
    bool OpenCodec();
    void Release();

    Mode m_mode = Mode::Copy;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int m_quality = 0;
    BackupPictures m_pictures;
    std::unique_ptr<FFCodec> m_codec;
    AVFrame* m_output = nullptr;
    SwsContext* m_scale = nullptr;
};
