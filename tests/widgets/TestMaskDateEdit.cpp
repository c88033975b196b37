#include "BoxAnswerer.h"
#include "MaskDateEdit.h"

#include <QDate>
#include <QTest>

// The masked date field: its texts, Escape, and the check on leaving or Enter.
class TestMaskDateEdit : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_host;
    MaskDateEdit* m_date = nullptr;
    QLineEdit* m_other = nullptr;

    // The offscreen platform does not give the activation back after a box.
    void reactivate()
    {
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    }

    void typeAfterClearing(const QString& digits)
    {
        m_date->setFocus(Qt::TabFocusReason);
        m_date->setCursorPosition(0);
        QTest::keyClick(m_date, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(m_date, Qt::Key_Delete);
        QTest::keyClicks(m_date, digits);
    }

private slots:
    void init()
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(300, 100);
        m_date = new MaskDateEdit(m_host.get());
        m_date->setGeometry(10, 10, 105, 19);
        m_date->setText(QStringLiteral("07/10/1941"));
        m_other = new QLineEdit(m_host.get());
        m_other->setGeometry(10, 50, 100, 19);
        m_host->show();
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    }

    void cleanup() { m_host.reset(); }

    void texts()
    {
        QCOMPARE(MaskDateEdit::dateText(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
        QCOMPARE(m_date->property("text").toString(), QStringLiteral("07/10/1941"));
        m_date->setText(QString());
        QCOMPARE(m_date->displayText(), QStringLiteral("__/__/____"));
        QCOMPARE(m_date->property("text").toString(), QStringLiteral("  /  /    "));
    }

    void escapeGivesBackTheTextOnEntry()
    {
        typeAfterClearing(QStringLiteral("0102"));
        QCOMPARE(m_date->displayText(), QStringLiteral("01/02/____"));
        QTest::keyClick(m_date, Qt::Key_Escape);
        QCOMPARE(m_date->displayText(), QStringLiteral("07/10/1941"));
    }

    void leavingWithAnIncompleteYear()
    {
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        typeAfterClearing(QStringLiteral("010219"));
        m_other->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text,
                 QStringLiteral("Valeur d'entrée incorrecte. Utiliser Echap pour abandonner les modifications."));
        QCOMPARE(answerer.seen[0].title, QStringLiteral("VALDORANE 2.0"));
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
        reactivate();
        QVERIFY(m_date->hasFocus());
        QCOMPARE(m_date->cursorPosition(), 8); // the first missing year digit
        QCOMPARE(m_date->displayText(), QStringLiteral("01/02/19__"));

        // Escape then gives up the change, and the field can be left.
        QTest::keyClick(m_date, Qt::Key_Escape);
        m_other->setFocus(Qt::TabFocusReason);
        QTest::qWait(50);
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(m_other->hasFocus());
        QCOMPARE(m_date->displayText(), QStringLiteral("07/10/1941"));
    }

    void enterChecksWithoutLeaving()
    {
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        typeAfterClearing(QStringLiteral("0102"));
        QTest::keyClick(m_date, Qt::Key_Return);
        QCOMPARE(answerer.seen.size(), 1);
        reactivate();
        QVERIFY(m_date->hasFocus());
        QCOMPARE(m_date->cursorPosition(), 6);

        typeAfterClearing(QStringLiteral("01022024"));
        QTest::keyClick(m_date, Qt::Key_Return);
        QCOMPARE(answerer.seen.size(), 1);
    }

    void anUnchangedFieldIsNotChecked()
    {
        // Emptied by the program, not by the user: leaving it says nothing.
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        m_date->setText(QString());
        m_date->setFocus(Qt::TabFocusReason);
        m_other->setFocus(Qt::TabFocusReason);
        QTest::qWait(50);
        QVERIFY(answerer.seen.isEmpty());
        QVERIFY(m_other->hasFocus());
    }
};

QTEST_MAIN(TestMaskDateEdit)
#include "TestMaskDateEdit.moc"
