#pragma once

#include "platform/core/CardFileTableCheck.h"

class QDiskSystem;

using platform::DescribeFileTableFault;
using platform::FileTableFault;

// The open card's file table as it is on the card, checked as every writer checks it before it
// writes: Kind::None for a sound table.
FileTableFault CheckCardFileTable(QDiskSystem& card);
