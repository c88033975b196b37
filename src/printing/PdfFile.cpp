// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PdfFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

namespace Text {
const QString notSaved = QStringLiteral("Le fichier « %1 » n'a pas pu être enregistré : %2.");
const QString diskFull = QStringLiteral("le disque est plein");
const QString quotaReached = QStringLiteral("votre quota d'espace disque est atteint");
const QString tooLarge = QStringLiteral("le fichier dépasse la taille permise");
const QString readOnlyDisk = QStringLiteral("le disque est en lecture seule");
const QString noRight = QStringLiteral("vous n'avez pas le droit d'écrire dans ce dossier");
const QString fileProtected = QStringLiteral("le fichier existant est protégé en écriture");
const QString noFolder = QStringLiteral("le dossier n'existe pas ou plus");
const QString isFolder = QStringLiteral("un dossier porte déjà ce nom");
const QString nameTooLong = QStringLiteral("le nom du fichier est trop long");
const QString diskError = QStringLiteral("le disque signale une erreur de lecture ou d'écriture");
const QString systemError = QStringLiteral("erreur du système (%1)");
const QString noDocument = QStringLiteral("la fiche n'a pas pu être mise en page");
} // namespace Text

QString reasonFor(int error)
{
    switch (error) {
    case ENOSPC:
        return Text::diskFull;
    case EDQUOT:
        return Text::quotaReached;
    case EFBIG:
        return Text::tooLarge;
    case EROFS:
        return Text::readOnlyDisk;
    case EACCES:
    case EPERM:
        return Text::noRight;
    case ENOENT:
    case ENOTDIR:
        return Text::noFolder;
    case EISDIR:
        return Text::isFolder;
    case ENAMETOOLONG:
        return Text::nameTooLong;
    case EIO:
        return Text::diskError;
    default:
        return Text::systemError.arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// Why a file could not be opened or renamed, read from the state of its folder,
// since the system's error number does not reliably survive Qt's calls. Empty
// when nothing there explains it.
QString probableReason(const QString& fileName)
{
    const QFileInfo target(fileName);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray file = QFile::encodeName(target.absoluteFilePath());
    struct stat status {};
    if (stat(folder.constData(), &status) != 0)
        return reasonFor(errno == EACCES ? EACCES : ENOENT);
    if (!S_ISDIR(status.st_mode))
        return reasonFor(ENOTDIR);
    const bool exists = stat(file.constData(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode))
        return reasonFor(EISDIR);
    struct statvfs disk {};
    if (statvfs(folder.constData(), &disk) == 0 && (disk.f_flag & ST_RDONLY))
        return reasonFor(EROFS);
    // With the effective identity, as the open itself was made.
    if (faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return reasonFor(EACCES);
    if (exists && faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) != 0)
        return Text::fileProtected;
    return {};
}

// 0, or the system's error number of the write that failed.
int writeAll(int descriptor, const QByteArray& data)
{
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        next += written;
        left -= written;
    }
    return 0;
}

PdfFile::Outcome failed(const QString& fileName, const QString& reason)
{
    return {false, Text::notSaved.arg(QDir::toNativeSeparators(fileName), reason)};
}

// The reason found, or else Qt's own account of the failure.
PdfFile::Outcome failed(const QString& fileName, const QString& reason, const QSaveFile& file)
{
    return failed(fileName, reason.isEmpty() ? Text::systemError.arg(file.errorString()) : reason);
}

} // namespace

PdfFile::Outcome PdfFile::save(const QByteArray& pdf, const QString& fileName)
{
    // An empty document is a sheet that could not be made, never a file.
    if (pdf.isEmpty())
        return failed(fileName, Text::noDocument);
    QSaveFile file(fileName);
    // Never in place, even where the folder allows no temporary file beside it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return failed(fileName, probableReason(fileName), file);
    // On the temporary file, before anything is in it: the name it takes keeps it.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        file.cancelWriting();
        return failed(fileName, reasonFor(error));
    }
    // Straight to the descriptor, so that the system's own reason is known exactly.
    if (const int error = writeAll(file.handle(), pdf)) {
        file.cancelWriting();
        return failed(fileName, reasonFor(error));
    }
    if (!file.commit()) {
        if (file.error() == QFileDevice::ResourceError)
            return failed(fileName, reasonFor(ENOSPC));
        return failed(fileName, probableReason(fileName), file);
    }
    return {true, {}};
}
