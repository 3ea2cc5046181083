// Removing the settings store: registry keys on Windows, the store file and its vendor folder elsewhere.
#include "shell/Uninstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

bool RemoveSettings(const QString& vendor, const QString& application) {
#if defined(Q_OS_WIN)
    {
        // Clearing removes every value and the application's key itself when the object goes.
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, vendor, application);
        store.clear();
        store.sync();
        if (store.status() != QSettings::NoError) return false;
    }
    const QString softwareKey = QStringLiteral("HKEY_CURRENT_USER\\Software");
    QSettings vendorKey(softwareKey + QLatin1Char('\\') + vendor, QSettings::NativeFormat);
    if (vendorKey.childGroups().isEmpty() && vendorKey.childKeys().isEmpty()) {
        QSettings software(softwareKey, QSettings::NativeFormat);
        software.remove(vendor);
    }
    return true;
#else
    QString path;
    {
        // Emptying the store through the toolkit first keeps its in-process copy in step with the file.
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, vendor, application);
        path = store.fileName();
        store.clear();
        store.sync();
    }
    const QFileInfo file(path);
    if (file.exists() && !QFile::remove(path)) return false;

    // The vendor folder goes only when it is empty, and only when it is the vendor's own folder rather
    // than a shared one that holds every program's store.
    QDir vendorDir = file.dir();
    if (vendorDir.dirName() == vendor && vendorDir.cdUp()) vendorDir.rmdir(vendor);
    return true;
#endif
}
