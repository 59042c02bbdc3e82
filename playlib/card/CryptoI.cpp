/*
 * Picks the cipher class by kind; callers must check for null.
 */
#include "card/CryptoI.h"

#include "card/FileIOInstance.h"
#include "card/RC5.h"

std::unique_ptr<CryptoI> MakeCipher(int kind)
{
    if (kind == kCipherRC5)
        return std::make_unique<RC5>();
    return nullptr;
}
