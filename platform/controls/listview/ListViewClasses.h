#pragma once

namespace platform {

// Registers "SysListView32" and the header class it makes its column header of, "SysHeader32".
bool RegisterListViewClasses();

}  // namespace platform
