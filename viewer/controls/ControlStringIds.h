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

// The button list's threshold table: its column titles, its row labels, and the messages of its
// value filter (with their caption).
constexpr uint32_t kTextSelectColumn = 209;
constexpr uint32_t kTextKindColumn = 210;
constexpr uint32_t kTextThresholdColumn = 211;
constexpr uint32_t kTextSteering = 190;
constexpr uint32_t kTextAcceleration = 164;
constexpr uint32_t kTextBrake = 165;
constexpr uint32_t kTextUpforce = 167;
constexpr uint32_t kTextDownforce = 166;
constexpr uint32_t kTextUserLockPoint = 177;
constexpr uint32_t kTextWarningCaption = 147;
constexpr uint32_t kTextInvalidInput = 189;
constexpr uint32_t kTextInputTooLong = 220;

// The setting list's column titles and the messages of its editors; the caption and the messages
// it shares with the button list's filter are above.
enum SettingListText : uint32_t {
    kSettingDateTimeIncomplete = 206,
    kSettingItemColumn = 207,
    kSettingValueColumn = 208,
    kSettingBelowMinimum = 218,
    kSettingAboveMaximum = 219,
    kSettingDetailColumn = 221,
};
