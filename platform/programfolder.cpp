#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kalvo {

namespace {

QString& folderOverride() {
    static QString folder;
    return folder;
}

QString withSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Symbolic links resolved, so that /bin/kalvo on a merged-/usr system counts as the /usr/bin it is.
QString canonical(const QString& folder) {
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(folder) : resolved;
}

bool isAtOrBelow(const QString& folder, const QString& top) {
    if (top.isEmpty())
        return false;
    const QString t = canonical(top);
    return folder == t || folder.startsWith(withSeparator(t));
}

// Folders a package or `cmake --install` puts the game in. /usr covers the Debian package and
// /usr/local whatever prefix the build was configured with; the build adds its own install folder.
QStringList installedFolders() {
    QStringList folders{QStringLiteral("/usr")};
#ifdef KALVO_INSTALL_BINDIR
    folders << QStringLiteral(KALVO_INSTALL_BINDIR);
#endif
    return folders;
}

} // namespace

QString ChooseProgramFolder(const QString& executableFolder, const QStringList& installedFolders,
                            const QString& userDataFolder) {
    const QString exe = canonical(executableFolder);
    bool installed = !QFileInfo(exe).isWritable();
    for (const QString& top : installedFolders)
        installed = installed || isAtOrBelow(exe, top);
    // Root can write /usr/bin, yet an installed game must not scatter its files there.
    if (!installed || userDataFolder.isEmpty())
        return withSeparator(executableFolder);
    // A folder that cannot be made is reported by the first write to it, through the usual error box.
    QDir().mkpath(userDataFolder);
    return withSeparator(userDataFolder);
}

QString UserDataFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/kalvo");
}

QString ProgramFolder() {
    if (!folderOverride().isEmpty())
        return withSeparator(folderOverride());
    static const QString chosen =
        ChooseProgramFolder(QCoreApplication::applicationDirPath(), installedFolders(), UserDataFolder());
    return chosen;
}

void SetProgramFolderForTesting(const QString& folder) {
    folderOverride() = folder;
}

} // namespace kalvo
