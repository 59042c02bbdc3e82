#pragma once

#include <optional>
#include <string>
#include <vector>

// One remembered password: the full path of a protected recording as the reader opened it,
// and the password that opened it.
struct PWDInfo {
    std::u16string name;
    std::string password;
};

// The library's table of remembered passwords lets a protected recording be opened again
// without asking, and known passwords be tried on new ones. Entries are never removed. Readers
// on several threads use it at once, so every call takes the table's lock and answers with
// copies.

// The password of the first entry whose name equals the given one exactly (case-sensitive);
// none for a null name or when no entry has it.
std::optional<std::string> PWDInfo_Find(const char16_t* name);
// Replaces the password of the entry with exactly that name, or appends a new entry. Nothing
// happens when either is null.
void PWDInfo_Set(const char16_t* name, const char* password);
// Every remembered password, in table order.
std::vector<std::string> PWDInfo_Passwords();
// Makes the table exist; called by the library's start-up, as CreateEventCallbackTable.
void PWDInfo_CreateTable();
