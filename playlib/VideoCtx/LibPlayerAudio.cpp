/*
 * Keeps one CMyAudio for the library, constructed on the first call and shared by reference
 * afterwards.
 */
#include "VideoCtx/LibPlayerAudio.h"

CMyAudio& LibPlayerAudio()
{
    static CMyAudio audio;
    return audio;
}
