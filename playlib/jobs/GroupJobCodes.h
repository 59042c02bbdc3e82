#pragma once

#include <cstdint>

// The group jobs a controller's worker runs, by the codes the viewer hands over.
enum GroupJobCode : int32_t {
    kNoGroupJob = 0,
    AVI_EVENT_RECORD_BY_GROUP = 4,  // back up card recordings as AVI files (card only)
    AVI_EVENT_DELETE_BY_GROUP = 6,
    AVI_EVENT_UNLOCK_BY_GROUP = 7,
    AVI_EVENT_REPAIR_BY_GROUP = 8,  // rebuild the index of cut-off card recordings (card only)
    AVI_EVENT_KML_BY_GROUP = 9,
    AVI_EVENT_KML_BY_GPSLOG = 10,
};
