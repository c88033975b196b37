#include "HelpSystem.h"
#include "HelpViewer.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpIndexWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

// Where the build puts the compiled help.
#ifndef VALDORANE_HELP_DIR
#error "VALDORANE_HELP_DIR must name the folder of Valdorane.qch"
#endif

class TestHelpSystem : public QObject {
    Q_OBJECT

    const QString m_helpDir = QStringLiteral(VALDORANE_HELP_DIR);
    QString m_startDir;
    QWidget m_owner;

    static QTabWidget* tabs(HelpViewer* viewer) { return viewer->findChild<QTabWidget*>("HelpTabs"); }
    static QTextBrowser* browser(HelpViewer* viewer) { return viewer->findChild<QTextBrowser*>("HelpBrowser"); }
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

    void aideLooksInTheCurrentThenTheProgramDirectory()
    {
        QCOMPARE(HelpSystem::indexDirectories(),
                 QStringList({QDir::currentPath(), QCoreApplication::applicationDirPath()}));
        QCOMPARE(HelpSystem::contextDirectories(), QStringList{QCoreApplication::applicationDirPath()});
    }

    void aideOpensTheIndex()
    {
        QDir::setCurrent(m_helpDir);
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

    void f1LooksOnlyInTheProgramDirectory()
    {
        // The current directory holds the help, the program's does not.
        QDir::setCurrent(m_helpDir);
        HelpSystem::showContext(&m_owner, 0);
        HelpViewer* viewer = HelpSystem::viewer();
        QVERIFY(viewer && viewer->isVisible());
        QVERIFY(!viewer->hasHelp());

        // "Aide" finds it there and gets a viewer with the help.
        HelpSystem::showIndex(&m_owner);
        QVERIFY(HelpSystem::viewer()->hasHelp());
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
        QTemporaryDir empty;
        QDir::setCurrent(empty.path());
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
        QTemporaryDir dir;
        QFile junk(dir.filePath("Valdorane.qch"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("pas une aide compilée");
        junk.close();
        QDir::setCurrent(dir.path());
        HelpSystem::showIndex(&m_owner);
        QVERIFY(!HelpSystem::viewer()->hasHelp());
        QCOMPARE(browser(HelpSystem::viewer())->toPlainText(), HelpViewer::missingHelpText());
        QVERIFY(!anyMessageBox());
    }

    void closeAllClosesEveryHelpWindow()
    {
        QDir::setCurrent(m_helpDir);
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

QTEST_MAIN(TestHelpSystem)
#include "TestHelpSystem.moc"
