// Reading a question's picture file: the file's extension chooses the format, as the picture box
// loads it. The quiz window, the teacher's checker and the editor's preview all read it here.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace picture {

// The quiz's picture area on the largest screen it is meant for (a maximized window on a
// 1920 x 1080 screen): a larger picture only costs loading time. The editor fits pictures into
// it; the checker warns about any that is larger.
inline constexpr QSize largestShown{1504, 871};

// Whether a picture of this size is larger than the quiz can show, either way.
inline constexpr bool largerThanShown(QSize size)
{
    return size.width() > largestShown.width() || size.height() > largestShown.height();
}

// The picture in `path` (found whatever its letter case); throws InOutError when the file is
// missing, AppError("Bitmap image is not valid") when it cannot be read as a picture.
QImage readPicture(const QString &path);

// The size the file says it has, without reading its pixels; invalid when it cannot tell.
QSize pictureSize(const QString &path);

} // namespace picture
