#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/gfx/Font.h"

namespace platform {

// The bytes that tell one font request from another: equal requests make equal fonts.
std::string FontRequestKey(const LogFont& request);

// What the text renderer made for a font and a text, kept so that a picture redrawn with the
// same text (a video's on-screen text, every frame) does not shape and rasterise it again.
// Any thread may use it. Holds a bounded number of values; when full it starts afresh.
template <typename Value>
class TextCache {
public:
    explicit TextCache(size_t capacity) : m_capacity(capacity) {}

    // The value kept for the key, or the one make() gives, which is then kept.
    template <typename Make>
    Value Get(const std::string& key, Make make)
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            const auto found = m_values.find(key);
            if (found != m_values.end())
                return found->second;
        }
        Value value = make();
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_values.size() >= m_capacity)
            m_values.clear();
        m_values.emplace(key, value);
        return value;
    }

private:
    const size_t m_capacity;
    std::mutex m_lock;
    std::unordered_map<std::string, Value> m_values;
};

}  // namespace platform
