#pragma once

#include "dialogs/DialogStringIds.h"

#include <cstdint>

// The string-table texts the main window and its parts show, by id.
namespace MainString {

// Captions and the recording list's column headings.
constexpr uint32_t kColumnId = 102;
constexpr uint32_t kColumnStartTime = 103;
constexpr uint32_t kColumnSize = 169;
constexpr uint32_t kColumnLength = 170;
constexpr uint32_t kColumnResolution = 171;
constexpr uint32_t kFrameRateLabel = 124;
// The grid's column headings beside the frame rate's.
constexpr uint32_t kGridFileNumber = 233;
constexpr uint32_t kGridResolution = 238;
constexpr uint32_t kGridDate = 239;
constexpr uint32_t kGridStartTime = 240;
constexpr uint32_t kGridSpan = 241;
constexpr uint32_t kGridSize = 242;
constexpr uint32_t kGridTrigger = 243;
constexpr uint32_t kWarningCaption = 147;
constexpr uint32_t kSelectAllText = 161;
// The GPS read-out's captions.
constexpr uint32_t kLongitudeCaption = 337;
constexpr uint32_t kLatitudeCaption = 338;
constexpr uint32_t kSpeedCaption = 339;

// Button tips.
constexpr uint32_t kTipOpen = 106;
constexpr uint32_t kTipPause = 107;
constexpr uint32_t kTipPlay = 108;
constexpr uint32_t kTipSnapshot = 110;
constexpr uint32_t kTipSave = 111;
constexpr uint32_t kTipFast = 112;
constexpr uint32_t kTipRewind = 113;
constexpr uint32_t kTipToolBox = 114;
constexpr uint32_t kTipRotation = 148;
constexpr uint32_t kTipRepeat = 150;
constexpr uint32_t kTipGSensorOff = 186;
constexpr uint32_t kTipMapOff = 187;
constexpr uint32_t kTipKml = 188;
constexpr uint32_t kTipNext = 244;
constexpr uint32_t kTipLast = 245;
constexpr uint32_t kTipStop = 246;
constexpr uint32_t kTipCsv = 258;
constexpr uint32_t kTipDelete = 349;
constexpr uint32_t kTipRepair = 450;
constexpr uint32_t kTipUnlock = 32791;
constexpr uint32_t kTipGSensorOn = 32792;
constexpr uint32_t kTipMapOn = 32793;
constexpr uint32_t kTipSmallView = 32794;
constexpr uint32_t kTipLargeView = 32796;

// The recording list's marks and the on-video label.
constexpr uint32_t kLockedSuffix = 174;
constexpr uint32_t kRepairableSuffix = 175;
constexpr uint32_t kShockManual = 234;
constexpr uint32_t kManual = 235;
constexpr uint32_t kShock = 236;
constexpr uint32_t kBroken = 237;
constexpr uint32_t kFrameForward = 247;
constexpr uint32_t kParkingShock = 260;
constexpr uint32_t kParkingNormal = 262;

// Messages.
constexpr uint32_t kFolderRemoved = 182;
constexpr uint32_t kNotUnlocked = 184;
constexpr uint32_t kDiskNotFormatted = 301;
constexpr uint32_t kNoRecordings = 302;
constexpr uint32_t kCheckDisk = 314;
constexpr uint32_t kInitFailed = 333;
constexpr uint32_t kRepairDone = 336;
constexpr uint32_t kFileNotFound = 355;
constexpr uint32_t kSureToOverwrite = 356;
constexpr uint32_t kNoPrivilege = 357;
// The group jobs and the backup folder they write to.
constexpr uint32_t kSelectBackupFolder = 326;
constexpr uint32_t kNoBackupFolder = 327;
constexpr uint32_t kSureToDelete = 351;
constexpr uint32_t kSureToUnlock = 352;
constexpr uint32_t kTooManyRecordings = 460;
// A card refused for a damaged layout names the damaged part, with the card tools' texts.
using dialogstrings::devicesettings::kDamagedBootSector;
using dialogstrings::devicesettings::kDamagedFileTable;
using dialogstrings::devicesettings::kDamagedPartitionTable;
constexpr uint32_t kCardReadOnly = 9120;
// Paths of a list that did not open, and why.
constexpr uint32_t kEmptyFile = 9160;
constexpr uint32_t kNotRecording = 9161;
constexpr uint32_t kPathTooLong = 9162;
constexpr uint32_t kFolderAmongFiles = 9163;
constexpr uint32_t kNotOpenedHeading = 9164;
constexpr uint32_t kMoreNotOpened = 9165;
// A group job that does not start: the folder's path leaves no room for the groups' names, the
// library refused it, or a job is still running.
constexpr uint32_t kBackupPathTooLong = 9200;
constexpr uint32_t kJobNotStarted = 9201;
constexpr uint32_t kJobStillRunning = 9202;
// A job whose own files (backup, KML) could not be written: the card is not at fault.
constexpr uint32_t kOutputNotWritten = 9203;
// A repair left these recordings as they were: their index was whole ("%s" is their start times).
constexpr uint32_t kRepairNotNeeded = 9204;
// A repair left these recordings as they were although they needed one ("%s" is their start
// times), by the reason: their header is damaged, their movie data reach less far than their own
// index, the player could not open them whole even with a new index, they hold no whole frame,
// or their own frames run on past the index's place.
constexpr uint32_t kRepairRefusedHeader = 9210;
constexpr uint32_t kRepairRefusedShort = 9211;
constexpr uint32_t kRepairRefusedUnreadable = 9212;
constexpr uint32_t kRepairNothingToWrite = 9213;
constexpr uint32_t kRepairRefusedNoFrame = 9214;
constexpr uint32_t kRepairRefusedPastIndex = 9215;
// What a repair kept of a recording it changed (its start time, then the numbers, in order):
// its frames, the seconds they play and its sound; the unreadable sectors it crossed and what
// stood in them; the sectors behind its own chunks that were not added. The decimal separator
// of the seconds.
constexpr uint32_t kRepairKept = 9260;
constexpr uint32_t kRepairKeptDamage = 9261;
constexpr uint32_t kRepairKeptBehind = 9262;
constexpr uint32_t kDecimalSeparator = 9263;
// The recording list as a CSV file: the folder chooser's title, and why nothing was written.
constexpr uint32_t kCsvFolderTitle = 255;
constexpr uint32_t kNoCsvRecordings = 9230;
constexpr uint32_t kCsvNotWritten = 9231;
// The player refused a snapshot request.
constexpr uint32_t kSnapshotNotTaken = 9240;
// The player could not write the snapshot file ("%s" is its path).
constexpr uint32_t kSnapshotNotSaved = 9241;

}  // namespace MainString
