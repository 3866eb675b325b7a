// A question's picture: read from a PNG, JPEG, GIF or BMP file (turned upright as a photo's
// orientation says) or taken from the clipboard, made no larger than the quiz's picture area
// can show, and written as the 24-bit BMP the quiz loads.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace edit {


// Reads a picture file; throws AppError with a message for the teacher when it cannot (an
// unknown format, a damaged file, or one too large to open safely).
QImage importPicture(const QString &path);
// Scaled down (never up), keeping its proportions, to fit picture::largestShown; no transparency left.
QImage fitForQuiz(const QImage &image);
// The picture as a 24-bit BMP file.
QByteArray toBmp(const QImage &image);

} // namespace edit
