// A check made before a BMP picture is decoded: the picture data its header describes must lie
// within the file. A file cut short would otherwise be decoded with whatever memory holds in
// place of the missing rows.
#pragma once

#include <QByteArrayView>

namespace bitmapfile {

// False for a file that starts like a BMP ("BM") but is shorter than its header says or whose
// header is itself cut; true for a whole BMP and for anything that is not a BMP (left to the
// picture reader to judge).
bool isWhole(QByteArrayView bytes);

} // namespace bitmapfile
