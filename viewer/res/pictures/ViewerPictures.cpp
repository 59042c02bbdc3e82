/*
 * Walks the linked-in picture pack and registers its entries as program resources under their own
 * ids, as icons for PackKind::Icon and as bitmaps otherwise.
 */
#include "res/pictures/ViewerPictures.h"

#include "res/pictures/PicturePack.h"

#include "platform/ui/Resources.h"

namespace pictures {

bool RegisterViewerPictures()
{
    const PictureBytes pack = ViewerPicturePack();
    return ReadPicturePack(pack.data, pack.size, [](const PackEntry& entry) {
        const auto kind = entry.kind == PackKind::Icon ? platform::ResourceKind::Icon : platform::ResourceKind::Bitmap;
        platform::RegisterProgramResource(kind, entry.id, entry.data, entry.size);
    });
}

}  // namespace pictures
