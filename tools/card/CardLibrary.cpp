/*
 * Loads the library for the card commands and looks after the controller and the message boxes
 * that go with it. The headless backend is installed before the library is loaded and collects the
 * boxes, which are later printed in order. The controller is made on first request and given back
 * to the library at the end.
 */
#include "CardLibrary.h"

#include <cstdio>

#include "base/WZPlayLib.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Text.h"

namespace {

constexpr platform::Size kScreen{1920, 1080};

}  // namespace

std::unique_ptr<CardLibrary> CardLibrary::Load()
{
    platform::HeadlessBackend* backend = platform::InstallHeadlessBackend(kScreen);
    std::string error;
    auto binding = LibraryBinding::Load(LibraryBinding::DefaultPath(), &error);
    if (!binding) {
        std::fprintf(stderr, "ondra-card: %s\n", error.c_str());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<CardLibrary>(new CardLibrary(backend, std::move(binding)));
}

std::unique_ptr<CardLibrary> CardLibrary::LoadWithController()
{
    auto library = Load();
    if (library && !library->Controller()) {
        std::fprintf(stderr, "ondra-card: Memory alloc failed !! (code %d)\n", kCardToolNoMemory);
        return nullptr;
    }
    return library;
}

CardLibrary::CardLibrary(platform::HeadlessBackend* backend, std::unique_ptr<LibraryBinding> binding)
    : m_backend(backend), m_binding(std::move(binding))
{
}

CardLibrary::~CardLibrary()
{
    // The destructor body runs before the members go, so the library is still bound when it
    // deletes its controller.
    if (m_controller)
        Exports().WZ_DelObject_IF(m_controller);
}

ControllerHandle CardLibrary::Controller()
{
    // A failed attempt leaves the handle null, so the next call tries again.
    if (!m_controller)
        m_controller = Exports().WZ_GetObject_IF();
    return m_controller;
}

void CardLibrary::PrintMessageBoxes()
{
    const std::vector<platform::ShownMessageBox> boxes = m_backend->MessageBoxes();
    // The count outlives the call: with two boxes printed and three in the list, only the third
    // comes out.
    for (; m_boxesPrinted < boxes.size(); ++m_boxesPrinted)
        std::printf("%s\n", platform::ToUtf8(boxes[m_boxesPrinted].request.text).c_str());
    std::fflush(stdout);
}
