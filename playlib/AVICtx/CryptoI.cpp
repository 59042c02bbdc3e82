/*
 * Makes the cipher for a kind number, or nullptr for kinds other than kCipherRC5.
 */
#include "AVICtx/CryptoI.h"

#include "AVICtx/FileIOInstance.h"
#include "AVICtx/RC5.h"

std::unique_ptr<CryptoI> MakeCipher(int kind)
{
    if (kind == kCipherRC5)
        return std::make_unique<RC5>();
    return nullptr;
}
