#include "teacher/editor/editorview.h"

#include "platform/widgets/dialogs.h"
#include "teacher/editor/mediapanel.h"
#include "teacher/editor/taskpanel.h"
#include "teacher/editor/tasks.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProcess>
#include <QVBoxLayout>

EditorView::EditorView(SoundOutput &sound, QWidget *parent)
    : QWidget(parent)
    , m_quizProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velgo")))
    , m_lessons(new LessonPanel(this))
    , m_tasks(new TaskPanel(this))
    , m_media(new MediaPanel(sound, this))
{
    auto *taskBox = new QGroupBox(QStringLiteral("Задание"), this);
    auto *taskColumn = new QVBoxLayout(taskBox);
    taskColumn->addWidget(m_tasks->textBox());
    taskColumn->addWidget(m_media);
    taskColumn->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_lessons, 2);
    layout->addWidget(m_tasks->listBox(), 2);
    layout->addWidget(taskBox, 5);

    connect(m_lessons, &LessonPanel::lessonChosen, m_tasks,
            [this](const QString &folder, int row) { m_tasks->openLesson(folder, row >= 0, m_base); });
    connect(m_tasks, &TaskPanel::taskChosen, m_media, [this](int task) { m_media->showTask(m_tasks->lessonTasks(), task); });
    connect(m_tasks, &TaskPanel::tryRequested, this, &EditorView::tryLesson);
    connect(m_lessons, &LessonPanel::changed, this, &EditorView::changed);
    connect(m_tasks, &TaskPanel::changed, this, [this] {
        m_lessons->showFindings();
        emit changed();
    });
    // A new sound or picture changes the task's line in the list and what the checker finds.
    connect(m_media, &MediaPanel::changed, this, [this] {
        m_tasks->refresh(m_tasks->currentTask());
        m_lessons->showFindings();
        emit changed();
    });
}

void EditorView::openBase(const QString &baseDir)
{
    m_base = baseDir;
    m_lessons->openBase(baseDir);
}

void EditorView::tryLesson()
{
    // The quiz finds its lessons in the folder it starts in.
    if (!QProcess::startDetached(m_quizProgram, {}, m_base))
        dialogs::warn(this, QStringLiteral("Попробовать"),
                      QStringLiteral("Не удалось запустить викторину: %1").arg(QDir::toNativeSeparators(m_quizProgram)));
}

int EditorView::currentLesson() const
{
    return m_lessons->currentLesson();
}

int EditorView::currentTask() const
{
    return m_tasks->currentTask();
}

void EditorView::selectLesson(int row)
{
    m_lessons->selectLesson(row);
}

void EditorView::selectTask(int task)
{
    m_tasks->selectTask(task);
}

QString EditorView::lessonFolder() const
{
    return m_tasks->lessonTasks() ? m_tasks->lessonTasks()->folder() : QString();
}
