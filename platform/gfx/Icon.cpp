#include "platform/gfx/Icon.h"

#include <algorithm>

namespace platform {

Icon::Icon(std::vector<std::shared_ptr<Bitmap>> images)
{
    for (auto& image : images)
        if (image)
            m_images.push_back(std::move(image));
    std::sort(m_images.begin(), m_images.end(), [](const auto& a, const auto& b) { return a->Width() < b->Width(); });
}

std::shared_ptr<Bitmap> Icon::ImageFor(int size) const
{
    for (const auto& image : m_images)
        if (image->Width() >= size)
            return image;
    return m_images.empty() ? nullptr : m_images.back();
}

}  // namespace platform
