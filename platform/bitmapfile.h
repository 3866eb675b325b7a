// A check made before a BMP picture is decoded: the picture data its header describes must lie
// within the file. A file cut short would otherwise be decoded with whatever memory holds in
// place of the missing rows.
#pragma once

#include <QByteArrayView>
#include <QSize>

namespace bitmapfile {

// False for a file that starts like a BMP ("BM") but is shorter than its header says or whose
// header is itself cut; true for a whole BMP and for anything that is not a BMP (left to the
// picture reader to judge).
bool isWhole(QByteArrayView bytes);

// The width and height a BMP header claims, whatever a reader makes of them; invalid for a file
// that is not a BMP or whose header is cut.
QSize claimedSize(QByteArrayView bytes);

} // namespace bitmapfile
