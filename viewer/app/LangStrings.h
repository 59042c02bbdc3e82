#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The English table: what every language falls back to.
constexpr uint16_t kEnglishLanguage = 1033;

// The table a language id reads from: its own when the program has one, else the table of its
// primary language (its default region first, then the language without a region, then any
// region), else English.
uint16_t TableLanguageFor(uint16_t languageId);

// The text of a string in a UI language: from the language's table, and from the English table
// when that table lacks the id; empty only when English lacks it too.
std::u16string LoadLangStringFor(uint16_t languageId, uint32_t id);

// The texts of one UI language as a lookup by id, as the controls that show them take it.
std::function<std::u16string(uint32_t id)> LangStringsOf(uint16_t languageId);
