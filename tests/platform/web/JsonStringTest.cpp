/*
 * Checks that text becomes a quoted literal usable both as JSON and in a script.
 */
#include "platform/web/JsonString.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonString, QuotesTextForJsonAndScripts)
{
    struct Case {
        std::string text;
        const char* json;
    };
    // The length 9 keeps the text from ending at its zero byte. U+2028 and U+2029 are escaped
    // because older JavaScript treats them as line ends; their neighbour U+2027 stays as it is.
    const Case cases[] = {
        {"", "\"\""},
        {"plain text 123", "\"plain text 123\""},
        {"say \"hi\" \\ back", "\"say \\\"hi\\\" \\\\ back\""},
        {"tab\tline\nreturn\rbell\bform\f", "\"tab\\tline\\nreturn\\rbell\\bform\\f\""},
        {std::string("nul\0one\x01\x1f", 9), "\"nul\\u0000one\\u0001\\u001f\""},
        {"こんにちは！ ü", "\"こんにちは！ ü\""},
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c\xE2\x80\xA7",
         "\"a\\u2028b\\u2029c\xE2\x80\xA7\""},
        {"</script>", "\"</script>\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::web::JsonString(c.text), c.json) << c.text;
}

}  // namespace
