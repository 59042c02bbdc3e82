#pragma once

#include "app/LibraryExportTable.h"

#include <array>
#include <cstddef>
#include <string>

// The main window's library controllers, one per source handed to the library. Slot 0 is the
// main window's first controller; the others are made when a source needs them.
class SourceSlots {
public:
    static constexpr size_t kSlotCount = 1024;

    explicit SourceSlots(const LibraryExportTable& library) : m_library(library) {}
    ~SourceSlots() { DestroyAll(); }
    SourceSlots(const SourceSlots&) = delete;
    SourceSlots& operator=(const SourceSlots&) = delete;

    WZCtrl* At(size_t index) const { return index < kSlotCount ? m_slots[index] : nullptr; }
    // Makes the slot's controller when the slot is empty; null when it cannot be made.
    WZCtrl* Ensure(size_t index);
    // Hands the source text to the controller of slot `*index` (made when missing) and moves
    // the index on; false, with nothing changed, past the last slot or without a controller.
    bool AddSourceObject(size_t* index, const std::u16string& source);

    // Deletes every controller, first slot to last, and empties the slots.
    void DestroyAll();

    int32_t m_nSourceSlotCount = 0;

private:
    const LibraryExportTable& m_library;
    std::array<WZCtrl*, kSlotCount> m_slots{};
};
