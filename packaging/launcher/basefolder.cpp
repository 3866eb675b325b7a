#include "packaging/launcher/basefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace basefolder {

namespace {

// Pupils' results are written into the base folder, so it must take a new file: a trial file is
// made and removed, which answers for permissions, read-only mounts and network servers alike.
bool takesNewFiles(const QString &folder)
{
    QTemporaryFile trial(QDir(folder).filePath(QStringLiteral(".velgo-check-XXXXXX")));
    return trial.open();
}

// `where` says where the folder was named ("in the file ..."); empty for the user's own folder.
Choice check(const QString &folder, const QString &where)
{
    if (!QFileInfo(folder).isDir()) {
        return {folder, QStringLiteral("Папка с уроками «%1» не найдена.\nСоздайте или подключите её (например, "
                                       "сетевую папку класса) либо укажите другую папку %2.")
                            .arg(folder, where)};
    }
    if (!takesNewFiles(folder)) {
        const QString fix = where.isEmpty()
            ? QStringLiteral("Дайте себе право записи в неё или переименуйте её: при следующем запуске будет "
                             "создана новая папка с примерами уроков.")
            : QStringLiteral("Дайте ученикам право записи в неё (для сетевой папки — на сервере и при "
                             "подключении) либо укажите другую папку %1.")
                  .arg(where);
        return {folder, QStringLiteral("В папку с уроками «%1» нельзя записывать, и результаты учеников не "
                                       "сохранятся.\n%2")
                            .arg(folder, fix)};
    }
    return {folder, {}};
}

QString homeHint()
{
    return QStringLiteral("Проверьте, что в домашнюю папку можно записывать и на диске есть место.");
}

// The sample is copied into a hidden folder beside the target and renamed into place when
// complete, so an interrupted first start never leaves half a base folder behind.
QString copySample(const QString &sample, const QString &target)
{
    if (!QFileInfo(sample).isDir())
        return QStringLiteral("Нет образца папки с уроками «%1»: переустановите пакет velgo.").arg(sample);
    const QFileInfo place(target);
    QTemporaryDir staging(place.dir().filePath(QLatin1Char('.') + place.fileName() + QStringLiteral(".partial-XXXXXX")));
    if (!staging.isValid())
        return QStringLiteral("Не удалось создать папку с уроками «%1»: %2.\n%3").arg(target, staging.errorString(), homeHint());
    std::error_code failed;
    std::filesystem::copy(QFile::encodeName(sample).toStdString(), QFile::encodeName(staging.path()).toStdString(),
                          std::filesystem::copy_options::recursive, failed);
    if (failed)
        return QStringLiteral("Не удалось скопировать уроки в «%1»: %2.\n%3")
            .arg(target, QString::fromLocal8Bit(failed.message()), homeHint());
    // A private folder would surprise nobody, but the sample's own permissions surprise less.
    std::filesystem::permissions(QFile::encodeName(staging.path()).toStdString(),
                                 std::filesystem::status(QFile::encodeName(sample).toStdString()).permissions(),
                                 failed);
    if (QDir().rename(staging.path(), target))
        staging.setAutoRemove(false);
    else if (!QFileInfo(target).isDir())
        return QStringLiteral("Не удалось создать папку с уроками «%1».").arg(target);
    return {};
}

} // namespace

QString ownFolder(const QString &home)
{
    return QDir(home).filePath(QStringLiteral("Velgo"));
}

Choice choose(const Places &places)
{
    if (!places.envBase.isEmpty()) {
        const QString folder = QDir(places.envBase).absolutePath();
        return check(folder, QStringLiteral("в переменной окружения VELGO_BASE"));
    }

    QFile settings(places.settingsFile);
    if (settings.exists()) {
        if (!settings.open(QIODevice::ReadOnly))
            return {{}, QStringLiteral("Не удалось прочитать файл %1: %2.").arg(places.settingsFile, settings.errorString())};
        const QString line = QString::fromUtf8(settings.readLine()).trimmed();
        if (line.isEmpty())
            return {{}, QStringLiteral("В файле %1 не указана папка с уроками: запишите в его первой строке путь к ней.")
                            .arg(places.settingsFile)};
        // A relative path is taken from the user's home folder.
        return check(QDir(places.home).absoluteFilePath(line), QStringLiteral("в файле %1").arg(places.settingsFile));
    }

    const QString own = ownFolder(places.home);
    if (!QFileInfo::exists(own)) {
        const QString failed = copySample(places.sample, own);
        if (!failed.isEmpty())
            return {own, failed};
    }
    return check(own, QString());
}

} // namespace basefolder
