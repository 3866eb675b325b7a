// A page of the teacher's window built by a module of its own, loaded the first time the page
// or one of its File menu actions is wanted, so the libraries only that page uses (the Results
// page's charts) are not loaded at every start. The module is a Qt plugin: its metadata names
// the page and declares its File menu actions, which the window lists without loading it.
#pragma once

#include "lessonbase/regional.h"

#include <QString>
#include <QtPlugin>

class QWidget;

class TeacherPage
{
public:
    virtual ~TeacherPage() = default;
    // The page's widget, made on the parent given to the factory and owned by it (this object
    // goes with it).
    virtual QWidget *widget() const = 0;
    virtual void setBase(const QString &baseDir, const regional::RegionalSettings &settings) = 0;
    // Runs the File menu action with this "id" of the module's metadata.
    virtual void trigger(const QString &action) = 0;
};

class TeacherPageFactory
{
public:
    virtual ~TeacherPageFactory() = default;
    virtual TeacherPage *createPage(QWidget *parent) = 0;
};

#define VelgoTeacherPage_iid "org.velgo.Teacher.Page/1"
Q_DECLARE_INTERFACE(TeacherPageFactory, VelgoTeacherPage_iid)
