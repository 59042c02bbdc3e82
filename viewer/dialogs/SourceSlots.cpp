/*
 * Keeps one library controller per source in a fixed table, making each when a source first needs
 * its slot; handing over a source also advances the caller's index, so successive calls fill
 * successive slots.
 */
#include "dialogs/SourceSlots.h"

WZCtrl* SourceSlots::Ensure(size_t index)
{
    if (index >= kSlotCount)
        return nullptr;
    if (!m_slots[index])
        m_slots[index] = m_library.WZ_GetObject_IF();
    return m_slots[index];
}

bool SourceSlots::AddSourceObject(size_t* index, const std::u16string& source)
{
    WZCtrl* controller = Ensure(*index);
    if (!controller)
        return false;
    ++*index;
    m_library.WZ_SetSource_IF(controller, source.c_str());
    ++m_nSourceSlotCount;
    return true;
}

void SourceSlots::DestroyAll()
{
    for (WZCtrl*& controller : m_slots) {
        if (controller)
            m_library.WZ_DelObject_IF(controller);
        controller = nullptr;
    }
}
