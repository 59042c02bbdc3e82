/*
 * Builds the shared output on the first call, once even when threads race.
 */
#include "output/LibPlayerAudio.h"

CMyAudio& LibPlayerAudio()
{
    static CMyAudio audio;
    return audio;
}
