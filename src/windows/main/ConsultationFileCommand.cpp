// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/ConsultationFileCommand.h"

#include "printing/PdfFile.h"
#include "record/ConsultationReader.h"
#include "record/ConsultationWriter.h"
#include "record/RecordDates.h"
#include "record/RecordError.h"
#include "widgets/Dialogs.h"
#include "windows/main/PrintCommand.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace Text {
const QString saveTitle = QStringLiteral("Enregistrer la consultation");
const QString openTitle = QStringLiteral("Ouvrir une consultation");
const QString filter = QStringLiteral("Consultations FHIR (*.json)");
const QString notRecorded = QStringLiteral("La consultation n'a pas été enregistrée : %1");
const QString notOpened = QStringLiteral("Le fichier « %1 » n'a pas été ouvert.\n%2");
const QString unreadable = QStringLiteral("Il n'a pas pu être lu : %1.");
const QString notAFile = QStringLiteral("ce n'est pas un fichier ordinaire (un dossier, un tube ou un périphérique)");
const QString saved = QStringLiteral("Consultation enregistrée dans « %1 »");
} // namespace Text

} // namespace

QString ConsultationFileCommand::fileName(const valdorane::Consultation& consultation)
{
    // The PDF names' folding, with the first name where they have the page.
    QString name = PrintCommand::pdfFileName(QString::fromStdString(consultation.surname),
                                             QString::fromStdString(consultation.firstName),
                                             valdorane::RecordDates::text(consultation.exam));
    name.chop(4);
    return name + QStringLiteral(".json");
}

std::optional<QByteArray> ConsultationFileCommand::recordBytes(const QString& path, QString* why)
{
    const auto refused = [why](const QString& reason) -> std::optional<QByteArray> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // Opened without waiting, then kept only if it is a plain file: a pipe or a device
    // would hold the window until something wrote into it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return refused(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return refused(Text::notAFile);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refused(file.errorString());
    }
    // One byte past the limit is enough to know a file is too large.
    QByteArray bytes = file.read(valdorane::ConsultationReader::maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(file.errorString());
    return bytes;
}

QString ConsultationFileCommand::notOpened(const QString& fileName, const QString& reason)
{
    return Text::notOpened.arg(QDir::toNativeSeparators(fileName), reason);
}

QString ConsultationFileCommand::savedNote(const QString& fileName)
{
    return Text::saved.arg(fileName);
}

std::optional<QString> ConsultationFileCommand::save(const valdorane::Consultation& consultation,
                                                     const valdorane::ConsultationResults& results,
                                                     const valdorane::NumberFormat& format) const
{
    QByteArray record;
    try {
        record = valdorane::ConsultationWriter::write(consultation, results, format, m_settings);
    } catch (const valdorane::RecordError& error) {
        Dialogs::showError(m_dialogParent, Text::notRecorded.arg(QString::fromUtf8(error.what())));
        return std::nullopt;
    }

    const QString chosen = Dialogs::saveFileName(m_dialogParent,
                                                 Text::saveTitle,
                                                 fileName(consultation),
                                                 Text::filter,
                                                 QStringLiteral("json"),
                                                 QStringLiteral("ConsultationSaveDialog"));
    if (chosen.isEmpty())
        return std::nullopt;
    const PdfFile::Outcome saved = PdfFile::save(record, chosen);
    if (!saved.saved) {
        Dialogs::showError(m_dialogParent, saved.message);
        return std::nullopt;
    }
    return chosen;
}

std::optional<ConsultationFileCommand::Opened>
ConsultationFileCommand::open(const valdorane::NumberFormat& format) const
{
    const QString chosen =
        Dialogs::openFileName(m_dialogParent, Text::openTitle, Text::filter, QStringLiteral("ConsultationOpenDialog"));
    if (chosen.isEmpty())
        return std::nullopt;

    QString why;
    const std::optional<QByteArray> bytes = recordBytes(chosen, &why);
    if (!bytes) {
        Dialogs::showError(m_dialogParent, notOpened(chosen, Text::unreadable.arg(why)));
        return std::nullopt;
    }
    try {
        return Opened{valdorane::ConsultationReader::read(*bytes, format), chosen};
    } catch (const valdorane::RecordError& error) {
        Dialogs::showError(m_dialogParent, notOpened(chosen, QString::fromUtf8(error.what())));
        return std::nullopt;
    }
}
