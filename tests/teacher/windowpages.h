// The pages of the teacher's window as the tests reach them: the Results page, linked into the
// tests as a static plugin (teacher_results_page), built as asked for.
#pragma once

#include "teacher/mainwindow.h"
#include "teacher/page.h"
#include "teacher/results/resultsview.h"

inline ResultsView *resultsViewOf(TeacherWindow &window)
{
    TeacherPage *page = window.resultsPage();
    return page ? qobject_cast<ResultsView *>(page->widget()) : nullptr;
}
