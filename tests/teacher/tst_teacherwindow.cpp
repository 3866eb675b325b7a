// The teacher's window offscreen on a base folder built here: the folder opened and remembered,
// the Lessons page (lessons, tasks, picture, question sound, findings), the Results page (table,
// filters, charts), the lesson of each line from the answers file and the page "По вопросам",
// export to CSV (bytes checked) and PDF (read back with pdftotext), and a new result line
// appended by the quiz's own code showing up by itself.
#include "answersfixture.h"
#include "basefixture.h"
#include "fakes.h"
#include "lessonbase/resultline.h"
#include "teacher/lessons/lessonlist.h"
#include "teacher/lessons/lessonsview.h"
#include "teacher/lessons/taskstatustable.h"
#include "teacher/mainwindow.h"
#include "teacher/results/questionsview.h"
#include "teacher/results/resultscharts.h"
#include "teacher/results/resultsmodel.h"
#include "teacher/results/resultsview.h"
#include "windowpages.h"

#include "platform/widgets/dialogs.h"

#include <QAction>
#include <QChart>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <QChartView>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {
// Looks for the library's name in the list of files mapped into this process, which Linux keeps in
// /proc/self/maps. A library loaded on demand shows up there once it is opened. If the list cannot
// be read the answer is false, just as for a library that is not loaded.
bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}
} // namespace

// Takes the URLs the program would hand the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE is needed because QDesktopServices calls its handler by name ("open") through
    // the meta-object.
    Q_INVOKABLE void open(const QUrl &url) { urls.append(url); }
    QList<QUrl> urls;
};

// Qt Test runs the slots in the order they are declared here, not the order of their definitions
// below, and they share one window and one base folder. resultsPage() puts the table back in file
// order, which the CSV expected in exports() relies on. A slot that sets filters clears them
// before it ends, and followsTheFile() comes last because it adds lines to the files the others
// count.
class TestTeacherWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lessonsPage();
    void resultsPage();
    void questionsPage();
    void exports();
    void fileActions();
    void lessonMenu();
    void followsTheFile();

private:
    QTemporaryDir m_dir;
    QString m_base;
    RecordingSound m_sound;
    // Made in initTestCase() and used by each slot. It is declared after m_dir and m_sound, so it
    // is destroyed before the folder it shows and the sound recorder it was given.
    std::unique_ptr<TeacherWindow> m_window;
    // The Results page, built as asked for.
    ResultsView *resultsView() { return resultsViewOf(*m_window); }
};

