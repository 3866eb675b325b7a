// Debian's loudness meter libebur128 (EBU R128 integrated loudness and true peak), reached
// through the library loaded at the first measurement, as sound/soundlibs.h loads the sound
// libraries: the teacher's program shows its Lessons page first, and nothing there may wait for
// a library that only the loudness of a question needs. Only the header is used at build time.
#pragma once

#include <ebur128.h>

#include <QString>

struct Ebur128Api
{
    decltype(&ebur128_init) init;
    decltype(&ebur128_destroy) destroy;
    decltype(&ebur128_add_frames_short) add_frames_short;
    decltype(&ebur128_loudness_global) loudness_global;
    decltype(&ebur128_true_peak) true_peak;
};

// The functions, loaded on the first call; null when the library cannot be loaded.
const Ebur128Api *ebur128Api();

// The file the library is loaded from (libebur128.so.1 unless told otherwise). A test names a
// missing one to see the editor and the checker do without the meter; a later ebur128Api()
// loads from the new name.
void setEbur128LibraryFile(const QString &fileName);
