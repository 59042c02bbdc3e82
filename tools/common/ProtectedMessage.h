#pragma once

#include <cstddef>
#include <string>

// How the tools that open a source take its password.
constexpr char kPasswordOption[] = "--password";

// What a command says of COUNT protected things (WHAT: "the card", "the recording", "the
// folder's recordings") that did not open: with no PASSWORD given, that --password opens them;
// with one given, that it does not.
// "the card is protected: --password opens it",
// "the folder's recordings are protected and the password given does not open them".
std::string ProtectedMessage(const std::string& what, size_t count, const std::string& password);
