#pragma once

#include <cstdint>

// The string-table texts the map and its page show, by id.
namespace MapString {

// The names of the event points' kinds, as the page's marker titles give them.
constexpr uint32_t kImpactDetection = 263;
constexpr uint32_t kManualLock = 196;
constexpr uint32_t kEmergencyStop = 259;
constexpr uint32_t kSpeedOver = 265;
constexpr uint32_t kParkingWatch = 261;
constexpr uint32_t kAbruptSteering = 197;
constexpr uint32_t kSuddenAcceleration = 198;
constexpr uint32_t kSlamOnTheBrake = 199;

// The update check's notice: its lines and caption.
constexpr uint32_t kUpdateAvailable = 254;
constexpr uint32_t kCurrentVersion = 256;
constexpr uint32_t kUpdateVersion = 257;
constexpr uint32_t kUpdateCaption = 434;

// The map cannot be shown: the web view and the libraries it needs could not be loaded.
constexpr uint32_t kNoWebViewCaption = 266;
constexpr uint32_t kNoWebViewText = 267;

}  // namespace MapString
