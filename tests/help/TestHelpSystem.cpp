// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/HelpSystem.h"
#include "help/HelpViewer.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpIndexWidget>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <sys/fsuid.h>
#include <sys/wait.h>
#include <unistd.h>

// Where the build puts the compiled help.
#ifndef VALDORANE_HELP_DIR
#error "VALDORANE_HELP_DIR must name the folder of Valdorane.qch"
#endif

namespace {

// A file named as the help, beside this test program for one case: where the
// program looks first. The real help when source is given, else junk.
class FileBesideTheProgram {
public:
    explicit FileBesideTheProgram(const QString& source = QString())
    {
        QFile::remove(path());
        if (!source.isEmpty()) {
            // Readable by the ordinary user some cases run as, whatever the build's umask.
            if (QFile::copy(source, path()))
                QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
            return;
        }
        QFile junk(path());
        if (junk.open(QIODevice::WriteOnly))
            junk.write("pas une aide compilée");
    }
    ~FileBesideTheProgram() { QFile::remove(path()); }
    FileBesideTheProgram(const FileBesideTheProgram&) = delete;
    FileBesideTheProgram& operator=(const FileBesideTheProgram&) = delete;

    static QString path() { return QCoreApplication::applicationDirPath() + QStringLiteral("/Valdorane.qch"); }
};

// TMPDIR set for one case.
class TemporaryFolderVariable {
public:
    explicit TemporaryFolderVariable(const QString& folder) : m_before(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderVariable()
    {
        if (m_before.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_before);
    }
    TemporaryFolderVariable(const TemporaryFolderVariable&) = delete;
    TemporaryFolderVariable& operator=(const TemporaryFolderVariable&) = delete;

private:
    QByteArray m_before;
};

// Root writes into any folder: while this lives, this thread's files are opened
// with the rights of an ordinary user, as the program's user has.
class OrdinaryUserFiles {
public:
    OrdinaryUserFiles()
    {
        if (geteuid() == 0)
            setfsuid(65534);
    }
    ~OrdinaryUserFiles()
    {
        if (geteuid() == 0)
            setfsuid(0);
    }
    OrdinaryUserFiles(const OrdinaryUserFiles&) = delete;
    OrdinaryUserFiles& operator=(const OrdinaryUserFiles&) = delete;
};

} // namespace

class TestHelpSystem : public QObject {
    Q_OBJECT

    const QString m_helpDir = QStringLiteral(VALDORANE_HELP_DIR);
    const QString m_installedHelp = QStringLiteral(VALDORANE_DATA_DIR "/Valdorane.qch");
    QString m_startDir;
    QWidget m_owner;

