// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleEvents.h"
#include "BoxAnswerer.h"
#include "qtsupport/QtNumberFormat.h"
#include "widgets/FlatEdit.h"
#include "widgets/SpinButton.h"
#include "widgets/SpinEdit.h"
#include "widgets/TypedEntry.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

// The spin fields on their own, in a small window: steps, bounds, refused keys, the
// focus, the typed entry, the edit menu, the focus-out clamp, and what assistive
// technology meets.
class TestSpinEdit : public QObject {
    Q_OBJECT

private:
    static QString decimal(const QString& text)
    {
        return QString(text).replace(u'.', QString::fromStdString(QtNumberFormat::system().decimal));
    }

    SpinEdit* makeSpin(SpinEdit::Kind kind, double min, double max, double inc, const QString& text)
    {
        auto* spin = new SpinEdit(kind, min, max, inc, m_host.get());
        spin->setGeometry(10, 10, 110, 19);
        spin->setText(text);
        spin->show();
        return spin;
    }

    std::unique_ptr<QWidget> m_host;
    QLineEdit* m_other = nullptr;

private slots:
    void init()
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(300, 100);
        m_other = new QLineEdit(m_host.get());
        m_other->setGeometry(10, 50, 100, 19);
        m_host->show();
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    }

    void cleanup() { m_host.reset(); }

    void steps_data()
    {
        QTest::addColumn<bool>("isDecimal");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("increment");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("notifications");

        QTest::newRow("integer up at the upper bound") << false << 30.0 << 250.0 << 1.0 << "250" << true << "250" << 0;
        QTest::newRow("integer up below the bound") << false << 30.0 << 250.0 << 1.0 << "249" << true << "250" << 1;
        QTest::newRow("integer down at the lower bound") << false << 5.0 << 250.0 << 1.0 << "5" << false << "5" << 0;
        QTest::newRow("integer above the bound comes back")
            << false << 30.0 << 250.0 << 1.0 << "300" << true << "250" << 1;
        QTest::newRow("empty text counts as the minimum") << false << 30.0 << 250.0 << 1.0 << "" << true << "31" << 1;
        QTest::newRow("equal bounds mean no bounds") << false << 0.0 << 0.0 << 1.0 << "7" << true << "8" << 1;
        QTest::newRow("decimal without a tail of digits")
            << true << 0.2 << 50.0 << 0.01 << decimal("2.85") << true << decimal("2.86") << 1;
        QTest::newRow("decimal down from just above the bound")
            << true << 0.2 << 50.0 << 0.01 << decimal("0.21") << false << decimal("0.2") << 1;
        QTest::newRow("decimal down at the bound")
            << true << 0.2 << 50.0 << 0.01 << decimal("0.2") << false << decimal("0.2") << 0;
        QTest::newRow("decimal whole numbers stay whole")
            << true << 10.0 << 150000.0 << 10.0 << "2400" << true << "2410" << 1;
    }

    // One click on an arrow, released over it.
    void steps()
    {
        QFETCH(bool, isDecimal);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, increment);
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, expected);
        QFETCH(int, notifications);

        SpinEdit* spin =
            makeSpin(isDecimal ? SpinEdit::Kind::Decimal : SpinEdit::Kind::Integer, min, max, increment, start);
        QSignalSpy changes(spin, &QLineEdit::textChanged);
        QTest::mouseClick(up ? static_cast<QWidget*>(spin->upButton()) : spin->downButton(), Qt::LeftButton);
        QCOMPARE(spin->text(), expected);
        QCOMPARE(changes.count(), notifications);
    }

    void keySteps_data()
    {
        QTest::addColumn<bool>("isDecimal");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("increment");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("Up") << false << 30.0 << 250.0 << 1.0 << "170" << int(Qt::Key_Up) << "171";
        QTest::newRow("Down") << false << 30.0 << 250.0 << 1.0 << "170" << int(Qt::Key_Down) << "169";
        QTest::newRow("PageUp, ten increments")
            << true << 10.0 << 150000.0 << 10.0 << "2400" << int(Qt::Key_PageUp) << "2500";
        QTest::newRow("PageUp brought into the bounds")
            << true << 10.0 << 150000.0 << 10.0 << "149950" << int(Qt::Key_PageUp) << "150000";
        QTest::newRow("PageUp at the bound")
            << true << 10.0 << 150000.0 << 10.0 << "150000" << int(Qt::Key_PageUp) << "150000";
        QTest::newRow("PageDown, decimal")
            << true << 0.2 << 50.0 << 0.01 << decimal("2.85") << int(Qt::Key_PageDown) << decimal("2.75");
        QTest::newRow("PageDown brought into the bounds")
            << true << 0.2 << 50.0 << 0.01 << decimal("0.25") << int(Qt::Key_PageDown) << decimal("0.2");
        QTest::newRow("PageDown integer") << false << 5.0 << 250.0 << 1.0 << "53" << int(Qt::Key_PageDown) << "43";
    }

    // The keys step the focused field, a change notified once, none at a bound.
    void keySteps()
    {
        QFETCH(bool, isDecimal);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, increment);
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, expected);
        SpinEdit* spin =
            makeSpin(isDecimal ? SpinEdit::Kind::Decimal : SpinEdit::Kind::Integer, min, max, increment, start);
        spin->setFocus();
        QSignalSpy changes(spin, &QLineEdit::textChanged);
        QTest::keyClick(spin, Qt::Key(key));
        QCOMPARE(spin->text(), expected);
        QCOMPARE(changes.count(), expected == start ? 0 : 1);
        QCOMPARE(spin->property("value").toDouble(), QString(expected).replace(u',', u'.').toDouble());
    }

    void holdingAnArrowRepeats()
    {
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Integer, 5, 250, 1, "53");
        SpinButton* down = spin->downButton();
        auto& timer = const_cast<QTimer&>(down->repeatTimer());
        QSignalSpy changes(spin, &QLineEdit::textChanged);

        QTest::mousePress(down, Qt::LeftButton);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), SpinButton::firstRepeatMs);
        QCOMPARE(spin->text(), QStringLiteral("53")); // the press itself does not step

        // The real timer gives the first repeat, then the pace becomes 100 ms.
        QTRY_COMPARE(spin->text(), QStringLiteral("52"));
        QCOMPARE(timer.interval(), SpinButton::repeatMs);

        // Pointer moved off the button: the timer runs on but does not step.
        QTest::mouseMove(down, QPoint(-20, -20));
        QMetaObject::invokeMethod(&timer, "timeout");
        QCOMPARE(spin->text(), QStringLiteral("52"));
        QTest::mouseMove(down, QPoint(3, 3));
        QMetaObject::invokeMethod(&timer, "timeout");
        QCOMPARE(spin->text(), QStringLiteral("51"));

        // The release over the button adds its own step and ends the repeat.
        QTest::mouseRelease(down, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(spin->text(), QStringLiteral("50"));
        QVERIFY(!timer.isActive());
        QCOMPARE(changes.count(), 3);
    }

    void releaseOffTheButtonDoesNotStep()
    {
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Integer, 5, 250, 1, "53");
        QTest::mousePress(spin->upButton(), Qt::LeftButton);
        QTest::mouseMove(spin->upButton(), QPoint(-30, 5));
        QTest::mouseRelease(spin->upButton(), Qt::LeftButton, {}, QPoint(-30, 5));
        QCOMPARE(spin->text(), QStringLiteral("53"));
    }

    void lettersAreRefused()
    {
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Integer, 30, 250, 1, "170");
        spin->setFocus();
        spin->setCursorPosition(3);
        QSignalSpy changes(spin, &QLineEdit::textChanged);
        QTest::keyClicks(spin, QStringLiteral("ax+"));
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(spin->text(), QStringLiteral("170"));
        QCOMPARE(changes.count(), 0);
        QVERIFY(!spin->typedEntry());
    }

    void typingANumberOpensTheEntry_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("opened"); // the entry's text, or none

        QTest::newRow("a digit") << int(Qt::Key_6) << int(Qt::NoModifier) << "6";
        QTest::newRow("a digit with Shift, as on a French keyboard") << int(Qt::Key_6) << int(Qt::ShiftModifier) << "6";
        QTest::newRow("a keypad digit") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7";
        QTest::newRow("a comma") << int(Qt::Key_Comma) << int(Qt::NoModifier) << ",";
        QTest::newRow("a point") << int(Qt::Key_Period) << int(Qt::KeypadModifier) << ".";
        QTest::newRow("a minus sign") << int(Qt::Key_Minus) << int(Qt::NoModifier) << "-";
        QTest::newRow("Ctrl and a digit") << int(Qt::Key_5) << int(Qt::ControlModifier) << QString();
        QTest::newRow("Alt and a digit") << int(Qt::Key_5) << int(Qt::AltModifier) << QString();
    }

    // What a number starts with opens the entry over the focused field, holding it, the
    // caret after it: the next keys go on with the value.
    void typingANumberOpensTheEntry()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, opened);
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Integer, 30, 250, 1, "170");
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(12, 9));
        QTest::keyClick(spin, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(spin->text(), QStringLiteral("170"));
        if (opened.isEmpty()) {
            QVERIFY(!spin->typedEntry());
            return;
        }
        QVERIFY(spin->typedEntry());
        FlatEdit* editor = spin->typedEntry()->editor();
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->text(), opened);
        QVERIFY(!editor->hasSelectedText());
        QCOMPARE(editor->cursorPosition(), 1);
    }

    void pasteAndCutAreIgnored()
    {
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Integer, 30, 250, 1, "170");
        QApplication::clipboard()->setText(QStringLiteral("99"));
        spin->setFocus();
        spin->selectAll();
        QTest::keySequence(spin, QKeySequence::Paste);
        QTest::keySequence(spin, QKeySequence::Cut);
        QTest::keyClick(spin, Qt::Key_Insert, Qt::ShiftModifier);
        QTest::keyClick(spin, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(spin->text(), QStringLiteral("170"));

        std::unique_ptr<QMenu> menu(spin->createEditMenu());
        for (const char* name : {"edit-cut", "edit-paste"}) {
            auto* action = menu->findChild<QAction*>(name);
            QVERIFY2(action, name);
            action->trigger();
        }
        QCOMPARE(spin->text(), QStringLiteral("170"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("99"));
    }

    void deleteAndUndoNotify()
    {
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Integer, 30, 250, 1, "170");
        QSignalSpy changes(spin, &QLineEdit::textChanged);
        spin->setFocus();
        spin->setCursorPosition(0);
        QTest::keyClick(spin, Qt::Key_Delete);
        QCOMPARE(spin->text(), QStringLiteral("70"));

        spin->selectAll();
        std::unique_ptr<QMenu> menu(spin->createEditMenu());
        // Every entry of the standard menu carries our name, whatever the language.
        QStringList names;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                names << action->objectName();
        QCOMPARE(
            names,
            QStringList(
                {"edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste", "edit-delete", "edit-select-all"}));
        menu->findChild<QAction*>("edit-delete")->trigger();
        QCOMPARE(spin->text(), QString());
        QCOMPARE(spin->property("value").toDouble(), 30.0); // no conversion: the minimum
        menu.reset(spin->createEditMenu());
        menu->findChild<QAction*>("edit-undo")->trigger();
        QCOMPARE(spin->text(), QStringLiteral("70"));
        QCOMPARE(changes.count(), 3);
    }

    void contextMenuGivesFocusAndSelectsAll()
    {
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Integer, 30, 250, 1, "170");
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 8), spin->mapToGlobal(QPoint(10, 8)));
        QApplication::sendEvent(spin, &event);
        QVERIFY(event.isAccepted());
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QVERIFY(spin->hasFocus());
        QCOMPARE(spin->selectedText(), QStringLiteral("170"));
        QApplication::activePopupWidget()->close();
    }

    void aLeftClickFocuses_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("afterClick");
        QTest::newRow("on the text") << "text"
                                     << "53";
        QTest::newRow("on the up arrow") << "up"
                                         << "54";
        QTest::newRow("on the down arrow") << "down"
                                           << "52";
    }

    // After the height had the focus, a click on the weight gives the weight the
    // focus: Up then steps the weight, not the height.
    void aLeftClickFocuses()
    {
        QFETCH(QString, where);
        QFETCH(QString, afterClick);
        SpinEdit* height = makeSpin(SpinEdit::Kind::Integer, 30, 250, 1, "167");
        SpinEdit* weight = makeSpin(SpinEdit::Kind::Integer, 5, 250, 1, "53");
        weight->move(10, 30);
        height->setFocus(Qt::OtherFocusReason);
        weight->setCursorPosition(1);

        QWidget* target = where == "up"     ? static_cast<QWidget*>(weight->upButton())
                          : where == "down" ? static_cast<QWidget*>(weight->downButton())
                                            : weight;
        QTest::mouseClick(target, Qt::LeftButton, {}, where == "text" ? QPoint(12, 9) : QPoint(4, 4));
        QVERIFY(weight->hasFocus());
        QCOMPARE(weight->text(), afterClick);
        // No caret placed where the click was (a step puts it at the end, as ever),
        // nothing selected, still no Tab stop.
        QCOMPARE(weight->cursorPosition(), where == "text" ? 1 : 2);
        QVERIFY(!weight->hasSelectedText());
        QCOMPARE(weight->focusPolicy(), Qt::NoFocus);

        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(weight->text(), QString::number(afterClick.toInt() + 3));
        QCOMPARE(height->text(), QStringLiteral("167"));
    }

    void otherButtonsDoNotFocus()
    {
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Integer, 30, 250, 1, "170");
        m_other->setFocus();
        QTest::mouseClick(spin, Qt::MiddleButton, {}, QPoint(12, 9));
        QTest::mouseClick(spin->upButton(), Qt::RightButton, {}, QPoint(4, 4));
        QVERIFY(m_other->hasFocus());
        QCOMPARE(spin->text(), QStringLiteral("170"));
    }

    void typedEntry_data()
    {
        QTest::addColumn<QString>("opening"); // "F2", "double click", or "typing" its first character
        QTest::addColumn<bool>("isDecimal");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("finish");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("box"); // the text of the box told, if any

        const int enter = Qt::Key_Return;
        const QString albumin = QStringLiteral("La valeur doit être comprise entre 1 et 200 g/l.");
        const QString transferrin =
            QStringLiteral("La valeur doit être comprise entre %1 et 50 g/l.").arg(decimal("0.2"));
        QTest::newRow("F2, Enter") << "F2" << false << "37"
                                   << "30" << enter << "30" << QString();
        QTest::newRow("double click, Enter") << "double click" << false << "37"
                                             << "30" << enter << "30" << QString();
        QTest::newRow("keypad Enter") << "F2" << false << "37"
                                      << "30" << int(Qt::Key_Enter) << "30" << QString();
        QTest::newRow("Escape") << "F2" << false << "37"
                                << "30" << int(Qt::Key_Escape) << "37" << QString();
        QTest::newRow("double click, Escape") << "double click" << false << "37"
                                              << "30" << int(Qt::Key_Escape) << "37" << QString();
        QTest::newRow("the same value") << "F2" << false << "37"
                                        << "37" << enter << "37" << QString();
        QTest::newRow("above the bounds") << "F2" << false << "37"
                                          << "250" << enter << "37" << albumin;
        QTest::newRow("below the bounds") << "double click" << false << "37"
                                          << "0" << enter << "37" << albumin;
        QTest::newRow("text emptied") << "F2" << false << "37"
                                      << "\b" << enter << "37" << albumin;
        const QString wholeAlbumin = QStringLiteral("La valeur doit être un nombre entier compris entre 1 et 200 g/l.");
        QTest::newRow("integer: letters refused") << "F2" << false << "37"
                                                  << "3a5" << enter << "35" << QString();
        QTest::newRow("typing, Enter") << "typing" << false << "37"
                                       << "30" << enter << "30" << QString();
        QTest::newRow("typing, Escape") << "typing" << false << "37"
                                        << "30" << int(Qt::Key_Escape) << "37" << QString();
        QTest::newRow("typing the same value") << "typing" << false << "37"
                                               << "37" << enter << "37" << QString();
        QTest::newRow("a minus sign, below the bounds") << "typing" << false << "37"
                                                        << "-5" << enter << "37" << albumin;
        QTest::newRow("a minus sign alone") << "typing" << false << "37"
                                            << "-" << enter << "37" << albumin;
        QTest::newRow("integer: a decimal comma told, never dropped") << "F2" << false << "37"
                                                                      << "0,28" << enter << "37" << wholeAlbumin;
        QTest::newRow("integer: a decimal point told, never dropped") << "typing" << false << "37"
                                                                      << "6.5" << enter << "37" << wholeAlbumin;
        QTest::newRow("integer: one separator only") << "typing" << false << "37"
                                                     << "6,5,0" << enter << "37" << wholeAlbumin;
        QTest::newRow("decimal: typing a comma first")
            << "typing" << true << decimal("2.85") << ",5" << enter << decimal("0.5") << QString();
        QTest::newRow("decimal comma") << "F2" << true << decimal("2.85") << "1,8" << enter << decimal("1.8")
                                       << QString();
        QTest::newRow("decimal point") << "double click" << true << decimal("2.85") << "1.8" << enter << decimal("1.8")
                                       << QString();
        QTest::newRow("decimal: one separator only")
            << "F2" << true << decimal("2.85") << "1,8,5" << enter << decimal("1.85") << QString();
        QTest::newRow("decimal below the bounds")
            << "F2" << true << decimal("2.85") << "0,1" << enter << decimal("2.85") << transferrin;
        QTest::newRow("a separator alone")
            << "F2" << true << decimal("2.85") << "," << enter << decimal("2.85") << transferrin;
    }

    // Typed over the field: the value taken as one change, or told and nothing changed.
    void typedEntry()
    {
        QFETCH(QString, opening);
        QFETCH(bool, isDecimal);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(int, finish);
        QFETCH(QString, expected);
        QFETCH(QString, box);
        SpinEdit* spin = isDecimal ? makeSpin(SpinEdit::Kind::Decimal, 0.2, 50, 0.01, start)
                                   : makeSpin(SpinEdit::Kind::Integer, 1, 200, 1, start);
        spin->setCaption(isDecimal ? QStringLiteral("Transferrine plasmatique") : QStringLiteral("Albumine sérique"),
                         QStringLiteral("g/l"));
        spin->move(10, 30); // room above for the caption
        m_other->setFocus();
        if (opening == "double click") {
            QTest::mouseDClick(spin, Qt::LeftButton, {}, QPoint(12, 9));
        } else {
            QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(12, 9));
            if (opening == "F2")
                QTest::keyClick(spin, Qt::Key_F2);
            else
                QTest::keyClicks(spin, typed.left(1));
        }

        TypedEntry* entry = spin->typedEntry();
        QVERIFY(entry);
        QVERIFY(entry->editor()->hasFocus());
        QCOMPARE(entry->editor()->selectedText(), opening == "typing" ? QString() : start);
        // Its text box right over the field, with the field's caption and unit.
        QCOMPARE(entry->editor()->mapTo(m_host.get(), QPoint(0, 0)), spin->pos());
        QStringList shown;
        for (QLabel* label : entry->findChildren<QLabel*>())
            shown << label->text();
        QVERIFY2(shown.contains(spin->caption()) && shown.contains(QStringLiteral("g/l")), qPrintable(shown.join('|')));

        QSignalSpy changes(spin, &QLineEdit::textChanged);
        QSignalSpy confirmations(spin, &SpinEdit::confirmed);
        QTest::keyClicks(entry->editor(), opening == "typing" ? typed.mid(1) : typed);
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        QTest::keyClick(entry->editor(), Qt::Key(finish));

        QCOMPARE(spin->text(), expected);
        QCOMPARE(changes.count(), expected == start ? 0 : 1);
        // Enter confirms a value taken, the same one included.
        QCOMPARE(confirmations.count(), int(finish != Qt::Key_Escape && box.isEmpty()));
        QStringList told;
        for (const BoxAnswerer::Seen& seen : answerer.seen)
            told << seen.text;
        QCOMPARE(told, box.isEmpty() ? QStringList() : QStringList{box});
        // A refused value leaves the entry open to be typed again; otherwise the
        // focus is back in the field.
        QCOMPARE(spin->typedEntry() != nullptr, !box.isEmpty());
        if (box.isEmpty())
            QVERIFY(spin->hasFocus());
    }

    // Leaving the entry for another control applies it, as leaving a spreadsheet's
    // cell does; a value refused keeps it open, the focus back in it.
    void theEntryAppliesWhenTheFocusGoesElsewhere()
    {
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Integer, 1, 200, 1, "37");
        QSignalSpy confirmations(spin, &SpinEdit::confirmed);
        spin->openTypedEntry();
        QVERIFY(spin->typedEntry());
        QTest::keyClicks(spin->typedEntry()->editor(), QStringLiteral("30"));
        m_other->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(!spin->typedEntry());
        QCOMPARE(spin->text(), QStringLiteral("30"));
        QCOMPARE(confirmations.count(), 1);
        QVERIFY(m_other->hasFocus());

        spin->openTypedEntry();
        QTest::keyClicks(spin->typedEntry()->editor(), QStringLiteral("300"));
        {
            BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
            m_other->setFocus(Qt::MouseFocusReason);
            QTRY_COMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen.first().text, TypedEntry::boundsMessage(*spin));
        }
        QVERIFY(spin->typedEntry());
        // The window's focus, given back to it as the box goes.
        QCOMPARE(m_host->focusWidget(), spin->typedEntry()->editor());
        QCOMPARE(spin->text(), QStringLiteral("30"));
        QTest::keyClick(spin->typedEntry()->editor(), Qt::Key_Escape);
        QVERIFY(!spin->typedEntry());
        QCOMPARE(spin->text(), QStringLiteral("30"));

        // And with its field: the page it is on went away.
        spin->openTypedEntry();
        QVERIFY(spin->typedEntry());
        spin->hide();
        QVERIFY(!spin->typedEntry());
    }

    // A spin box, named by its caption and described by its unit, with its value,
    // bounds and step; each change of value told with the new value.
    void assistiveTechnologyMeetsASpinBox()
    {
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Decimal, 0.2, 50, 0.01, decimal("2.85"));
        spin->setCaption(QStringLiteral("Transferrine plasmatique"), QStringLiteral("g/l"));
        AccessibleEvents events;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(spin);
        QCOMPARE(iface->role(), QAccessible::SpinBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Transferrine plasmatique"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("g/l"));
        QCOMPARE(iface->text(QAccessible::Value), decimal("2.85"));
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), decimal("2.85"));
        QVERIFY(!iface->editableTextInterface()); // nothing to type into
        QVERIFY(!iface->state().editable);
        QAccessibleValueInterface* value = iface->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toDouble(), 2.85);
        QCOMPARE(value->minimumValue().toDouble(), 0.2);
        QCOMPARE(value->maximumValue().toDouble(), 50.0);
        QCOMPARE(value->minimumStepSize().toDouble(), 0.01);

        QVERIFY(!iface->state().focused);
        QVERIFY(iface->state().focusable);
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(12, 9));
        QVERIFY(iface->state().focused);

        QSignalSpy changes(spin, &QLineEdit::textChanged);
        QTest::keyClick(spin, Qt::Key_Up);
        iface->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
        value->setCurrentValue(1.8);
        value->setCurrentValue(60.0); // outside the bounds: nothing
        spin->setText(decimal("0.2"));
        QTest::keyClick(spin, Qt::Key_Down); // at the bound: nothing
        QCOMPARE(changes.count(), 4);
        QList<double> told;
        for (const AccessibleEvents::Event& event : events.of(spin, QAccessible::ValueChanged))
            told << event.value.toDouble();
        QCOMPARE(told, (QList<double>{2.86, 2.85, 1.8, 0.2}));
        QCOMPARE(iface->text(QAccessible::Value), decimal("0.2"));
    }

    void leavingBringsTheTextIntoBounds_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("expected");
        QTest::newRow("below the minimum") << "0"
                                           << "30";
        QTest::newRow("within the bounds") << "70"
                                           << "70";
        QTest::newRow("not a number stays") << ""
                                            << "";
    }

    void leavingBringsTheTextIntoBounds()
    {
        QFETCH(QString, left);
        QFETCH(QString, expected);
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Integer, 30, 250, 1, left);
        spin->setFocus();
        QSignalSpy changes(spin, &QLineEdit::textChanged);
        m_other->setFocus(Qt::TabFocusReason);
        QCOMPARE(spin->text(), expected);
        QCOMPARE(changes.count(), left == expected ? 0 : 1);
    }

    void aMenuOrAnotherWindowDoesNotClamp()
    {
        SpinEdit* spin = makeSpin(SpinEdit::Kind::Integer, 30, 250, 1, "0");
        spin->setFocus();
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(spin, &popup);
        QFocusEvent window(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(spin, &window);
        QCOMPARE(spin->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestSpinEdit)
#include "TestSpinEdit.moc"
