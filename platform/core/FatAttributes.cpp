/*
 * Reads and sets a file's FAT attribute byte through the Linux ioctls for FAT volumes. Each public
 * function opens the file in a short-lived AttributeHandle, whose destructor closes it again.
 */
#include "platform/core/FatAttributes.h"

#include "platform/core/FatRecords.h"
#include "platform/core/Text.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

// A file opened for the attribute requests, closed on leaving.
class AttributeHandle {
public:
    explicit AttributeHandle(const std::u16string& path) : m_fd(open(ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~AttributeHandle()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    AttributeHandle(const AttributeHandle&) = delete;
    AttributeHandle& operator=(const AttributeHandle&) = delete;

    std::optional<uint8_t> Get() const
    {
        uint32_t attributes = 0;
        // File systems that do not know this request fail the ioctl, which is how a non-FAT file
        // ends up with no value.
        if (m_fd < 0 || ioctl(m_fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) != 0)
            return std::nullopt;
        return static_cast<uint8_t>(attributes);
    }
    bool Set(uint8_t attributes) const
    {
        uint32_t value = attributes;
        return m_fd >= 0 && ioctl(m_fd, FAT_IOCTL_SET_ATTRIBUTES, &value) == 0;
    }

private:
    int m_fd;
};

}  // namespace

std::optional<uint8_t> GetFatAttributes(const std::u16string& path)
{
    return AttributeHandle(path).Get();
}

bool SetFatHidden(const std::u16string& path)
{
    const AttributeHandle file(path);
    // The read comes first as a probe, so the set request is sent only to a file system that
    // answered it.
    return file.Get().has_value() && file.Set(kFatAttrHidden);
}

}  // namespace platform
