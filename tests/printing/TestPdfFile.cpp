// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTestSupport.h"

#include "printing/PdfFile.h"
#include "printing/ReportSheet.h"
#include "printing/SheetLayouts.h"
#include "printing/SheetPdf.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Why this process has no mount namespace of its own (empty when it has one):
// only there may the test mount small file systems, seen by nobody else and
// gone with the process.
QString privateMounts = QStringLiteral("not tried");

// Entered before any thread starts, as a namespace is per thread.
void enterPrivateMounts()
{
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        privateMounts = QStringLiteral("no mount namespace here: ") + QString::fromLocal8Bit(strerror(errno));
    else
        privateMounts.clear();
}

// As a child process: saves standard input under a file-size limit, prints the
// message, exits 0 when saved.
constexpr char sizeLimitedSave[] = "--save-under-size-limit";

int saveUnderSizeLimit(rlim_t bytes, const char* fileName)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 2;
    const QByteArray pdf = input.readAll();
    signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead of ending the process
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    const PdfFile::Outcome outcome = PdfFile::save(pdf, QString::fromLocal8Bit(fileName));
    std::fputs(outcome.message.toUtf8().constData(), stdout);
    return outcome.saved ? 0 : 1;
}

enum class Fault {
    EmptyDocument,
    FullDisk,
    SizeLimit,
    ReadOnlyFolder,
    ReadOnlyDisk,
    ProtectedFile,
    WritableFileInReadOnlyFolder,
    MissingFolder,
    FolderOfThatName
};

} // namespace

// Saving a sheet's PDF: the file is there whole, or it is not there at all and the
// message names it and says why, in French.
class TestPdfFile : public QObject {
    Q_OBJECT

    QByteArray m_pdf;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_mounted;

    QString mountTmpfs(const QString& where, const QByteArray& options)
    {
        if (!privateMounts.isEmpty())
            return privateMounts;
        QDir().mkpath(where);
        if (mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", 0, options.constData()) != 0)
            return QStringLiteral("tmpfs not mounted: ") + QString::fromLocal8Bit(strerror(errno));
        m_mounted = where;
        return {};
    }

    // Everything in a folder, hidden files and temporary names included.
    static QStringList contents(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        std::unique_ptr<ReportSheet> sheet(SheetLayouts::createClinique());
        m_pdf = SheetPdf::render(*sheet);
        QVERIFY(m_pdf.size() > qsizetype(16) * 1024); // larger than the full disk below
    }
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        // So that an unprivileged user can reach the folders inside.
        QFile::setPermissions(m_folder->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                  QFile::ExeOther);
    }
    void cleanup()
    {
        if (!m_mounted.isEmpty())
            umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
        m_mounted.clear();
        m_folder.reset();
    }

