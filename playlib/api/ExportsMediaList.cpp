// The exports that load the player's record list and walk it.
#include "player/MediaPlayCtrl.h"
#include "api/PathListItems.h"
#include "api/VectStrComp.h"
#include "base/WZPlayLib.h"

int32_t WZ_Media_LoadFile_IF(MediaPlayCtrl* player, const char16_t* path)
{
    return player->LoadFile(path);
}

int32_t WZ_Media_LoadFileList_IF(MediaPlayCtrl* player, const char16_t* folder)
{
    return player->LoadFileList(folder);
}

// Same path as the export below, except that the flag true is passed where the one without sorting
// passes false.
int32_t WZ_Media_LoadFileList_IF2(MediaPlayCtrl* player, const VectStrComp* paths)
{
    return player->LoadFileList(PathListItems(paths), true);
}

int32_t WZ_Media_LoadFileListWithoutSorting_IF(MediaPlayCtrl* player, const VectStrComp* paths)
{
    return player->LoadFileList(PathListItems(paths), false);
}

const WZFileInfo* WZ_Media_GetFirstRecord_IF(MediaPlayCtrl* player, int32_t* index)
{
    return player->RecordList().GetFirstRecord(index);
}

// The caller's current record marks the place in the walk, so this layer keeps no position of its
// own.
const WZFileInfo* WZ_Media_GetNextRecord_IF(MediaPlayCtrl* player, const WZFileInfo* record)
{
    return player->RecordList().GetNextRecord(record);
}

// Builds a new list that the caller owns and releases with VectStrComp_Delete. It is complete or
// null: one failed append frees what was gathered so far.
VectStrComp* WZ_Media_GetFileName_List_IF(MediaPlayCtrl* player)
{
    VectStrComp* list = VectStrCompNew();
    if (!list)
        return nullptr;
    for (const std::u16string& path : player->RecordList().GetFileNameList()) {
        // Lengths are in bytes and include the terminator, so a path of 10 characters makes a
        // 22-byte item that can be read as a C string.
        const auto bytes = static_cast<int32_t>((path.size() + 1) * sizeof(char16_t));
        if (!VectStrCompAdd(list, path.c_str(), bytes)) {
            VectStrCompFree(list);
            return nullptr;
        }
    }
    return list;
}
