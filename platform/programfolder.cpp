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

// Symbolic links resolved, so that a game reached through a link counts as the folder it really is in.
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

} // namespace

// /usr covers the Debian package's /usr/games and /usr/local; the build adds the folder it installs
// the game in, whatever prefix it was configured with.
QStringList InstalledFolders() {
    QStringList folders{QStringLiteral("/usr")};
#ifdef KALVO_INSTALL_GAMESDIR
    folders << QStringLiteral(KALVO_INSTALL_GAMESDIR);
#endif
    return folders;
}

QString ChooseProgramFolder(const QString& executableFolder, const QStringList& installedFolders,
                            const QString& userDataFolder) {
    const QString exe = canonical(executableFolder);
    bool installed = !QFileInfo(exe).isWritable();
    for (const QString& top : installedFolders)
        installed = installed || isAtOrBelow(exe, top);
    // Root can write /usr/games, yet an installed game must not scatter its files there.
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
        ChooseProgramFolder(QCoreApplication::applicationDirPath(), InstalledFolders(), UserDataFolder());
    return chosen;
}

QString ChooseStateFolder(const QString& programFolder, const QString& executableFolder,
                          const QString& userStateFolder) {
    if (userStateFolder.isEmpty() || withSeparator(programFolder) == withSeparator(executableFolder))
        return withSeparator(programFolder);
    // As with the data folder, a folder that cannot be made is reported by the first write to it.
    QDir().mkpath(userStateFolder);
    return withSeparator(userStateFolder);
}

QString UserStateFolder() {
    // The base directory specification: an absolute $XDG_STATE_HOME, else ~/.local/state.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return state + QStringLiteral("/kalvo");
    const QString home = QDir::homePath();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.local/state/kalvo");
}

QString StateFolder() {
    if (!folderOverride().isEmpty())
        return withSeparator(folderOverride());
    static const QString chosen =
        ChooseStateFolder(ProgramFolder(), QCoreApplication::applicationDirPath(), UserStateFolder());
    return chosen;
}

void SetProgramFolderForTesting(const QString& folder) {
    folderOverride() = folder;
}

} // namespace kalvo