    void savesWhole_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::newRow("new file") << QByteArray();
        QTest::newRow("over an earlier file") << QByteArray("an earlier sheet, longer than nothing");
    }
    void savesWhole()
    {
        QFETCH(QByteArray, earlier);
        const QString fileName = m_folder->filePath("Fiche.pdf");
        if (!earlier.isEmpty()) {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
        }
        // A patient's sheet: its owner's alone, whatever the umask and the earlier file.
        const mode_t umaskBefore = ::umask(0);
        const PdfFile::Outcome outcome = PdfFile::save(m_pdf, fileName);
        ::umask(umaskBefore);
        QVERIFY2(outcome.saved, qPrintable(outcome.message));
        QVERIFY(outcome.message.isEmpty());
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(fileName).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u);
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_pdf);
        QCOMPARE(contents(m_folder->path()), QStringList{"Fiche.pdf"});
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty document") << Fault::EmptyDocument << "la fiche n'a pas pu être mise en page";
        QTest::newRow("full disk") << Fault::FullDisk << "le disque est plein";
        QTest::newRow("file-size limit") << Fault::SizeLimit << "le fichier dépasse la taille permise";
        QTest::newRow("read-only folder")
            << Fault::ReadOnlyFolder << "vous n'avez pas le droit d'écrire dans ce dossier";
        QTest::newRow("read-only disk") << Fault::ReadOnlyDisk << "le disque est en lecture seule";
        QTest::newRow("write-protected file") << Fault::ProtectedFile << "le fichier existant est protégé en écriture";
        // Written in place, the earlier file would be lost on any failure.
        QTest::newRow("writable file in a read-only folder")
            << Fault::WritableFileInReadOnlyFolder << "vous n'avez pas le droit d'écrire dans ce dossier";
        QTest::newRow("folder gone") << Fault::MissingFolder << "le dossier n'existe pas ou plus";
        QTest::newRow("name of a folder") << Fault::FolderOfThatName << "un dossier porte déjà ce nom";
    }
    void failureLeavesNothing()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, reason);
        const QString folder = m_folder->filePath("dossier");
        QString fileName = folder + "/Fiche.pdf";
        QStringList before;
        auto save = [&] { return PdfFile::save(m_pdf, fileName); };
        PdfFile::Outcome outcome;
        switch (fault) {
        case Fault::EmptyDocument:
            QDir().mkpath(folder);
            outcome = PdfFile::save({}, fileName);
            break;
        case Fault::FullDisk:
            if (const QString why = mountTmpfs(folder, "size=16k"); !why.isEmpty())
                QSKIP(qPrintable(why));
            outcome = save();
            break;
        case Fault::SizeLimit: {
            QDir().mkpath(folder);
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {sizeLimitedSave, "16384", fileName});
            QVERIFY(child.waitForStarted());
            child.write(m_pdf);
            child.closeWriteChannel();
            QVERIFY(child.waitForFinished(30000));
            QCOMPARE(child.exitCode(), 1);
            outcome.message = QString::fromUtf8(child.readAllStandardOutput());
            break;
        }
        case Fault::ReadOnlyFolder:
        case Fault::ProtectedFile:
        case Fault::WritableFileInReadOnlyFolder: {
            QDir().mkpath(folder);
            if (fault != Fault::ReadOnlyFolder) {
                QFile file(fileName);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write("earlier") == 7);
            }
            if (fault == Fault::ProtectedFile) {
                QFile::setPermissions(fileName, QFile::ReadOwner | QFile::ReadOther);
                // The folder is open to all: only the file forbids writing.
                QFile::setPermissions(folder, QFile::Permissions(0x7777));
            } else if (fault == Fault::WritableFileInReadOnlyFolder) {
                QFile::setPermissions(fileName, QFile::Permissions(0x6666));
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
            } else {
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
            }
            before = contents(folder);
            const printtest::AsUnprivilegedUser user;
            QVERIFY(user.ok());
            outcome = save();
            break;
        }
        case Fault::ReadOnlyDisk:
            if (const QString why = mountTmpfs(folder, "size=1m"); !why.isEmpty())
                QSKIP(qPrintable(why));
            QVERIFY(mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) ==
                    0);
            outcome = save();
            break;
        case Fault::MissingFolder:
            outcome = save();
            break;
        case Fault::FolderOfThatName:
            QVERIFY(QDir().mkpath(fileName));
            before = contents(folder);
            outcome = save();
            break;
        }
        QVERIFY(!outcome.saved);
        QCOMPARE(outcome.message,
                 QString("Le fichier « %1 » n'a pas pu être enregistré : %2.")
                     .arg(QDir::toNativeSeparators(fileName), reason));
        QCOMPARE(contents(folder), before);
        if (fault == Fault::ProtectedFile || fault == Fault::WritableFileInReadOnlyFolder) {
            QFile file(fileName);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("earlier"));
        }
    }
};

int main(int argc, char* argv[])
{
    if (argc == 4 && std::strcmp(argv[1], sizeLimitedSave) == 0)
        return saveUnderSizeLimit(rlim_t(std::strtoull(argv[2], nullptr, 10)), argv[3]);
    enterPrivateMounts();
    QGuiApplication app(argc, argv);
    TestPdfFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestPdfFile.moc"
