// How the window marks a finding's severity: one colour per kind, used by every list.
#pragma once

#include "teacher/lessons/checker.h"

#include <QColor>

inline QColor severityColour(check::Severity severity)
{
    switch (severity) {
    case check::Severity::Error: return QColor(0xB0, 0x00, 0x00);
    case check::Severity::Warning: return QColor(0xA0, 0x5A, 0x00);
    case check::Severity::Information: return QColor(0x1F, 0x4E, 0x8C);
    }
    return {};
}
