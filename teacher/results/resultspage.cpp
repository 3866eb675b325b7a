/*
 * Joins the teacher's window to the results view: the page owns no data and passes the base folder
 * and the File menu's action names on to the view, whose child it becomes, so deleting the view
 * deletes the page too.
 */
#include "teacher/results/resultspage.h"

#include "teacher/results/resultsview.h"

ResultsPage::ResultsPage(QWidget *parent) : QObject(nullptr), m_view(new ResultsView(parent))
{
    // This object goes with its view.
    setParent(m_view);
}

QWidget *ResultsPage::widget() const
{
    return m_view;
}

void ResultsPage::setBase(const QString &baseDir, const regional::RegionalSettings &settings)
{
    m_view->setBase(baseDir, settings);
}

void ResultsPage::trigger(const QString &action)
{
    using Choose = void (ResultsView::*)();
    static const QHash<QString, Choose> actions = {
        {QStringLiteral("csv"), &ResultsView::chooseCsv},
        {QStringLiteral("pdf"), &ResultsView::choosePdf},
        {QStringLiteral("print"), &ResultsView::printReport},
        {QStringLiteral("pupil"), &ResultsView::choosePupilReport},
        {QStringLiteral("allPupils"), &ResultsView::chooseAllPupilsReport},
    };
    // A name not in the table gives a null member pointer, so an unknown action does nothing.
    if (const Choose choose = actions.value(action))
        (m_view->*choose)();
}

TeacherPage *ResultsPagePlugin::createPage(QWidget *parent)
{
    return new ResultsPage(parent);
}
