// The fixed pauses in which a program lets a sound be heard and does not respond: the sleeper
// waits, and the clicks and keys that arrive meanwhile are thrown away, not handled afterwards.
#pragma once

#include "platform/seams.h"

void pauseIgnoringInput(Sleeper &sleeper, int ms);
