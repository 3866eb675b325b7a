// The Results page as the teacher's window meets it (teacher/page.h): the results view and its
// File menu actions (save what the page shows as CSV, the class report as PDF or printed, one
// pupil's report, every pupil's), which resultspage.json declares so the window can list them
// before the page is loaded. The module velgo-teacher-results is built of this file, and the
// tests link it in as a static plugin.
#pragma once

#include "teacher/page.h"

#include <QObject>

class ResultsView;

class ResultsPage : public QObject, public TeacherPage
{
    Q_OBJECT
public:
    explicit ResultsPage(QWidget *parent);

    QWidget *widget() const override;
    void setBase(const QString &baseDir, const regional::RegionalSettings &settings) override;
    void trigger(const QString &action) override;

private:
    ResultsView *m_view;
};

class ResultsPagePlugin : public QObject, public TeacherPageFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VelgoTeacherPage_iid FILE "resultspage.json")
    Q_INTERFACES(TeacherPageFactory)
public:
    TeacherPage *createPage(QWidget *parent) override;
};
