#include "FormatTemplate.h"

#include "FirstVolumeTemplate.h"

namespace cardtool {

void RegisterFormatTemplate()
{
    platform::RegisterResource(
        platform::ResourceKind::Raw, kFormatTemplateId,
        std::vector<uint8_t>(kFirstVolumeTemplate, kFirstVolumeTemplate + kFirstVolumeTemplateSize));
}

platform::ResourceBytes LoadFormatTemplate()
{
    return platform::FindResource(platform::ResourceKind::Raw, kFormatTemplateId);
}

}  // namespace cardtool
