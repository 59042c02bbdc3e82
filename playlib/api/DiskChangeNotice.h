#pragma once

// The card reader's disk-change callback: when the open card can no longer be read, the
// player's controller tells its notification window (WM_WZ_DISK_CHANGED, LPARAM 0). Runs on the
// card monitor's thread; without a player's controller nothing happens.
void OnDiskChanged(int);
// Puts OnDiskChanged into the library's card reader.
void InstallDiskChangeNotice();
