// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BoxAnswerer.h"
#include "NoHelp.h"
#include "app/Program.h"
#include "windows/main/MainWindowControls.h"
#include "windows/main/ProgramForm.h"

#include "assessment/InputFields.h"
#include "assessment/ScreeningScale.h"
#include "widgets/FlatRadioButton.h"
#include "widgets/SpinEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStackedWidget>
#include <QTest>

#include <memory>

// The program started as main starts it, and the lookups the window tests share.
// A test class derives from it beside QObject.
class ProgramUnderTest {
protected:
    std::unique_ptr<Program> m_program;
    Tprogramform* m_window = nullptr;

    // Started and shown, with the pages it builds after its first paint; the test
    // fails when the window never appears.
    void startProgram(Tprogramform::HelpCalls help = noHelp())
    {
        m_program = std::make_unique<Program>(*qApp, std::move(help));
        m_window = &m_program->programform();
        m_program->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_VERIFY(m_window->controls().hiddenPagesBuilt());
    }
    void stopProgram()
    {
        m_program.reset();
        m_window = nullptr;
    }

    // A missing control is a fault of the test or of the window, never a null to step over.
    template <typename T = QWidget> T* child(const QString& name) const
    {
        T* found = m_window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QString text(const QString& name) const { return child(name)->property("text").toString(); }
    QString page() const { return child<QStackedWidget>(QStringLiteral("Notebook1"))->currentWidget()->objectName(); }
    static QString focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    void clickIcon(const QString& name) { QTest::mouseClick(child(name), Qt::LeftButton); }
    // Keys as the platform delivers them to the window: to whatever has the focus.
    void press(const QKeySequence& keys) { QTest::keySequence(m_window->windowHandle(), keys); }

    // Offscreen, the platform does not give the activation back by itself after a modal box.
    void reactivate()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    // A value typed into a spin field as the physician types it: its page on screen,
    // the field clicked, the value typed (its first character opens the typed entry,
    // F2 opens it for an empty value), Enter.
    void typeValue(const QString& name, const QString& typed)
    {
        startTyping(name, typed);
        press(QKeySequence(Qt::Key_Return));
        QCOMPARE(QApplication::focusWidget(), child<SpinEdit>(name));
    }
    // The same, the entry left open: Enter not pressed yet.
    void startTyping(const QString& name, const QString& typed)
    {
        auto* spin = child<SpinEdit>(name);
        const QString page = spin->parentWidget()->objectName();
        if (this->page() != page)
            showPage(page);
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(8, spin->height() / 2));
        QCOMPARE(QApplication::focusWidget(), spin);
        if (typed.isEmpty())
            press(QKeySequence(Qt::Key_F2));
        else
            QTest::keyClicks(spin, typed.left(1));
        QCOMPARE(focused(), QStringLiteral("TypedEntryText"));
        QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
    }

    // The sex chosen in its list, by the keyboard.
    void chooseSex(const QString& sex)
    {
        auto* list = child<QComboBox>(QStringLiteral("COMBOSEX"));
        if (page() != QLatin1String("Clinique"))
            showPage(QStringLiteral("Clinique"));
        list->setFocus(Qt::TabFocusReason);
        list->showPopup();
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        view->setCurrentIndex(list->model()->index(list->findText(sex), 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(list->currentText(), sex);
        // Offscreen, the window is not given back its activation by the closed popup.
        reactivate();
    }

    // The values shown confirmed one by one, as a physician who finds them right: each
    // field's typed entry closed with Enter, the sex chosen again, each answer clicked.
    void confirmShownValues()
    {
        chooseSex(child<QComboBox>(QStringLiteral("COMBOSEX"))->currentText());
        auto confirm = [this](const valdorane::InputField& field) {
            const QString name = QString::fromLatin1(valdorane::objectName(field.input));
            typeValue(name, child<SpinEdit>(name)->text());
        };
        for (const valdorane::InputField& field : valdorane::InputFields::clinique())
            confirm(field);
        for (const valdorane::InputField& field : valdorane::InputFields::biologique())
            confirm(field);
        showPage(QStringLiteral("Echelle"));
        for (const valdorane::ScreeningAnswer& answer : valdorane::ScreeningScale::answers()) {
            auto* button = child<FlatRadioButton>(QStringLiteral("FlatRadioButton%1").arg(answer.button));
            if (button->isChecked())
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        }
    }

    // "Nouveau", letting the work not saved go when asked.
    void nextPatientDiscarding()
    {
        BoxAnswerer discard(BoxAnswerer::click(QStringLiteral("&Ne pas enregistrer")));
        m_window->Image5Click();
        reactivate();
    }

    // The page shown as its button in the command bar shows it.
    void showPage(const QString& name)
    {
        if (name == QLatin1String("Biologique"))
            m_window->Image4Click();
        else if (name == QLatin1String("Echelle"))
            m_window->Image20Click();
        else if (name == QLatin1String("Synthese"))
            m_window->Image21Click();
        else
            m_window->Image3Click();
        QCOMPARE(page(), name);
    }
};
