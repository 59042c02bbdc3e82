#pragma once

#include <memory>
#include <string>

#include "LibraryBinding.h"
#include "LibrarySession.h"

namespace platform {
class HeadlessBackend;
}

// The library as a card command uses it: loaded and bound, with a headless backend that
// answers the message boxes the library shows (the command prints their texts), and a
// controller of its own for the card tools.
class CardLibrary {
public:
    // None, after printing why, when the library cannot be loaded or bound.
    static std::unique_ptr<CardLibrary> Load();
    // The same with the controller made, for the card tools; none, after printing why, when the
    // controller cannot be made either.
    static std::unique_ptr<CardLibrary> LoadWithController();
    ~CardLibrary();

    CardLibrary(const CardLibrary&) = delete;
    CardLibrary& operator=(const CardLibrary&) = delete;

    const LibraryExports& Exports() const { return m_binding->Exports(); }
    const LibraryExports* operator->() const { return &m_binding->Exports(); }
    // A controller for the card tools, made on first use; null when it cannot be made.
    ControllerHandle Controller();
    // Prints the texts of the message boxes shown since the last call.
    void PrintMessageBoxes();

private:
    CardLibrary(platform::HeadlessBackend* backend, std::unique_ptr<LibraryBinding> binding);

    platform::HeadlessBackend* m_backend;
    std::unique_ptr<LibraryBinding> m_binding;
    ControllerHandle m_controller = nullptr;
    size_t m_boxesPrinted = 0;
};
