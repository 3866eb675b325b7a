/*
 * Loads Qt's Russian translation once and installs it for the lifetime of a guard object.
 */
#include "platform/widgets/qttexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator *russianQtTexts()
{
    // Runs once; a failed load is remembered as nullptr and not tried again.
    static QTranslator *texts = [] {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return translator;
        delete translator;
        return static_cast<QTranslator *>(nullptr);
    }();
    return texts;
}

RussianQtTexts::RussianQtTexts()
{
    QTranslator *texts = russianQtTexts();
    // Kept only if installed, so the destructor removes nothing it did not add.
    if (texts && QCoreApplication::installTranslator(texts))
        m_installed = texts;
}

RussianQtTexts::~RussianQtTexts()
{
    if (m_installed)
        QCoreApplication::removeTranslator(m_installed);
}