    static QTabWidget* tabs(HelpViewer* viewer) { return viewer->findChild<QTabWidget*>("HelpTabs"); }
    static QTextBrowser* browser(HelpViewer* viewer) { return viewer->findChild<QTextBrowser*>("HelpBrowser"); }
    // The viewer on screen and holding the keyboard, as the user meets it.
    static bool shownActive(HelpViewer* viewer)
    {
        viewer->show();
        viewer->activateWindow();
        return QTest::qWaitForWindowActive(viewer);
    }
    static void clickTab(HelpViewer* viewer, const QString& name)
    {
        QTabBar* bar = tabs(viewer)->tabBar();
        for (int tab = 0; tab < bar->count(); ++tab)
            if (bar->tabText(tab) == name)
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
    static QLineEdit* searchField(HelpViewer* viewer)
    {
        return viewer->findChild<QHelpSearchQueryWidget*>("HelpSearchQuery")->findChild<QLineEdit*>();
    }
    // Where a result's link to a page shows in the results, in the viewport's
    // coordinates; none when no result leads there.
    static std::optional<QPoint> linkTo(QTextBrowser* results, const QString& page)
    {
        for (QTextBlock block = results->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment part = it.fragment();
                if (part.charFormat().isAnchor() && QUrl(part.charFormat().anchorHref()).fileName() == page) {
                    QTextCursor at(results->document());
                    at.setPosition(part.position() + part.length() / 2);
                    return results->cursorRect(at).center();
                }
            }
        return std::nullopt;
    }
    static bool anyMessageBox()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w) && w->isVisible())
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        m_startDir = QDir::currentPath();
        QVERIFY2(QFile::exists(m_helpDir + "/Valdorane.qch"), qPrintable(m_helpDir));
        // The test program's own folder holds no help: F1 finds none.
        QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + "/Valdorane.qch"));
        m_owner.show();
    }

    void cleanup()
    {
        HelpSystem::closeAll();
        QDir::setCurrent(m_startDir);
    }

    void locatesTheFileInOrder_data()
    {
        QTest::addColumn<bool>("inFirst");
        QTest::addColumn<bool>("inSecond");
        QTest::addColumn<int>("found"); // 0 none, 1 first, 2 second
        QTest::newRow("first only") << true << false << 1;
        QTest::newRow("second only") << false << true << 2;
        QTest::newRow("both: the first wins") << true << true << 1;
        QTest::newRow("none") << false << false << 0;
    }

    void locatesTheFileInOrder()
    {
        QFETCH(bool, inFirst);
        QFETCH(bool, inSecond);
        QFETCH(int, found);
        QTemporaryDir first, second;
        for (auto [dir, put] : {std::pair{&first, inFirst}, std::pair{&second, inSecond}})
            if (put) {
                QFile f(dir->filePath("Valdorane.qch"));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        const QString expected = found == 0   ? QString()
                                 : found == 1 ? QDir(first.path()).absoluteFilePath("Valdorane.qch")
                                              : QDir(second.path()).absoluteFilePath("Valdorane.qch");
        QCOMPARE(HelpSystem::locate({first.path(), second.path()}), expected);
    }

    void looksBesideTheProgramThenInTheDataFolder()
    {
        QCOMPARE(HelpSystem::directories(),
                 QStringList({QCoreApplication::applicationDirPath(), QStringLiteral(VALDORANE_DATA_DIR)}));
    }

    void theCurrentDirectoryIsNotSearched_data()
    {
        QTest::addColumn<bool>("byF1");
        QTest::addColumn<bool>("besideTheProgram"); // the help; a junk file in the current directory
        QTest::newRow("Aide, help beside the program") << false << true;
        QTest::newRow("F1, help beside the program") << true << true;
        QTest::newRow("Aide, help in the current directory only") << false << false;
        QTest::newRow("F1, help in the current directory only") << true << false;
    }

    // A launcher starts the program in the home folder: a stray or corrupt file named
    // as the help there is never read, by "Aide" as by F1.
    void theCurrentDirectoryIsNotSearched()
    {
        QFETCH(bool, byF1);
        QFETCH(bool, besideTheProgram);
        QTemporaryDir home;
        if (besideTheProgram) {
            QFile junk(home.filePath("Valdorane.qch"));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            junk.write("pas une aide compilée");
        } else {
            QVERIFY(QFile::copy(m_helpDir + "/Valdorane.qch", home.filePath("Valdorane.qch")));
        }
        QDir::setCurrent(home.path());
        std::optional<FileBesideTheProgram> beside;
        if (besideTheProgram)
            beside.emplace(m_helpDir + "/Valdorane.qch");

        if (byF1)
            HelpSystem::showContext(&m_owner, 0);
        else
            HelpSystem::showIndex(&m_owner);
        HelpViewer* viewer = HelpSystem::viewer();
        QVERIFY(viewer && viewer->isVisible());
        const QString expected =
            besideTheProgram ? FileBesideTheProgram::path() : (QFile::exists(m_installedHelp) ? m_installedHelp : "");
        QCOMPARE(viewer->helpFile(), expected);
        QCOMPARE(viewer->hasHelp(), !expected.isEmpty());
    }

    void aideOpensTheIndex()
    {
        FileBesideTheProgram help(m_helpDir + "/Valdorane.qch");
        const QStringList filesBefore = QDir(m_helpDir).entryList(QDir::Files);
        HelpSystem::showIndex(&m_owner);

        HelpViewer* viewer = HelpSystem::viewer();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->hasHelp());
        QCOMPARE(tabs(viewer)->currentWidget()->objectName(), QStringLiteral("HelpIndexPage"));
        QCOMPARE(viewer->currentPage().fileName(), QStringLiteral("index.html"));
        QVERIFY(browser(viewer)->toPlainText().contains(QStringLiteral("Aide de VALDORANE 2.0")));

        // The index lists the help's keywords and leads to their page.
        auto* index = viewer->findChild<QHelpIndexWidget*>("HelpIndex");
        QTRY_VERIFY(index->model() && index->model()->rowCount() > 10);
        viewer->findChild<QLineEdit*>("HelpIndexFilter")->setText(QStringLiteral("Transferrine"));
        QTRY_COMPARE(index->model()->rowCount(), 1);
        index->setCurrentIndex(index->model()->index(0, 0));
        index->activateCurrentItem();
        QCOMPARE(viewer->currentPage().fileName(), QStringLiteral("biologique.html"));
        QVERIFY(browser(viewer)->toPlainText().contains(QStringLiteral("NI de RAINEY")));

        // The collection lives elsewhere, in a temporary folder.
        QCOMPARE(QDir(m_helpDir).entryList(QDir::Files), filesBefore);
    }

    // The viewer's own size is larger than a small screen (800 x 600 in this suite's
    // test): it is fitted to what the screen has free, and centred in it.
    void fitsASmallScreen()
    {
        const QRect available = m_owner.screen()->availableGeometry();
        QVERIFY2(available.width() < 900 || available.height() < 640, "the screen is not a small one");
        HelpSystem::showIndex(&m_owner);
        HelpViewer* viewer = HelpSystem::viewer();
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        const QRect frame = viewer->frameGeometry();
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(frame.x())
                                .arg(frame.y())));
        QVERIFY((frame.center() - available.center()).manhattanLength() <= 2);
    }

    void searchFindsThePageAndOpensIt_data()
    {
        QTest::addColumn<bool>("indexBuilt");
        QTest::newRow("index built") << true;
        QTest::newRow("asked at once") << false;
    }

    // A word of one page only: the search, asked before its index is built or after,
    // finds that page, and a click on the result shows it.
    void searchFindsThePageAndOpensIt()
    {
        QFETCH(bool, indexBuilt);
        HelpViewer viewer(m_helpDir + "/Valdorane.qch");
        viewer.showIndex();
        QVERIFY(shownActive(&viewer));
        if (indexBuilt)
            QTRY_VERIFY(viewer.isSearchReady());
        clickTab(&viewer, QStringLiteral("Rechercher"));
        QCOMPARE(tabs(&viewer)->currentWidget()->objectName(), QStringLiteral("HelpSearchPage"));
        QCOMPARE(QApplication::focusWidget(), searchField(&viewer));
        QTest::keyClicks(searchField(&viewer), QStringLiteral("malabsorption"));
        QTest::keyClick(searchField(&viewer), Qt::Key_Return);
        auto* waiting = viewer.findChild<QLabel*>("HelpSearchWaiting");
        QCOMPARE(waiting->isVisible(), !viewer.isSearchReady());

        auto* results = viewer.findChild<QHelpSearchResultWidget*>("HelpSearchResults")->findChild<QTextBrowser*>();
        QTRY_VERIFY(linkTo(results, QStringLiteral("synthese.html")));
        QVERIFY(!waiting->isVisible());
        for (const char* other : {"index.html", "biologique.html", "utilisation.html"})
            QVERIFY2(!linkTo(results, QString::fromLatin1(other)), other);
        QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, *linkTo(results, QStringLiteral("synthese.html")));
        QCOMPARE(viewer.currentPage().fileName(), QStringLiteral("synthese.html"));
        QVERIFY(browser(&viewer)->toPlainText().contains(QStringLiteral("malabsorption")));
    }

    // A word in no page is told so in French.
    void searchWithoutResultIsToldInFrench()
    {
        HelpViewer viewer(m_helpDir + "/Valdorane.qch");
        viewer.showIndex();
        QVERIFY(shownActive(&viewer));
        QTRY_VERIFY(viewer.isSearchReady());
        clickTab(&viewer, QStringLiteral("Rechercher"));
        QTest::keyClicks(searchField(&viewer), QStringLiteral("zzyzxq"));
        QTest::keyClick(searchField(&viewer), Qt::Key_Return);
        auto* results = viewer.findChild<QHelpSearchResultWidget*>("HelpSearchResults")->findChild<QTextBrowser*>();
        QTRY_VERIFY(results->toPlainText().contains(QStringLiteral("Aucune page de l'aide ne contient ces mots.")));
        QVERIFY(!results->toPlainText().contains(QStringLiteral("Your search")));
    }

    void eachTabPutsTheCaretInItsField_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("field"); // empty: the search page's field
        QTest::newRow("Index") << QStringLiteral("Index") << QStringLiteral("HelpIndexFilter");
        QTest::newRow("Rechercher") << QStringLiteral("Rechercher") << QString();
    }

    // Opened by F1 on the contents, the window leaves the caret, after a click on a
    // tab, in that tab's field.
    void eachTabPutsTheCaretInItsField()
    {
        QFETCH(QString, tab);
        QFETCH(QString, field);
        FileBesideTheProgram help(m_helpDir + "/Valdorane.qch");
        HelpSystem::showContext(&m_owner, 0);
        HelpViewer* viewer = HelpSystem::viewer();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        clickTab(viewer, tab);
        QWidget* expected = field.isEmpty() ? searchField(viewer) : viewer->findChild<QLineEdit*>(field);
        QCOMPARE(QApplication::focusWidget(), expected);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("poids"));
        QCOMPARE(qobject_cast<QLineEdit*>(expected)->text(), QStringLiteral("poids"));
    }

    // "Aide" opens the window with the caret in the index's field.
    void aideLeavesTheCaretInTheIndex()
    {
        FileBesideTheProgram help(m_helpDir + "/Valdorane.qch");
        HelpSystem::showIndex(&m_owner);
        HelpViewer* viewer = HelpSystem::viewer();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QCOMPARE(QApplication::focusWidget(), viewer->findChild<QLineEdit*>("HelpIndexFilter"));
    }

    void escapeAndCtrlWClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("tab"); // where the keyboard is: that tab's field, or the page
        for (auto [name, key, modifiers] : {std::tuple{"Escape", int(Qt::Key_Escape), 0},
                                            std::tuple{"Ctrl+W", int(Qt::Key_W), int(Qt::ControlModifier)}})
            for (const char* tab : {"Index", "Rechercher", "page"})
                QTest::addRow("%s, %s", name, tab) << key << modifiers << QString::fromLatin1(tab);
    }

    void escapeAndCtrlWClose()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, tab);
        FileBesideTheProgram help(m_helpDir + "/Valdorane.qch");
        HelpSystem::showIndex(&m_owner);
        HelpViewer* viewer = HelpSystem::viewer();
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        if (tab == QLatin1String("page"))
            browser(viewer)->setFocus();
        else
            clickTab(viewer, tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && focused->window() == viewer);
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!HelpSystem::viewer() || !HelpSystem::viewer()->isVisible());
        // Open again on the next "Aide".
        HelpSystem::showIndex(&m_owner);
        QVERIFY(HelpSystem::viewer()->isVisible());
    }

    void temporaryFolder_data()
    {
        QTest::addColumn<bool>("byF1");
        QTest::addColumn<bool>("missing"); // else there, but not writable
        QTest::newRow("Aide, folder not writable") << false << false;
        QTest::newRow("F1, folder not writable") << true << false;
        QTest::newRow("Aide, missing folder") << false << true;
        QTest::newRow("F1, missing folder") << true << true;
    }

    // The help's collection goes to TMPDIR: one that cannot be written is named in
    // the viewer; one that does not exist gives way to the system's own.
    void temporaryFolder()
    {
        QFETCH(bool, byF1);
        QFETCH(bool, missing);
        FileBesideTheProgram help(m_helpDir + "/Valdorane.qch");
        QTemporaryDir base;
        QVERIFY(QFile::setPermissions(
            base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        const QString folder = base.filePath(missing ? "absent" : "lecture-seule");
        if (!missing) {
            QVERIFY(QDir(base.path()).mkdir("lecture-seule"));
            QVERIFY(
                QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        }
        const QStringList rootBefore = QDir("/").entryList(QDir::AllEntries | QDir::Hidden);
        {
            TemporaryFolderVariable variable(folder);
            std::optional<OrdinaryUserFiles> user;
            if (!missing)
                user.emplace();
            if (byF1)
                HelpSystem::showContext(&m_owner, 0);
            else
                HelpSystem::showIndex(&m_owner);
        }
        HelpViewer* viewer = HelpSystem::viewer();
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(!anyMessageBox());
        QCOMPARE(QDir("/").entryList(QDir::AllEntries | QDir::Hidden), rootBefore);
        // Other test programs open help in the system's folder at the same time, so
        // only this viewer's own collection is looked at there.
        const QString collection = viewer->collectionFolder();
        if (missing) {
            QVERIFY2(viewer->hasHelp(), qPrintable(browser(viewer)->toPlainText()));
            QCOMPARE(QFileInfo(collection).absolutePath(), QStringLiteral(P_tmpdir));
            QVERIFY(QFileInfo(collection).isDir());
        } else {
            QVERIFY(!viewer->hasHelp());
            QCOMPARE(browser(viewer)->toPlainText(), HelpViewer::unwritableFolderText(folder));
            QVERIFY(browser(viewer)->toPlainText().contains(folder));
            QVERIFY(collection.isEmpty());
            QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        }
        HelpSystem::closeAll();
        if (missing)
            QVERIFY(!QFileInfo::exists(collection));
    }

    // Qt Help reads the contents and the index in threads of its own, which start
    // from the engine's data: a window closed before they are done waits for them.
    void closedAtOnce()
    {
        for (int i = 0; i < 20; ++i) {
            HelpViewer viewer(m_helpDir + "/Valdorane.qch");
            QCoreApplication::processEvents(); // where Qt Help starts them
        }
    }

    void contextZeroOpensTheStartPage_data()
    {
        QTest::addColumn<int>("context");
        QTest::newRow("context 0") << 0;
        QTest::newRow("unknown context") << 57;
    }

    void contextZeroOpensTheStartPage()
    {
        QFETCH(int, context);
        HelpViewer viewer(m_helpDir + "/Valdorane.qch");
        QVERIFY(viewer.hasHelp());
        viewer.showIndex();
        viewer.showContext(context);
        QCOMPARE(tabs(&viewer)->currentWidget()->objectName(), QStringLiteral("HelpContents"));
        QCOMPARE(viewer.currentPage().fileName(), QStringLiteral("index.html"));
    }

    void contentsLeadToTheirPage()
    {
        HelpViewer viewer(m_helpDir + "/Valdorane.qch");
        viewer.showContext(0);
        auto* contents = viewer.findChild<QHelpContentWidget*>("HelpContents");
        QTRY_VERIFY(contents->model() && contents->model()->rowCount() == 1);
        const QModelIndex top = contents->model()->index(0, 0);
        QTRY_VERIFY(contents->model()->rowCount(top) >= 8);
        const QModelIndexList hits = contents->model()->match(
            contents->model()->index(0, 0, top), Qt::DisplayRole, QStringLiteral("L'impression"));
        QCOMPARE(hits.size(), 1);
        emit contents->activated(hits.first());
        QCOMPARE(viewer.currentPage().fileName(), QStringLiteral("impression.html"));
        QVERIFY(browser(&viewer)->toPlainText().contains(QStringLiteral("PDF")));
    }

    void keywordsAndContentsLeadToTheSynthesis_data()
    {
        QTest::addColumn<bool>("byContents");
        QTest::addColumn<QString>("entry");
        QTest::newRow("contents") << true << QStringLiteral("La page « Synthèse » : le diagnostic de dénutrition");
        QTest::newRow("page keyword") << false << QStringLiteral("Synthèse (page)");
        QTest::newRow("criteria keyword") << false << QStringLiteral("Critères étiologiques");
        QTest::newRow("sarcopenia keyword") << false << QStringLiteral("Sarcopénie");
    }

    void keywordsAndContentsLeadToTheSynthesis()
    {
        QFETCH(bool, byContents);
        QFETCH(QString, entry);
        HelpViewer viewer(m_helpDir + "/Valdorane.qch");
        if (byContents) {
            viewer.showContext(0);
            auto* contents = viewer.findChild<QHelpContentWidget*>("HelpContents");
            QTRY_VERIFY(contents->model() && contents->model()->rowCount() == 1);
            const QModelIndex top = contents->model()->index(0, 0);
            QTRY_VERIFY(contents->model()->rowCount(top) >= 8);
            const QModelIndexList hits =
                contents->model()->match(contents->model()->index(0, 0, top), Qt::DisplayRole, entry);
            QCOMPARE(hits.size(), 1);
            emit contents->activated(hits.first());
        } else {
            viewer.showIndex();
            auto* index = viewer.findChild<QHelpIndexWidget*>("HelpIndex");
            QTRY_VERIFY(index->model() && index->model()->rowCount() > 10);
            viewer.findChild<QLineEdit*>("HelpIndexFilter")->setText(entry);
            QTRY_COMPARE(index->model()->rowCount(), 1);
            index->setCurrentIndex(index->model()->index(0, 0));
            index->activateCurrentItem();
        }
        QCOMPARE(viewer.currentPage().fileName(), QStringLiteral("synthese.html"));
        const QString text = browser(&viewer)->toPlainText();
        for (const char* part : {"HAS 2019",
                                 "HAS 2021",
                                 "GLIM",
                                 "moins de 22 kg/m²",
                                 "17 kg/m² ou moins",
                                 "seul le médecin les coche",
                                 "dépistage"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    }

    // The fourth sheet and the dossier, from the index: where printing is told and on
    // the synthesis page.
    void printingTellsOfTheDossier_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("page");
        QTest::newRow("Dossier complet") << QStringLiteral("Dossier complet (PDF)")
                                         << QStringLiteral("impression.html");
        QTest::newRow("Imprimer") << QStringLiteral("Imprimer") << QStringLiteral("impression.html");
        QTest::newRow("Synthèse") << QStringLiteral("Synthèse (page)") << QStringLiteral("synthese.html");
    }
    void printingTellsOfTheDossier()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, page);
        HelpViewer viewer(m_helpDir + "/Valdorane.qch");
        viewer.showIndex();
        auto* index = viewer.findChild<QHelpIndexWidget*>("HelpIndex");
        QTRY_VERIFY(index->model() && index->model()->rowCount() > 10);
        viewer.findChild<QLineEdit*>("HelpIndexFilter")->setText(keyword);
        QTRY_COMPARE(index->model()->rowCount(), 1);
        index->setCurrentIndex(index->model()->index(0, 0));
        index->activateCurrentItem();
        QCOMPARE(viewer.currentPage().fileName(), page);
        const QString text = browser(&viewer)->toPlainText().simplified();
        for (const char* part : {"Dossier complet (PDF)…", "« Synthèse »", "quatre", "PDF"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    }

    void keywordsLeadToTheKeys_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::newRow("shortcuts") << QStringLiteral("Raccourcis clavier");
        QTest::newRow("F6") << QStringLiteral("F6");
        QTest::newRow("screen reader") << QStringLiteral("Lecteur d'écran");
    }

    // The "Prise en main" page lists every key of the main window.
    void keywordsLeadToTheKeys()
    {
        QFETCH(QString, keyword);
        HelpViewer viewer(m_helpDir + "/Valdorane.qch");
        viewer.showIndex();
        auto* index = viewer.findChild<QHelpIndexWidget*>("HelpIndex");
        QTRY_VERIFY(index->model() && index->model()->rowCount() > 10);
        viewer.findChild<QLineEdit*>("HelpIndexFilter")->setText(keyword);
        QTRY_VERIFY(index->model()->rowCount() >= 1);
        const QModelIndexList hits = index->model()->match(index->model()->index(0, 0), Qt::DisplayRole, keyword);
        QCOMPARE(hits.size(), 1);
        index->setCurrentIndex(hits.first());
        index->activateCurrentItem();
        QCOMPARE(viewer.currentPage().fileName(), QStringLiteral("utilisation.html"));
        const QString text = browser(&viewer)->toPlainText();
        for (const char* keys : {"Ctrl+N",
                                 "Ctrl+1",
                                 "Ctrl+2",
                                 "Ctrl+3",
                                 "Ctrl+4",
                                 "Ctrl+P",
                                 "Ctrl+D",
                                 "Ctrl+F",
                                 "F1",
                                 "Échap et Ctrl+W",
                                 "Ctrl+Q",
                                 "F6 et Maj+F6",
                                 "Espace"})
            QVERIFY2(text.contains(QString::fromUtf8(keys)), keys);
    }

    // The legal notices the licence asks an interactive program to show: from the
    // start page's list and from the index.
    void theLicenceIsShown_data()
    {
        QTest::addColumn<bool>("fromTheStartPage");
        QTest::newRow("start page") << true;
        QTest::newRow("index") << false;
    }
    void theLicenceIsShown()
    {
        QFETCH(bool, fromTheStartPage);
        HelpViewer viewer(m_helpDir + "/Valdorane.qch");
        viewer.showIndex();
        if (fromTheStartPage) {
            QTextBrowser* page = browser(&viewer);
            const QString html = page->toHtml();
            QVERIFY(html.contains(QStringLiteral("href=\"licence.html\"")));
            page->setSource(page->source().resolved(QUrl(QStringLiteral("licence.html"))));
        } else {
            auto* index = viewer.findChild<QHelpIndexWidget*>("HelpIndex");
            QTRY_VERIFY(index->model() && index->model()->rowCount() > 10);
            viewer.findChild<QLineEdit*>("HelpIndexFilter")->setText(QStringLiteral("Licence"));
            QTRY_COMPARE(index->model()->rowCount(), 1);
            index->setCurrentIndex(index->model()->index(0, 0));
            index->activateCurrentItem();
        }
        QCOMPARE(viewer.currentPage().fileName(), QStringLiteral("licence.html"));
        const QString text = browser(&viewer)->toPlainText().simplified();
        for (const char* part : {"version 2.0",
                                 "Copyright © 2026 Groupe VALDORANE",
                                 "GNU General Public License",
                                 "version 3",
                                 "SANS AUCUNE GARANTIE",
                                 "WITHOUT ANY WARRANTY",
                                 "https://www.gnu.org/licenses/gpl-3.0.html"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
    }

    // What assistive technology calls the viewer and its index and search fields.
    void theViewerIsNamed()
    {
        HelpViewer viewer(m_helpDir + "/Valdorane.qch");
        QCOMPARE(QAccessible::queryAccessibleInterface(&viewer)->text(QAccessible::Name),
                 QStringLiteral("Aide de VALDORANE 2.0"));
        QCOMPARE(QAccessible::queryAccessibleInterface(viewer.findChild<QLineEdit*>("HelpIndexFilter"))
                     ->text(QAccessible::Name),
                 QStringLiteral("Mot à rechercher :"));
        QCOMPARE(QAccessible::queryAccessibleInterface(searchField(&viewer))->text(QAccessible::Name),
                 QStringLiteral("Mots à rechercher dans les pages de l'aide"));
    }

    void missingHelpIsShownInTheViewer_data()
    {
        QTest::addColumn<bool>("byF1");
        QTest::newRow("Aide") << false;
        QTest::newRow("F1") << true;
    }

    void missingHelpIsShownInTheViewer()
    {
        QFETCH(bool, byF1);
        if (QFile::exists(m_installedHelp))
            QSKIP("the help is installed on this machine");
        if (byF1)
            HelpSystem::showContext(&m_owner, 0);
        else
            HelpSystem::showIndex(&m_owner);
        HelpViewer* viewer = HelpSystem::viewer();
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(!viewer->hasHelp());
        QCOMPARE(browser(viewer)->toPlainText(), HelpViewer::missingHelpText());
        QVERIFY(!anyMessageBox());
    }

    void unreadableHelpIsMissingHelp()
    {
        FileBesideTheProgram junk;
        HelpSystem::showIndex(&m_owner);
        QVERIFY(!HelpSystem::viewer()->hasHelp());
        QCOMPARE(browser(HelpSystem::viewer())->toPlainText(), HelpViewer::missingHelpText());
        QVERIFY(!anyMessageBox());
    }

    void closeAllClosesEveryHelpWindow()
    {
        FileBesideTheProgram help(m_helpDir + "/Valdorane.qch");
        HelpSystem::showIndex(&m_owner);
        HelpSystem::showContext(&m_owner, 0);
        QVERIFY(HelpSystem::viewer());
        HelpSystem::closeAll();
        QVERIFY(!HelpSystem::viewer());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<HelpViewer*>(w) && w->isVisible()));
        HelpSystem::closeAll(); // nothing left to close
    }
};

namespace {

constexpr char privateCopyVariable[] = "VALDORANE_HELP_TEST_COPY";

// The cases put a help file beside this program, where the program looks first.
// Beside the build's copy, two runs at once would write the same file, and an
// ordinary user could not reach it under a private home or checkout folder. So
// the test runs from a copy of its own in a fresh folder under the system's
// temporary folder, open to every user; the folder goes when the copy ends.
int runFromAPrivateCopy(char* argv[])
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    std::string folderName = std::string(P_tmpdir) + "/valdorane-aide-test-XXXXXX";
    if (error || !mkdtemp(folderName.data())) {
        std::perror("no private folder for the help test");
        return 1;
    }
    const fs::path folder = folderName;
    const fs::path copy = folder / self.filename();
    fs::permissions(folder,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    error);
    if (!error)
        fs::copy_file(self, copy, error);
    int status = 1;
    if (error) {
        std::fprintf(
            stderr, "the help test could not copy itself to %s: %s\n", folder.c_str(), error.message().c_str());
    } else if (const pid_t child = fork(); child == 0) {
        setenv(privateCopyVariable, "1", 1);
        execv(copy.c_str(), argv);
        std::perror("the help test's copy did not start");
        _exit(127);
    } else if (child > 0) {
        int childStatus = 0;
        while (waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
        }
        // A crash of the copy is told as the crash it was.
        status = WIFEXITED(childStatus) ? WEXITSTATUS(childStatus) : 128 + WTERMSIG(childStatus);
        if (WIFSIGNALED(childStatus)) {
            fs::remove_all(folder, error);
            std::signal(WTERMSIG(childStatus), SIG_DFL);
            std::raise(WTERMSIG(childStatus));
        }
    }
    fs::remove_all(folder, error);
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!std::getenv(privateCopyVariable))
        return runFromAPrivateCopy(argv);
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestHelpSystem test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestHelpSystem.moc"
