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

// The teacher's program looks at a picture within fixed bounds, whatever the file holds or its
// header claims: the header first, and the picture decoded only when the file is at most
// largestLookedAtFile bytes and its pixels take at most largestLookedAtImage bytes. A picture that
// size is a few times larger than the quiz can show and is reported so in any case.
inline constexpr qint64 largestLookedAtFile = qint64(32) << 20;
inline constexpr qint64 largestLookedAtImage = qint64(32) << 20;

struct Look
{
    enum Verdict {
        Shown,        // decoded as the quiz decodes it; `image` holds it
        Empty,        // a file of no bytes
        Unreadable,   // no picture in the format its extension names, or cut short
        Unchecked,    // its size is known from the header, but it is too large to decode here
        FileTooLarge, // the file is larger than largestLookedAtFile: the quiz reads all of it
        TooManyPixels // more pixels than the image reader decodes at all: the quiz shows no picture
    };
    Verdict verdict = Unreadable;
    QSize size; // as the header says; invalid when it cannot tell
    qint64 fileSize = 0;
    QImage image;
};

// Throws InOutError when the file is missing or cannot be read.
Look lookAt(const QString &path);

} // namespace picture
