// Pictures read by the one handler their file's extension names. Asked with a format alone, Qt
// first loads every installed image plugin to ask each whether it reads that format, even for
// PNG and BMP, which Qt reads itself: four plugins and the SVG and JPEG libraries behind them,
// half a megabyte and some milliseconds of every start.
#pragma once

#include <QPixmap>
#include <QString>

namespace picturefile {

// The picture at `path` (a file or a compiled-in resource); null when it cannot be read as what
// its extension says.
QPixmap readPixmap(const QString &path);

} // namespace picturefile
