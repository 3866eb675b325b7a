// The module of one page of the teacher's window (page.h): found among the plugins linked into
// the program (the tests link the pages in) or as a file in the folder "pages" beside the
// program, its File menu actions read from its metadata without loading it, and loaded when the
// page is first wanted.
#pragma once

#include <QJsonObject>
#include <QKeySequence>
#include <QList>
#include <QPluginLoader>
#include <QString>

class TeacherPageFactory;

class PageModule
{
public:
    struct Action
    {
        QString id;
        QString text;
        QKeySequence shortcut;
    };

    // `page`: the name in the metadata ("results"); `fileName`: the module's file, without
    // ".so", in `folder` ("pages" beside the program unless a test says otherwise).
    PageModule(const QString &page, const QString &fileName, const QString &folder = {});

    // Whether a module for the page was found at all (the file may still fail to load).
    bool found() const { return !m_meta.isEmpty(); }
    QList<Action> fileActions() const;
    // The page's factory, the module loaded if need be; null when it cannot be, with the reason
    // in error().
    TeacherPageFactory *factory();
    bool loaded() const { return m_factory != nullptr; }
    const QString &error() const { return m_error; }
    // The module file looked for (empty when the page is linked in).
    const QString &path() const { return m_path; }

private:
    QString m_path;
    QJsonObject m_meta;
    QObject *m_staticInstance = nullptr;
    bool m_static = false;
    QPluginLoader m_loader;
    TeacherPageFactory *m_factory = nullptr;
    QString m_error;
};
