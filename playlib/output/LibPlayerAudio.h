#pragma once

#include "output/CMyAudio.h"

// The library's one player sound output; made on first use and kept until the library ends.
CMyAudio& LibPlayerAudio();
