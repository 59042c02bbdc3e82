/*
 * Builds one sentence from the count and the password: the count picks singular or plural, an
 * empty password the hint.
 */
#include "ProtectedMessage.h"

std::string ProtectedMessage(const std::string& what, size_t count, const std::string& password)
{
    const std::string them = count == 1 ? "it" : "them";
    const std::string protectedText = what + (count == 1 ? " is" : " are") + " protected";
    if (password.empty())
        return protectedText + ": " + kPasswordOption + " opens " + them;
    return protectedText + " and the password given does not open " + them;
}
