// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTestSupport.h"

#include "ProgramUnderTest.h"
#include "printing/PrintOutcome.h"
#include "widgets/ChartView.h"
#include "widgets/FlatRadioButton.h"
#include "windows/main/PrintCommand.h"

#include <QStackedWidget>
#include <QTemporaryDir>

using printtest::DialogScript;

namespace {

// Counts the mouse presses anything receives, so that the walk shows it needs none.
class MousePresses : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            ++count;
        return false;
    }
};

DialogScript::Step key(Qt::Key key)
{
    return [key](QWidget* dialog) { QTest::keyClick(dialog, key); };
}

// In the save dialog's name field: the whole name typed over the offered one, then Enter.
DialogScript::Step typeFileName(const QString& path)
{
    return [path](QWidget* dialog) {
        QWidget* name = dialog->focusWidget();
        QVERIFY2(qobject_cast<QLineEdit*>(name), "the name field has the focus");
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

} // namespace

// One consultation from start to end with the keyboard alone.
class TestKeyboardWalk : public QObject, ProgramUnderTest {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void heightBiologieAnswerPrintQuit()
    {
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("consultation.pdf"));
        MousePresses mouse;
        qApp->installEventFilter(&mouse);
        startProgram();
        reactivate();
        QCOMPARE(focused(), QStringLiteral("Chart1"));

        // The height, the first spin field of "Clinique", one step up.
        press(QKeySequence(Qt::Key_F6));
        QCOMPARE(focused(), QStringLiteral("EDITTAILLE"));
        press(QKeySequence(Qt::Key_Up));
        QCOMPARE(child<QLineEdit>("EDITTAILLE")->text(), QStringLiteral("171"));
        QCOMPARE(m_window->state().Taille, 171);

        // "Biologie", calculated with that height.
        press(QKeySequence(QStringLiteral("Ctrl+2")));
        QCOMPARE(page(), QStringLiteral("Biologique"));
        QCOMPARE(focused(), QStringLiteral("Chart2"));
        QCOMPARE(m_window->state().Albumine, 37);
        QVERIFY(!child<ChartView>("Chart2")->bars().isEmpty());

        // On "Echelle", back to the last question, its answer "non", then up to "oui".
        press(QKeySequence(QStringLiteral("Ctrl+3")));
        QCOMPARE(page(), QStringLiteral("Echelle"));
        QCOMPARE(m_window->state().ScoreMNA, 11);
        press(QKeySequence(Qt::SHIFT | Qt::Key_Tab));
        QCOMPARE(focused(), QStringLiteral("FlatRadioButton19"));
        press(QKeySequence(Qt::Key_Up));
        QCOMPARE(focused(), QStringLiteral("FlatRadioButton18"));
        QVERIFY(child<FlatRadioButton>("FlatRadioButton18")->isChecked());
        QCOMPARE(m_window->state().ScoreMNA, 9);
        QCOMPARE(child<ChartView>("Chart3")->title(), QStringLiteral("Dénutrition possible"));

        // Printed: no print service, so the sheet is offered as a PDF, saved under a typed name.
        {
            DialogScript script({key(Qt::Key_Return), key(Qt::Key_Return), typeFileName(pdf)});
            press(QKeySequence(QStringLiteral("Ctrl+P")));
            // The print service's answer comes later, and the offer with it.
            QTRY_VERIFY_WITH_TIMEOUT(!m_window->printCommand().isRunning(), 20000);
            QCOMPARE(script.unanswered(), 0);
            QCOMPARE(script.seen,
                     (QStringList{
                         PrintCommand::question(), PrintCommand::pdfOffer(PrintOutcome::noAnswer()), "PdfSaveDialog"}));
        }
        QVERIFY(QFile::exists(pdf));
        const QString text = printtest::pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Nombre total de points 9")), qPrintable(text));
        reactivate();
        QCOMPARE(focused(), QStringLiteral("FlatRadioButton18"));

        // And the end: what was typed is not saved, so the question is whether to save
        // it; "N", "Ne pas enregistrer", quits.
        DialogScript quit({key(Qt::Key_N)});
        QTimer::singleShot(0, this, [this] { press(QKeySequence(QStringLiteral("Ctrl+Q"))); });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(quit.seen, QStringList{QStringLiteral("La consultation de NUTRITIONNEL Jean n'est pas enregistrée.")});

        qApp->removeEventFilter(&mouse);
        QCOMPARE(mouse.count, 0);
        m_program.reset();
    }
};

int main(int argc, char* argv[])
{
    // No printer at all, whatever this machine has: its scheduler is out of reach.
    printtest::noScheduler();
    QApplication app(argc, argv);
    TestKeyboardWalk test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestKeyboardWalk.moc"
