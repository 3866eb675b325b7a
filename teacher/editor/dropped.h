// What the teacher dropped on a task (a file from a file manager, a picture from a browser),
// sorted into what the editor takes: a sound file, a picture file, picture data, or a refusal
// with its reason. Only files already on this computer are taken: a web address is never
// fetched.
#pragma once

#include <QImage>
#include <QString>

class QMimeData;

namespace edit {

struct Dropped
{
    enum Kind { Nothing, SoundFile, PictureFile, PictureData, Refused };
    Kind kind = Nothing;
    QString path;    // SoundFile, PictureFile
    QImage image;    // PictureData
    QString message; // Refused: why
};

// Whether a drag carries something the editor may take (the pointer shows it may be dropped).
bool mayDrop(const QMimeData *data);
Dropped readDrop(const QMimeData *data);

} // namespace edit
