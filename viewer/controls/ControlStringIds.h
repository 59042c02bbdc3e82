#pragma once

#include <cstdint>

// The string-table ids the viewer's own controls show, in the selected UI language.

// The video pane's context menu.
enum PaneText : uint32_t {
    kTextOpen = 106,
    kTextPause = 107,
    kTextPlay = 108,
    kTextStop = 109,
    kTextSnapshot = 110,
    kTextFast = 112,
    kTextToolBox = 114,
    kTextKeepAspect = 152,
    kTextStretch = 153,
    kTextChannel = 154,
    kTextMap = 202,
    kTextGSensor = 203,
    kTextSlow = 247,
};

// The wait dialog's line while a list loads.
constexpr uint32_t kBootingString = 213;

// The information panel's acceleration labels.
constexpr uint32_t kTextForwardBack = 230;
constexpr uint32_t kTextLeftRight = 231;
constexpr uint32_t kTextUpDown = 232;

// The setting list's column titles and the messages of its editors.
enum SettingListText : uint32_t {
    kSettingWarningCaption = 147,
    kSettingInvalidInput = 189,
    kSettingDateTimeIncomplete = 206,
    kSettingItemColumn = 207,
    kSettingValueColumn = 208,
    kSettingBelowMinimum = 218,
    kSettingAboveMaximum = 219,
    kSettingTooLong = 220,
    kSettingDetailColumn = 221,
};
