#pragma once

#include <string>

// The messages the viewer shows for the results of the card tools and of opening a card,
// with the drive letter filled in where the message names the drive.
std::string CardToolMessage(int code, char letter);
// What a writing command says about a card that may be read but not written.
std::string CardReadOnlyMessage();
std::string CardOpenMessage(int code, char letter);
// What a command says about a card whose layout is damaged, naming the part ("boot sector").
std::string DamagedCardMessage(const char* part);
