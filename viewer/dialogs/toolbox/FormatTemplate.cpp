/*
 * Registers a generated byte array as a raw program resource and finds it again by the same id, so
 * registration must come first.
 */
#include "dialogs/toolbox/FormatTemplate.h"

#include "FirstVolumeTemplate.h"

namespace cardtool {

void RegisterFormatTemplate()
{
    platform::RegisterProgramResource(platform::ResourceKind::Raw, kFormatTemplateId, kFirstVolumeTemplate,
                                      kFirstVolumeTemplateSize);
}

platform::ResourceBytes LoadFormatTemplate()
{
    return platform::FindResource(platform::ResourceKind::Raw, kFormatTemplateId);
}

}  // namespace cardtool
