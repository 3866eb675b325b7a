// Reading a line of the answers file quickly: a classroom's file of a school year holds a hundred
// thousand records, and the general JSON reader takes several seconds for them. This reader walks
// the bytes once and fills the record directly; whatever it is not sure of (an escape it does not
// decode, a number with a fraction, a field of an unexpected type) goes to answers::parseRecord,
// so the result is always the one parseRecord gives.
#pragma once

#include "lessonbase/answerrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

namespace recordreader {

// `texts`, when given, keeps the texts that recur (answers, lessons, names, dates) so that the
// records of a file share them instead of each holding a copy; keep it for the lines of one file.
std::optional<answers::Record> read(QByteArrayView line, QHash<QByteArray, QString> *texts = nullptr);

} // namespace recordreader
