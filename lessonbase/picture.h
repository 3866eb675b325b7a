// Reading a question's picture file: the file's extension chooses the format, as the picture box
// loads it. The quiz window, the teacher's checker and the editor's preview all read it here.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace picture {

// The picture in `path` (found whatever its letter case); throws InOutError when the file is
// missing, AppError("Bitmap image is not valid") when it cannot be read as a picture.
QImage readPicture(const QString &path);

// The size the file says it has, without reading its pixels; invalid when it cannot tell.
QSize pictureSize(const QString &path);

} // namespace picture
