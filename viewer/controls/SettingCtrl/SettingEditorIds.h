#pragma once

#include "controls/SettingCtrl/SettingEntry.h"

// The control ids of the setting list's editors: a base per kind of editor plus the setting's id.
enum SettingEditorId : int {
    kSettingCheckIds = 401,
    kSettingListIds = 501,
    kSettingDateIds = 601,
    kSettingTimeIds = 701,
    kSettingEditIds = 801,
    kSettingIdsPerKind = 100,
};

// The id of the main editor of a setting of that kind.
constexpr int SettingEditorIdOf(SettingKind kind, int32_t id)
{
    switch (kind) {
    case SettingKind::Check: return kSettingCheckIds + id;
    case SettingKind::List:
    case SettingKind::ListWithValue: return kSettingListIds + id;
    case SettingKind::DatePart: return kSettingDateIds + id;
    case SettingKind::TimePart: return kSettingTimeIds + id;
    default: return kSettingEditIds + id;
    }
}
