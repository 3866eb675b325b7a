// A main window on fake seams, in a base folder of its own that is also the current folder.
#pragma once

#include "fakes.h"
#include "lessonfixture.h"
#include "modal.h"
#include "platform/widgets/dialogs.h"
#include "quiz/Unit1.h"
#include "quiz/controls/listbox.h"

#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTest>

#include <memory>

struct WindowFixture
{
    QTemporaryDir base;
    QString previousFolder = QDir::currentPath();
    FakeSeams fakes;
    std::unique_ptr<TForm1> form;

    WindowFixture()
    {
        QDir::setCurrent(base.path());
    }
    ~WindowFixture()
    {
        form.reset();
        QDir::setCurrent(previousFolder);
    }

    QString path(const QString &name) const { return QDir(base.path()).filePath(name); }

    TForm1 &open()
    {
        form = std::make_unique<TForm1>(fakes.seams());
        form->resize(1280, 900);
        form->show();
        activate();
        return *form;
    }

    // Focus only moves inside the active window, and the grid's judgement depends on focus; a
    // closed dialog does not always hand the activation back offscreen.
    void activate()
    {
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("window not active");
    }

    // Load with the given name typed into the input box (OK), or Cancel when name is null.
    void load(const QString &name = QStringLiteral("Ученик"))
    {
        ModalAnswerer answer([&](QWidget *box) {
            if (name.isNull()) {
                static_cast<QDialog *>(box)->reject();
                return;
            }
            box->findChild<QLineEdit *>()->setText(name);
            static_cast<QDialog *>(box)->accept();
        });
        form->Button1Click();
        activate();
    }

    void selectLesson(int row)
    {
        form->ListBox1->setCurrentRow(row);
    }

    // Runs `action` and returns the text of the error box it shows (empty when none).
    template<typename Action>
    QString errorBoxOf(Action action)
    {
        dialogs::ScriptedDialogs scripted;
        action();
        const QStringList shown = scripted.texts(dialogs::Kind::Error);
        return shown.isEmpty() ? QString() : shown.last();
    }
};
