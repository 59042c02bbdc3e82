/*
 * Keeps the passwords in one process-wide list, whose mutex Find, Set and Passwords hold while
 * they walk it from front to back.
 */
#include "card/PWDInfo.h"

#include <mutex>

namespace {

struct PWDInfoTable {
    std::mutex lock;
    std::vector<PWDInfo> entries;
};

PWDInfoTable& Table()
{
    // A function-local static is built once even when several threads arrive together;
    // PWDInfo_CreateTable just makes that happen early.
    static PWDInfoTable table;
    return table;
}

}  // namespace

void PWDInfo_CreateTable()
{
    Table();
}

std::optional<std::string> PWDInfo_Find(const char16_t* name)
{
    // Null has to be turned away before the string_view is made, because its constructor reads up
    // to the terminator.
    if (!name)
        return std::nullopt;
    PWDInfoTable& table = Table();
    const std::u16string_view wanted(name);
    std::lock_guard<std::mutex> guard(table.lock);
    for (const PWDInfo& entry : table.entries) {
        if (entry.name == wanted)
            return entry.password;
    }
    return std::nullopt;
}

void PWDInfo_Set(const char16_t* name, const char* password)
{
    if (!name || !password)
        return;
    PWDInfoTable& table = Table();
    const std::u16string_view wanted(name);
    std::lock_guard<std::mutex> guard(table.lock);
    for (PWDInfo& entry : table.entries) {
        if (entry.name == wanted) {
            entry.password = password;
            return;
        }
    }
    // Reached only when no entry had this name, so names stay unique in the table.
    table.entries.push_back({std::u16string(wanted), password});
}

std::vector<std::string> PWDInfo_Passwords()
{
    PWDInfoTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    std::vector<std::string> passwords;
    passwords.reserve(table.entries.size());
    for (const PWDInfo& entry : table.entries)
        passwords.push_back(entry.password);
    return passwords;
}
