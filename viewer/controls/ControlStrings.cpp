/*
 * Looks up texts in the English string table by their id.
 */
#include "controls/ControlStrings.h"

#include "platform/core/StringTable.h"

namespace {

constexpr uint16_t kEnglishTable = 1033;

}  // namespace

std::u16string EnglishString(uint32_t id)
{
    return platform::StringTable::Instance().Load(kEnglishTable, id);
}
