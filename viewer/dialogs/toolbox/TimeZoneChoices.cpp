/*
 * Supplies the ToolBox's time-zone texts and turns an item's index back into hours. The two agree
 * only by position: the list starts at GMT-12 and rises by one hour per item.
 */
#include "dialogs/toolbox/TimeZoneChoices.h"

namespace {

constexpr int kHoursBeforeGreenwich = 12;

}  // namespace

std::vector<std::u16string> TimeZoneTexts()
{
    // The order carries the meaning: an item inserted, removed or moved here shifts the hours of
    // those after it.
    return {
        u"(GMT-12) International Date Line West",
        u"(GMT-11) American Samoa Time",
        u"(GMT-10) Hawaii Standard Time",
        u"(GMT-9) Yukon Standard Time",
        u"(GMT-8) Pacific Standard Time",
        u"(GMT-7) Mountain Standard Time",
        u"(GMT-6) Central Standard Time",
        u"(GMT-5) Eastern Standard Time ",
        u"(GMT-4) Atlantic Standard Time",
        u"(GMT-3) Newfoundland Time",
        u"(GMT-2) Azores Time",
        u"(GMT-1) West Africa Time",
        u"(GMT+0) Greenwich Mean Time",
        u"(GMT+1) Central European Time",
        u"(GMT+2) Eastern European Time",
        u"(GMT+3) Baghdad Time",
        u"(GMT+4) Caucasus Standard Time",
        u"(GMT+5) Islamabad Standard Time",
        u"(GMT+6) Novosibirsk Standard Time",
        u"(GMT+7) Christmas Island Time",
        u"(GMT+8) China Coast Time",
        u"(GMT+9) Japan Standard Time",
        u"(GMT+10) East Australian Standard Time",
        u"(GMT+11) Solomon Islands Time",
        u"(GMT+12) Wellington Standard Time",
    };
}

int8_t TimeZoneHours(int item)
{
    // Item 0 gives -12, item 12 gives 0 and the default item 20 gives 8. The index is not checked,
    // so it must be 0 to 24.
    return static_cast<int8_t>(item - kHoursBeforeGreenwich);
}