// Builds the base folder whose exact counts and words the other slots expect. A change to a line,
// a score or an answer here changes numbers checked further down.
void TestTeacherWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Forgets a base remembered by an earlier run, so that the rememberedBase() check below can
    // pass only through this run's openBase().
    QSettings().clear();
    m_base = m_dir.filePath(QStringLiteral("база"));
    fixture::writeCleanBase(m_base);
    fixture::writeLesson(m_base, QStringLiteral("Второй"), 3);
    // Task 2 of the second lesson loses its sound; lessonsPage() expects this as "нет файла" in
    // the task table and as the one error among the findings.
    QVERIFY(QFile::remove(QDir(m_base).filePath(QStringLiteral("Второй/2.wav"))));
    fixture::writeLines(QDir(m_base).filePath(QStringLiteral("menu.txt")), {QStringLiteral("Урок"), QStringLiteral("Второй")});
    // Six lines, the fourth not a result at all. In "Пётр, 5А--10" the first hyphen ends the name
    // and the second is the minus of the score, so the pupil is "Пётр, 5А" with -10; the name also
    // holds a comma, which matters to the CSV export.
    fixture::writeLines(QDir(m_base).filePath(QStringLiteral("rezultat.txt")),
                        {QStringLiteral("05.03.2004,9:07:03,Аня-20  баллов."), QStringLiteral("06.03.2004,9:07:03,Пётр, 5А--10  баллов."),
                         QStringLiteral("07.03.2004,10:00:00,Аня-60  баллов."), QStringLiteral("строка, которую правили руками"),
                         QStringLiteral("08.03.2004,11:30:00,Ваня \"Гром\"-100  баллов."), QStringLiteral("09.03.2004,8:00:00,Аня-90  баллов.")});
    // Answers for three of the lines, an exercise left unfinished, and a line that is no record.
    using fixture::question;
    // Date, time and name are the same as in the first results line, and that is how the record
    // finds its line. An answer such as "2-900" is the task chosen, + or - for right or wrong, and
    // the milliseconds: here слово2 was chosen wrongly at 0.9 s, then слово1 rightly at 2 s.
    answers::Record first = fixture::record("05.03.2004", "9:07:03", "Аня", 20, "Урок");
    first.questions = {question(1, "слово1", {"2-900", "1+2000"}), question(2, "слово2", {"2+1500"})};
    answers::Record second = fixture::record("07.03.2004", "10:00:00", "Аня", 60, "Урок");
    second.questions = {question(1, "слово1", {"1+1000"}), question(2, "слово2", {"1-500", "2+1800"})};
    // No results line has this date and time, and the last argument marks the exercise unfinished,
    // so it becomes a seventh row of the model, hidden at first.
    answers::Record left = fixture::record("09.03.2004", "8:30:00", "Пётр, 5А", 0, "Урок", false);
    left.questions = {question(1, "слово1", {"3-400"})};
    // The unreadable line stands before the last record on purpose: the 7 March line gets its
    // lesson only if reading goes on past it.
    fixture::writeBytes(QDir(m_base).filePath(QStringLiteral("otvety.jsonl")),
                        fixture::jsonLines({first, fixture::record("08.03.2004", "11:30:00", "Ваня \"Гром\"", 100, "Второй"), left})
                            + "{oops\n" + answers::toJsonLine(second));

    m_window = std::make_unique<TeacherWindow>(m_sound, [] { return true; });
    // The short date is set with slashes, while the CSV checked in exports() has dots: the dates
    // in that file do not follow this setting.
    regional::RegionalSettings ru;
    ru.shortDate = QStringLiteral("dd/MM/yyyy");
    m_window->setRegionalSettings(ru);
    QVERIFY(m_window->openBase(m_base));
    // The lessons are checked from the event loop, after the window has shown; so is the
    // loudness meter loaded, by the first lesson's check.
    QVERIFY(m_window->checking());
    // These two checks must come before anything runs the event loop. Once it turns, the lessons
    // are listed and the library may be loaded.
    QCOMPARE(m_window->lessonsView()->lessonList()->count(), 0);
    QVERIFY(!mapped("libebur128"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Runs the event loop until the check of the lessons ends; the slots after this one count on
    // the finished lists.
    QTRY_VERIFY(!m_window->checking());
    QVERIFY(mapped("libebur128"));
    // The remembered path is the canonical one, so the expected path is resolved too; a temporary
    // folder may lie behind a symbolic link.
    QCOMPARE(TeacherWindow::rememberedBase(), QFileInfo(m_base).canonicalFilePath());
    QVERIFY(!m_window->windowIcon().isNull());
}

// Walks from the lesson list to the task table, the picture and the sound, then back from a
// finding to its task. Table rows count from 0 and tasks from 1, so row 2 is task 3, with "слово3"
// and 3.wav.
void TestTeacherWindow::lessonsPage()
{
    LessonsView *view = m_window->lessonsView();
    QCOMPARE(view->lessonList()->count(), 2);
    QCOMPARE(view->lessonList()->currentRow(), 0);
    QCOMPARE(view->taskTable()->rowCount(), 10);
    QCOMPARE(view->taskTable()->item(2, TaskStatusTable::AnswerColumn)->text(), QStringLiteral("слово3"));

    view->taskTable()->selectRow(2);
    QVERIFY(!view->pictureLabel()->pixmap().isNull());
    // Return in the table plays the selected task's question sound; the recorder notes the path
    // instead of playing it.
    QTest::keyClick(view->taskTable(), Qt::Key_Return);
    QCOMPARE(m_sound.calls.size(), 1);
    QVERIFY(m_sound.calls.last().endsWith(QStringLiteral("Урок/3.wav")));
    QVERIFY2(view->soundStatus()->text().contains(QStringLiteral("звуковое устройство")), qPrintable(view->soundStatus()->text()));

    view->lessonList()->setCurrentRow(1);
    // Three rows instead of ten show that the table was filled again for the other lesson.
    QCOMPARE(view->taskTable()->rowCount(), 3);
    QCOMPARE(view->taskTable()->item(1, TaskStatusTable::SoundColumn)->text(), QStringLiteral("нет файла"));
    view->taskTable()->selectRow(1);
    view->playSelected();
    QCOMPARE(m_sound.calls.size(), 1); // nothing to play

    // Findings: the missing sound (error) and the two short lessons (information) with their places.
    QTableWidget *findings = view->findingsTable();
    // The information row comes before the error, so the table is not ordered by severity.
    QCOMPARE(findings->rowCount(), 2);
    QCOMPARE(findings->item(0, 2)->text(), QStringLiteral("сведения"));
    QCOMPARE(findings->item(1, 0)->text(), QStringLiteral("Второй"));
    QCOMPARE(findings->item(1, 1)->text(), QStringLiteral("2"));
    QCOMPARE(findings->item(1, 2)->text(), QStringLiteral("ошибка"));
    view->lessonList()->setCurrentRow(0);
    // Emits the table's signal directly in place of a mouse click. The first lesson was chosen
    // just before, so the jump to lesson «Второй» and its task 2 can be seen.
    findings->cellClicked(1, 0);
    QCOMPARE(view->lessonList()->currentRow(), 1);
    QCOMPARE(view->taskTable()->currentTask()->number, 2);
}

void TestTeacherWindow::resultsPage()
{
    m_window->pages()->setCurrentIndex(1); // "Результаты", built as it opens
    ResultsView *view = resultsView();
    QCOMPARE(view->model()->lineCount(), 6);
    QCOMPARE(view->model()->rowCount(), 7); // and the unfinished exercise, hidden
    // The filter starts with the unfinished exercise left out: 7 rows in the model, 6 shown.
    QCOMPARE(view->filter()->rowCount(), 6);
    QCOMPARE(view->model()->brokenCount(), 1);
    // Rows of the model follow the file from 0, so this is the third line, "Аня-60", matched with
    // the record written after the unreadable one.
    QCOMPARE(view->model()->cellText(2, ResultsModel::LessonColumn), QStringLiteral("Урок"));
    // Аня's line of 9 March, 8:00, has no record. The one of 8:30 that day is another pupil's and
    // must not lend it a lesson.
    QCOMPARE(view->model()->cellText(5, ResultsModel::LessonColumn), QStringLiteral("—"));
    QVERIFY(view->status()->text().contains(QStringLiteral("otvety.jsonl не разобрано: 1")));
    QCOMPARE(view->model()->cellText(3, ResultsModel::DateColumn), QStringLiteral("строка 4"));
    QVERIFY(view->status()->text().contains(QStringLiteral("не разобрано: 1")));

    // "аня" is also in "Ваня"; the chart is of the pupil named exactly so.
    view->setPupilFilter(QStringLiteral("аня"));
    // The filter looks for a part of the name and ignores case: three lines of Аня and one of
    // Ваня.
    QCOMPARE(view->filter()->rowCount(), 4);
    QVERIFY(view->charts()->pupilChart()->chart()->title().contains(QStringLiteral("Аня (3 упражнения)")));
    // A line per lesson: "Урок" twice, and the line no record names a lesson for.
    QCOMPARE(view->charts()->pupilChart()->chart()->series().size(), 2);
    // Both filters hold together and both end dates count. Of the four lines, those of 5 and 9
    // March drop out, leaving Аня on the 7th and Ваня on the 8th.
    view->setDateFilter(QDate(2004, 3, 6), QDate(2004, 3, 8));
    QCOMPARE(view->filter()->rowCount(), 2);
    view->setPupilFilter({});
    // 6th to 8th March, and the line that cannot be read (it has no date to judge); the spread
    // counts the three finished exercises, as the line under the table does.
    QCOMPARE(view->filter()->rowCount(), 4);
    QCOMPARE(view->charts()->bandsChart()->chart()->title(), QStringLiteral("Распределение баллов: 3 завершённых упражнения"));
    QVERIFY2(view->status()->text().startsWith(QStringLiteral("Показано 3 упражнения: 3 завершено, 0 не завершено; 1 строка не разобрана.")),
             qPrintable(view->status()->text()));
    view->setDateFilter({}, {});

    // Sorted by score, highest first.
    view->table()->sortByColumn(ResultsModel::ScoreColumn, Qt::DescendingOrder);
    // Scores must be compared as numbers; as text, "90" would come before "100".
    QCOMPARE(view->filter()->index(0, ResultsModel::ScoreColumn).data().toString(), QStringLiteral("100"));
    view->table()->selectRow(0);
    // With no pupil filter the chart follows the selected row. The name is expected escaped
    // because its quotes appear as HTML entities in the chart's title.
    QVERIFY(view->charts()->pupilChart()->chart()->title().contains(QStringLiteral("Ваня \"Гром\"").toHtmlEscaped()));
    // Sorting by column -1 brings back the order of the file, which the row checked next and the
    // CSV in exports() need.
    view->table()->sortByColumn(-1, Qt::AscendingOrder);
    QCOMPARE(view->filter()->index(0, ResultsModel::PupilColumn).data().toString(), QStringLiteral("Аня"));
}

// One lesson chosen: its rows, and its questions, hardest first; the unfinished exercise counts
// once it is shown.
void TestTeacherWindow::questionsPage()
{
    ResultsView *view = resultsView();
    QTableWidget *table = view->questions()->table();
    // Questions are counted within one lesson, so with none chosen the table stays empty.
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(view->lessonBox()->count(), 3); // "Все занятия", "Второй", "Урок"
    view->setLessonFilter(QStringLiteral("Урок"));
    // The exercises of 5 and 7 March; the unfinished one belongs to this lesson too but is still
    // hidden.
    QCOMPARE(view->filter()->rowCount(), 2);
    view->tabs()->setCurrentWidget(view->questions());
    QCOMPARE(table->rowCount(), 2);
    // The two tasks tie: each was right at the first try in one exercise of two. Task 1 comes
    // first.
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(table->item(0, 7)->text(), QStringLiteral("путают с «слово2»"));
    QCOMPARE(table->item(1, 7)->text(), QStringLiteral("путают с «слово1»"));
    view->setShowUnfinished(true);
    QCOMPARE(view->filter()->rowCount(), 3);
    // The unfinished exercise asked task 1 a third time and got a wrong choice, so one first try
    // of three was right: 33 %.
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("3"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("33 %"));
    // The filters go back as they were, since exports() and the slots after it use the same page.
    view->setShowUnfinished(false);
    view->setLessonFilter({});
    QCOMPARE(table->rowCount(), 0);
    view->tabs()->setCurrentIndex(0);
}

void TestTeacherWindow::exports()
{
    ResultsView *view = resultsView();
    // Leaves four lines. "а" matches "Пётр, 5А" through its capital letter, as well as Аня and
    // Ваня; the unreadable line has the letter in its text and no date to be judged by.
    view->setDateFilter(QDate(2004, 3, 6), QDate(2004, 3, 8));
    view->setPupilFilter(QStringLiteral("а"));
    const QString csvPath = m_dir.filePath(QStringLiteral("out.csv"));

    QVERIFY(view->exportCsv(csvPath, QLatin1Char(';')));
    // Compares the whole file byte for byte: UTF-8 mark, CRLF ends, hours padded to two digits,
    // and quotes doubled inside a quoted name. The unreadable line's text goes in the pupil column
    // with no score. With a semicolon between fields, the comma in "Пётр, 5А" needs no quotes.
    QCOMPARE(textfile::readBytes(csvPath),
             QByteArray("\xEF\xBB\xBF") + QStringLiteral("Дата;Время;Ученик;Баллы;Занятие;Завершено\r\n"
                                                         "06.03.2004;09:07:03;Пётр, 5А;-10;—;да\r\n"
                                                         "07.03.2004;10:00:00;Аня;60;Урок;да\r\n"
                                                         "строка 4;;не разобрана: строка, которую правили руками;;—;\r\n"
                                                         "08.03.2004;11:30:00;\"Ваня \"\"Гром\"\"\";100;Второй;да\r\n")
                                              .toUtf8());
    // Now the comma separates the fields, so the same name has to be quoted.
    QVERIFY(view->exportCsv(csvPath, QLatin1Char(',')));
    QVERIFY(textfile::readBytes(csvPath).contains(QStringLiteral("06.03.2004,09:07:03,\"Пётр, 5А\",-10,—,да\r\n").toUtf8()));

    const QString pdfPath = m_dir.filePath(QStringLiteral("out.pdf"));
    QVERIFY(view->exportPdf(pdfPath));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without the tool the test fails rather than being skipped.
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed");
    QProcess process;
    // The "-" sends the text to standard output, so no second file is needed.
    process.start(pdftotext, {pdfPath, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString &expected : {QStringLiteral("Результаты учеников"), QStringLiteral("Пётр, 5А"), QStringLiteral("Ваня \"Гром\""),
                                    QStringLiteral("Распределение баллов"), QStringLiteral("Ученик")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
    QVERIFY(!text.contains(QStringLiteral("09.03.2004"))); // filtered out

    // With one lesson, its questions follow the lines.
    view->setLessonFilter(QStringLiteral("Урок"));
    // The date and pupil filters still hold, so the exercise of 7 March alone is counted. Task 2
    // was answered "1-500", "2+1800": none right at the first try, one wrong choice, 1.8 s. Task 1
    // was right at once after 1.0 s. A blank line divides the two tables.
    QVERIFY(view->exportCsv(csvPath, QLatin1Char(';')));
    QVERIFY(textfile::readBytes(csvPath).endsWith(QStringLiteral("07.03.2004;10:00:00;Аня;60;Урок;да\r\n\r\n"
                                                                "Задание;Ответ;Задан, раз;Верно с первого раза, %;Неверных выборов в среднем;Подсказок;"
                                                                "Время до верного ответа, с;Чаще выбирают вместо;Без звука, раз\r\n"
                                                                "2;слово2;1;0,0;1,00;0;1,8;путают с «слово1»;0\r\n"
                                                                "1;слово1;1;100,0;0,00;0;1,0;;0\r\n")
                                                     .toUtf8()));
    QVERIFY(view->exportPdf(pdfPath));
    process.start(pdftotext, {pdfPath, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    const QString withQuestions = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString &expected : {QStringLiteral("По вопросам: занятие «Урок»"), QStringLiteral("путают с «слово1»"),
                                    QStringLiteral("занятие «Урок»")})
        QVERIFY2(withQuestions.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + withQuestions));
    // Clears all three filters, because followsTheFile() finds its new lines in the same page.
    view->setLessonFilter({});
    view->setPupilFilter({});
    view->setDateFilter({}, {});
}

// The File menu holds the Results page's own actions; a save names the file under the table, and
// its button opens the file's folder on the desktop. The page fits a 1024 x 768 screen.
// The window's menu "Занятие": the whole-lesson actions, each with its own shortcut (no other
// action of the window has it); one chosen on another page opens the editor and runs there.
void TestTeacherWindow::lessonMenu()
{
    QMenu *lessons = nullptr;
    // A multi-hash keeps each action that shares a key; a plain hash would keep the last one and
    // hide the clash.
    QMultiHash<QString, QString> byKeys;
    for (QAction *menu : m_window->menuBar()->actions()) {
        // The & marks the menu's access key and is not part of the visible name. It is removed
        // from a copy, so the menu itself does not change.
        if (menu->text().remove(u'&') == QStringLiteral("Занятие"))
            lessons = menu->menu();
        for (QAction *action : menu->menu() ? menu->menu()->actions() : QList<QAction *>()) {
            // Takes in all the shortcuts of an action, so that a clash on a second one is found
            // too.
            for (const QKeySequence &keys : action->shortcuts())
                byKeys.insert(keys.toString(QKeySequence::PortableText), action->text());
        }
    }
    QVERIFY(lessons);
    QStringList texts;
    for (QAction *action : lessons->actions()) {
        if (!action->isSeparator())
            texts.append(action->text().remove(u'&'));
    }
    QCOMPARE(texts, (QStringList{QStringLiteral("Занятие из списка…"), QStringLiteral("Занятие из папки…"),
                                 QStringLiteral("Занятие из словаря KVTML…"), QStringLiteral("Импорт занятия…"),
                                 QStringLiteral("Экспорт занятия…"), QStringLiteral("Голос и темп речи…")}));
    for (const char *keys : {"Ctrl+Shift+L", "Ctrl+Shift+F", "Ctrl+Shift+K", "Ctrl+Shift+O", "Ctrl+Shift+E"})
        QVERIFY2(byKeys.values(QLatin1String(keys)).size() == 1, keys);
    // Qt runs neither action when one key belongs to two enabled actions of a window, so each key
    // in the menus must have one owner; the failure message names those that share it.
    for (const QString &keys : byKeys.uniqueKeys())
        QVERIFY2(byKeys.values(keys).size() == 1, qPrintable(keys + QStringLiteral(": ") + byKeys.values(keys).join(QStringLiteral(", "))));

    // Starts from the Lessons page, so that index 2 below proves the action itself opened the
    // editor.
    m_window->pages()->setCurrentIndex(0);
    {
        dialogs::ScriptedDialogs scripted;
        m_window->findChild<QAction *>(QStringLiteral("exportLessonAction"))->trigger();
        QCOMPARE(m_window->pages()->currentIndex(), 2);
        // One dialog and nothing before it: the save dialog, with a zip file named after the
        // current lesson already suggested.
        QCOMPARE(scripted.asked().size(), 1);
        QCOMPARE(scripted.asked().first().kind, dialogs::Kind::SaveFile);
        QCOMPARE(scripted.asked().first().title, QStringLiteral("Экспорт занятия"));
        QVERIFY2(scripted.asked().first().text.endsWith(QStringLiteral("/Урок.zip")), qPrintable(scripted.asked().first().text));
    }
    m_window->pages()->setCurrentIndex(0);
}

void TestTeacherWindow::fileActions()
{
    // Actions are found by their shortcut, so the wording of the menu may change as long as the
    // keys and the words checked below stay.
    QHash<QString, QAction *> byKeys;
    for (QAction *menu : m_window->menuBar()->actions()) {
        for (QAction *action : menu->menu() ? menu->menu()->actions() : QList<QAction *>()) {
            if (!action->shortcut().isEmpty())
                byKeys.insert(action->shortcut().toString(QKeySequence::PortableText), action);
        }
    }
    for (const char *keys : {"Ctrl+E", "Ctrl+Shift+P", "Ctrl+P"})
        QVERIFY2(byKeys.contains(QLatin1String(keys)), keys);
    QVERIFY(byKeys.value(QStringLiteral("Ctrl+P"))->text().contains(QStringLiteral("Печать")));
    QVERIFY(byKeys.value(QStringLiteral("Ctrl+Shift+P"))->text().contains(QStringLiteral("PDF")));

    // The export is started from another page, which shows that the action opens the Results page
    // by itself.
    m_window->pages()->setCurrentIndex(0);
    ResultsView *view = resultsView();
    // Asks isHidden(), not isVisible(): the page is not the current one, so isVisible() would be
    // false even for a button that had been shown.
    QVERIFY(view->openFolderButton()->isHidden());
    const QString folder = m_dir.filePath(QStringLiteral("сохранено"));
    QVERIFY(QDir().mkpath(folder));
    {
        dialogs::ScriptedDialogs scripted;
        // The name is given without an extension; the file checked below is "класс.csv", so the
        // export adds it.
        scripted.answer(QStringList{QDir(folder).filePath(QStringLiteral("класс")), QString()});
        byKeys.value(QStringLiteral("Ctrl+E"))->trigger();
    }
    QCOMPARE(m_window->pages()->currentIndex(), 1);
    const QString saved = QDir(folder).filePath(QStringLiteral("класс.csv"));
    QVERIFY(QFileInfo::exists(saved));
    QCOMPARE(view->savedLabel()->text(), QStringLiteral("Сохранено: ") + QDir::toNativeSeparators(saved));
    QVERIFY(view->openFolderButton()->isVisible());
    UrlCatcher catcher;
    // File links go to the catcher instead of a file manager. The handler must be unset before the
    // slot ends, since the catcher is a local object.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QTest::mouseClick(view->openFolderButton(), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // One URL, that of the folder and not of the saved file.
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});

    // A pupil's report with no pupil chosen says how to choose one.
    {
        dialogs::ScriptedDialogs scripted;
        // The report takes its pupil from the table, so the selection is cleared first; a notice
        // must then be the one dialog, with no file asked for.
        view->table()->clearSelection();
        view->choosePupilReport();
        QCOMPARE(scripted.asked().size(), 1);
        QCOMPARE(scripted.asked().first().kind, dialogs::Kind::Notice);
    }
    QVERIFY2(view->minimumSizeHint().width() <= 1000, qPrintable(QString::number(view->minimumSizeHint().width())));
}

void TestTeacherWindow::followsTheFile()
{
    ResultsView *view = resultsView();
    // The count is also the row of the next line, because rows start at 0 and new lines go to the
    // end.
    const int before = view->model()->lineCount();
    results::appendResultLine(QDir(m_base).filePath(QStringLiteral("rezultat.txt")), QStringLiteral("10.03.2004,9:00:00,Вика-40  баллов."));
    // Two polling periods and a second to spare: the line arrives in time even if the file watcher
    // gives no notice.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->lineCount(), before + 1, 2 * ResultsView::pollMs + 1000);
    QCOMPARE(view->model()->record(before).name, QStringLiteral("Вика"));
    // The results line is written before its answers, so for a while it has no lesson and must
    // show the dash.
    QCOMPARE(view->model()->cellText(before, ResultsModel::LessonColumn), QStringLiteral("—"));
    // Its answers follow a moment later.
    answers::appendRecord(QDir(m_base).filePath(QStringLiteral("otvety.jsonl")),
                          fixture::record("10.03.2004", "9:00:00", "Вика", 40, "Второй"));
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->cellText(before, ResultsModel::LessonColumn), QStringLiteral("Второй"),
                              2 * ResultsView::pollMs + 1000);

    // A network share sends no change notices: the polled size still brings the next line.
    QFileSystemWatcher *watcher = view->findChild<QFileSystemWatcher *>();
    QVERIFY(watcher);
    // Blocks the watcher's signals until the end of the slot, so the line added next can be
    // noticed through polling alone.
    const QSignalBlocker deaf(watcher);
    results::appendResultLine(QDir(m_base).filePath(QStringLiteral("rezultat.txt")), QStringLiteral("10.03.2004,9:05:00,Гоша-60  баллов."));
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->lineCount(), before + 2, 2 * ResultsView::pollMs + 1000);
}

QTEST_MAIN(TestTeacherWindow)
#include "tst_teacherwindow.moc"
