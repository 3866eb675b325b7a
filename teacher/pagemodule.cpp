/*
 * Looks for a page's plugin on construction, first among those linked in and then as a file, and
 * keeps its metadata, from which the menu actions are listed. The first successful call of
 * factory() caches the plugin's interface pointer for later calls. A failure at either stage
 * leaves its reason in m_error.
 */
#include "teacher/pagemodule.h"

#include "teacher/page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {
const QString iidKey = QStringLiteral("IID");
const QString metaKey = QStringLiteral("MetaData");

// Both the interface id and the page name must match. Missing keys read as empty values, so the
// empty metadata of a file that is no plugin counts as no match.
bool isPage(const QJsonObject &meta, const QString &page)
{
    return meta.value(iidKey).toString() == QLatin1String(VelgoTeacherPage_iid)
        && meta.value(metaKey).toObject().value(QStringLiteral("page")).toString() == page;
}
} // namespace

PageModule::PageModule(const QString &page, const QString &fileName, const QString &folder)
{
    const QList<QStaticPlugin> linked = QPluginLoader::staticPlugins();
    for (const QStaticPlugin &plugin : linked) {
        if (isPage(plugin.metaData(), page)) {
            m_meta = plugin.metaData();
            // The linked-in instance is fetched here, so factory() only has to cast it and
            // m_loader stays unused.
            m_staticInstance = plugin.instance();
            m_static = true;
            return;
        }
    }
    const QString in = folder.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pages")) : folder;
    m_path = QDir(in).filePath(fileName + QStringLiteral(".so"));
    if (!QFileInfo::exists(m_path)) {
        m_error = QStringLiteral("нет файла %1").arg(QDir::toNativeSeparators(m_path));
        return;
    }
    // Reading the metadata does not load the library.
    m_loader.setFileName(m_path);
    const QJsonObject meta = m_loader.metaData();
    if (isPage(meta, page))
        m_meta = meta;
    else
        m_error = QStringLiteral("файл %1 — не страница «%2» этой программы").arg(QDir::toNativeSeparators(m_path), page);
}

QList<PageModule::Action> PageModule::fileActions() const
{
    QList<Action> actions;
    const QJsonArray list = m_meta.value(metaKey).toObject().value(QStringLiteral("fileActions")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject a = value.toObject();
        // An action without a shortcut gets an empty key sequence.
        actions.append(Action{a.value(QStringLiteral("id")).toString(), a.value(QStringLiteral("text")).toString(),
                              QKeySequence::fromString(a.value(QStringLiteral("shortcut")).toString(), QKeySequence::PortableText)});
    }
    return actions;
}

TeacherPageFactory *PageModule::factory()
{
    // With no metadata this returns null and keeps the constructor's error. After a failed load
    // m_factory is still null, so the next call tries again.
    if (m_factory || m_meta.isEmpty())
        return m_factory;
    QObject *instance = m_static ? m_staticInstance : m_loader.instance();
    m_factory = qobject_cast<TeacherPageFactory *>(instance);
    if (!m_factory)
        m_error = m_static ? QStringLiteral("страница не создаётся")
                           : QStringLiteral("файл %1 не загружается: %2").arg(QDir::toNativeSeparators(m_path), m_loader.errorString());
    return m_factory;
}
