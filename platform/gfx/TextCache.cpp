/*
 * Builds a cache key for a font request by joining the raw bytes of its fields.
 */
#include "platform/gfx/TextCache.h"

namespace platform {

namespace {

template <typename T>
void Append(std::string& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

}  // namespace

std::string FontRequestKey(const LogFont& request)
{
    std::string key;
    // Fields are added one by one, so padding bytes inside LogFont cannot make equal requests
    // differ.
    for (const int value : {request.height, request.width, request.escapement, request.orientation, request.weight})
        Append(key, value);
    for (const bool flag : {request.italic, request.underline, request.strikeOut})
        Append(key, flag);
    Append(key, request.charSet);
    // The name goes last, after the fields of fixed size.
    key.append(reinterpret_cast<const char*>(request.faceName.data()), request.faceName.size() * sizeof(char16_t));
    return key;
}

}  // namespace platform
