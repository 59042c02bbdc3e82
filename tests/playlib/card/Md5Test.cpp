/*
 * Checks Cmd5Capi's digests, given as lowercase hex text, for the narrow and the wide way of
 * hashing a string.
 */
#include <gtest/gtest.h>

#include "card/Md5Capi.h"

TEST(Md5, AnsiDigestMatchesTheReferenceSuite)
{
    const struct {
        const char16_t* text;
        const char16_t* digest;
    } cases[] = {
        {u"", u"d41d8cd98f00b204e9800998ecf8427e"},
        {u"a", u"0cc175b9c0f1b6a831c399e269772661"},
        {u"abc", u"900150983cd24fb0d6963f7d28e17f72"},
        {u"message digest", u"f96b697d7cb7938d525a2f31aaf161d0"},
        {u"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         u"57edf4a22be3c955ac49da2e2107b67a"},
    };
    Cmd5Capi md5;
    // One object serves every case, so a digest must not depend on the text hashed before it.
    for (const auto& c : cases) {
        EXPECT_EQ(md5.HashAnsi(c.text), c.digest);
        EXPECT_EQ(md5.Result(), c.digest);
    }
}

TEST(Md5, WideDigestCoversTheFirstBytesOfTheUtf16Storage)
{
    Cmd5Capi md5;
    // "abc" as UTF-16 storage is 61 00 62 00 63 00; its first three bytes are 61 00 62.
    Cmd5Capi reference;
    // The explicit length of three keeps the zero in the middle; a plain literal pointer would end
    // the text after 'a'.
    const std::u16string storagePrefix{u'a', u'\0', u'b'};
    EXPECT_EQ(md5.HashWide(u"abc"), reference.HashAnsi(storagePrefix));
    EXPECT_NE(md5.HashWide(u"abc"), md5.HashAnsi(u"abc"));
}
