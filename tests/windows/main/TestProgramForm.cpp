// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxAnswerer.h"
#include "ProgramUnderTest.h"
#include "assessment/ScreeningScale.h"
#include "widgets/ChartView.h"
#include "widgets/FlatEdit.h"
#include "widgets/FlatRadioButton.h"
#include "widgets/LinkLabel.h"
#include "widgets/MaskDateEdit.h"
#include "widgets/ResultField.h"
#include "widgets/SpinButton.h"
#include "widgets/SpinEdit.h"
#include "widgets/TypedEntry.h"
#include "windows/secondary/FormuleForm.h"
#include "windows/secondary/ProposForm.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QStackedWidget>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace {

// Counts the F1 presses that reach a control.
class KeyCounter : public QObject {
public:
    int f1 = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
            ++f1;
        return false;
    }
};

} // namespace

// The main window as the user meets it: start state, inputs that step and
// recalculate, the commands, the quit question, the right-click hook and F1.
class TestProgramForm : public QObject, ProgramUnderTest {
    Q_OBJECT

private:
    int m_indexCalls = 0;
    QList<int> m_contexts;

    SpinEdit* spin(const QString& name) const { return child<SpinEdit>(name); }
    ChartView* chart(const QString& name) const { return child<ChartView>(name); }
    const valdorane::AssessmentState& state() const { return m_window->state(); }

    // Every text the window shows in its fields, by control.
    QMap<QString, QString> fieldTexts() const
    {
        QMap<QString, QString> texts;
        for (QLineEdit* field : m_window->findChildren<QLineEdit*>())
            texts[field->objectName()] = field->property("text").toString();
        texts[QStringLiteral("COMBOSEX")] = child<QComboBox>("COMBOSEX")->currentText();
        return texts;
    }

    // The caption on the right of a field, in the same row.
    QString unitOf(const QString& name) const
    {
        QWidget* field = child(name);
        for (QLabel* label : field->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (label->y() == field->y() && label->x() > field->x())
                return label->text();
        return QString();
    }

    // One notch of the wheel over a control, down, delivered through the window as
    // the platform delivers it.
    void wheelNotch(QWidget* target)
    {
        const QPointF at = target->mapTo(m_window, QPointF(target->rect().center()));
        QWheelEvent event(at,
                          m_window->mapToGlobal(at),
                          QPoint(),
                          QPoint(0, -120),
                          Qt::NoButton,
                          Qt::NoModifier,
                          Qt::NoScrollPhase,
                          false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(m_window->windowHandle(), &event);
    }

    // Empties a spin field the way a user can: right click, then the menu's Delete.
    void deleteThroughMenu(SpinEdit* field)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 8), field->mapToGlobal(QPoint(10, 8)));
        QApplication::sendEvent(field, &event);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        auto* remove = menu->findChild<QAction*>("edit-delete");
        QVERIFY(remove && remove->isEnabled());
        menu->hide();
        remove->trigger();
    }

private slots:
    void initTestCase()
    {
        // A close request must not end the test run.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        m_indexCalls = 0;
        m_contexts.clear();
        startProgram(Tprogramform::HelpCalls{[this](QWidget*) { ++m_indexCalls; },
                                             [this](QWidget*, int c) { m_contexts << c; }});
        reactivate();
    }

    void cleanup() { stopProgram(); }

    void startState()
    {
        QCOMPARE(m_window->objectName(), QStringLiteral("programform"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VALDORANE 2.0"));
        QCOMPARE(m_window->size(), QSize(769, 566));
        QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
        // The icon drawn at build time: the green disc, opaque in its middle, clear in its corners.
        const QImage icon = m_window->windowIcon().pixmap(QSize(64, 64), 1.0).toImage();
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
        const QColor middle = icon.pixelColor(44, 44);
        QVERIFY2(middle.alpha() == 255 && middle.green() > middle.red() + 40 && middle.green() > middle.blue() + 80,
                 qPrintable(middle.name(QColor::HexArgb)));

        QCOMPARE(text("EditNOM"), QStringLiteral("NUTRITIONNEL"));
        QVERIFY(!text("EditPRENOM").isEmpty());
        QCOMPARE(text("EditNAISSANCE"), QStringLiteral("07/10/1941"));
        QCOMPARE(text("EditEXAMEN"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(child<QComboBox>("COMBOSEX")->currentText(), QStringLiteral("Masculin"));

        const QList<std::pair<const char*, const char*>> inputs = {{"EDITTAILLE", "170"},
                                                                   {"EDITPOIDS", "53"},
                                                                   {"EDITPOIDS2", "68"},
                                                                   {"EDITTRICIPITAL", "12"},
                                                                   {"EDITBRACHIALE", "30"},
                                                                   {"EDITALBUMINE", "37"},
                                                                   {"EDITPREALBUMINE", "280"},
                                                                   {"EDITREACTIVE", "4"},
                                                                   {"EDITMUCOIDE", "850"},
                                                                   {"EDITTRANSFERRINE", "2,85"},
                                                                   {"EDITLYMPHOCYTES", "2400"}};
        for (const auto& [name, start] : inputs)
            QCOMPARE(text(name), QString::fromLatin1(start));
        // Orosomucoid and transferrin are captioned in the units of their values.
        QCOMPARE(unitOf("EDITMUCOIDE"), QStringLiteral("mg/l"));
        QCOMPARE(unitOf("EDITTRANSFERRINE"), QStringLiteral("g/l"));
        QCOMPARE(unitOf("EDITTAILLE"), QStringLiteral("cm"));
        QCOMPARE(unitOf("EDITLYMPHOCYTES"), QStringLiteral("/mm3"));

        for (const auto& answer : valdorane::ScreeningScale::answers())
            QCOMPARE(child<FlatRadioButton>(QStringLiteral("FlatRadioButton%1").arg(answer.button))->isChecked(),
                     answer.selectedAtStart);

        // The clinical calculation ran once on showing; the other pages wait for their command.
        QCOMPARE(page(), QStringLiteral("Clinique"));
        QCOMPARE(text("EDITPERTEPOIDS"), QStringLiteral("15"));
        QCOMPARE(text("EDITIMC"), QStringLiteral("18,3391003460208"));
        QCOMPARE(text("EDITPERTE"), QStringLiteral("22,0588235294118"));
        QVERIFY(!text("EDITCIRCONFERENCE").isEmpty());
        QVERIFY(!text("EDITMUSCULAIRE").isEmpty());
        QCOMPARE(chart("Chart1")->title(), QStringLiteral("Dénutrition légère"));
        QCOMPARE(chart("Chart1")->bars().size(), 4);
        for (const char* result : {"EDITNRI", "EDITPINI", "EDITELMORE", "EDITJONG", "EDITRAINEY"})
            QCOMPARE(text(result), QString());
        QCOMPARE(chart("Chart2")->title(), QString());
        QVERIFY(chart("Chart2")->bars().isEmpty());
        QVERIFY(chart("Chart3")->bars().isEmpty());
        QCOMPARE(state().Albumine, 0);
        QCOMPARE(focused(), QStringLiteral("Chart1"));
    }

    // Two white lines across the whole window, one on the header band's lower edge,
    // one on the footer band's upper edge, each drawn by a rule of underscores.
    void whiteRules()
    {
        QCOMPARE(child("Label23")->geometry(), QRect(0, 53, 769, 25));
        QCOMPARE(child("Label24")->geometry(), QRect(0, 484, 769, 25));
        QCOMPARE(child("GradPan1")->geometry(), QRect(0, 0, 769, 73));
        QCOMPARE(child("Label5")->geometry(), QRect(0, 506, 769, 60));

        const QImage shot = m_window->grab().toImage();
        const QColor band(82, 164, 0), window(0, 128, 0), white(Qt::white);
        const QList<std::pair<int, QColor>> rows = {
            {72, band}, {73, white}, {74, window}, {504, window}, {505, white}, {506, band}};
        for (const auto& [y, colour] : rows)
            for (int x = 0; x < m_window->width(); ++x)
                QVERIFY2(shot.pixelColor(x, y) == colour,
                         qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(shot.pixelColor(x, y).name())));
    }

    void tabOrderSkipsTheSpinFields()
    {
        child("EditNOM")->setFocus(Qt::TabFocusReason);
        QStringList order;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << focused();
        }
        QCOMPARE(order,
                 QStringList({"EditPRENOM", "EditNAISSANCE", "EditEXAMEN", "COMBOSEX", "EDITPERTEPOIDS", "EDITPERTE"}));
    }

    // Built after the first paint, "Biologique" and "Echelle" still take their place in
    // the focus chain: every control where the order of making puts it, page by page.
    void focusChainFollowsTheOrderOfMaking()
    {
        // The notebook raises the page it shows, which reorders its children: its pages go
        // in their own order.
        QWidgetList made;
        const std::function<void(QWidget*)> addChildren = [&](QWidget* parent) {
            QWidgetList children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            if (auto* notebook = qobject_cast<QStackedWidget*>(parent))
                std::sort(children.begin(), children.end(), [notebook](QWidget* a, QWidget* b) {
                    return notebook->indexOf(a) < notebook->indexOf(b);
                });
            for (QWidget* child : children) {
                if (child->isWindow())
                    continue;
                made << child;
                addChildren(child);
            }
        };
        addChildren(m_window);
        QWidgetList chain;
        for (QWidget* widget = m_window->nextInFocusChain(); widget != m_window; widget = widget->nextInFocusChain())
            chain << widget;
        QCOMPARE(chain, made);
    }

    void stepAtAndBelowABound_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("runs");
        QTest::newRow("height at 250") << "EDITTAILLE"
                                       << "250" << true << "250" << 0;
        QTest::newRow("height at 249") << "EDITTAILLE"
                                       << "249" << true << "250" << 1;
        QTest::newRow("weight at 5") << "EDITPOIDS"
                                     << "5" << false << "5" << 0;
        QTest::newRow("albumin at 200") << "EDITALBUMINE"
                                        << "200" << true << "200" << 0;
        QTest::newRow("transferrin up") << "EDITTRANSFERRINE"
                                        << "2,85" << true << "2,86" << 1;
        QTest::newRow("transferrin at 0.2") << "EDITTRANSFERRINE"
                                            << "0,2" << false << "0,2" << 0;
    }

    // A step at a bound writes the same text: no notification, no calculation.
    void stepAtAndBelowABound()
    {
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, expected);
        QFETCH(int, runs);

        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        SpinEdit* input = spin(field);
        input->setText(start);
        ChartView* pageChart = chart(input->parentWidget()->objectName() == "Clinique" ? "Chart1" : "Chart2");
        QSignalSpy notifications(input, &QLineEdit::textChanged);
        QSignalSpy chartChanges(pageChart, &ChartView::contentChanged);
        QTest::mouseClick(up ? static_cast<QWidget*>(input->upButton()) : input->downButton(), Qt::LeftButton);
        QCOMPARE(input->text(), expected);
        QCOMPARE(notifications.count(), runs);
        QCOMPARE(chartChanges.isEmpty(), runs == 0);
        QVERIFY(answerer.seen.isEmpty());
        if (field == "EDITTAILLE" && runs) {
            QCOMPARE(state().Taille, 250);
            QCOMPARE(text("EDITIMC"), QStringLiteral("8,48"));
        }
        if (field == "EDITTRANSFERRINE" && runs)
            QCOMPARE(state().Transferrine, 2.86);
    }

    void holdingAnArrowDownToTheBound()
    {
        SpinEdit* weight = spin("EDITPOIDS");
        weight->setText(QStringLiteral("7"));
        SpinButton* down = weight->downButton();
        auto& timer = const_cast<QTimer&>(down->repeatTimer());
        QSignalSpy chartChanges(chart("Chart1"), &ChartView::contentChanged);

        QTest::mousePress(down, Qt::LeftButton);
        QCOMPARE(timer.interval(), SpinButton::firstRepeatMs);
        QTRY_COMPARE(weight->text(), QStringLiteral("6")); // the first repeat, on the real timer
        QCOMPARE(state().PoidsActuel, 6);
        QCOMPARE(timer.interval(), SpinButton::repeatMs);
        QMetaObject::invokeMethod(&timer, "timeout");
        QCOMPARE(weight->text(), QStringLiteral("5"));
        QCOMPARE(state().PoidsActuel, 5);

        // At the bound further steps change nothing and run nothing.
        chartChanges.clear();
        QMetaObject::invokeMethod(&timer, "timeout");
        QTest::mouseRelease(down, Qt::LeftButton);
        QCOMPARE(weight->text(), QStringLiteral("5"));
        QVERIFY(chartChanges.isEmpty());
    }

    // Held over a page whose calculation fails, an arrow stops at the first failing
    // step: one box, and only a new press steps again.
    void heldArrowOverABrokenPage()
    {
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        deleteThroughMenu(spin("EDITBRACHIALE"));
        QCOMPARE(answerer.seen.size(), 1);
        reactivate();

        SpinEdit* height = spin("EDITTAILLE");
        SpinButton* down = height->downButton();
        const QPoint centre = down->mapTo(m_window, down->rect().center());
        // Pressed through the window, as the platform delivers it; the repeat timer's
        // ticks are driven, as many as the time held brings (13 for 1.5 s).
        auto hold = [&](int ticks) {
            QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, centre);
            for (int i = 0; i < ticks; ++i) {
                down->repeat();
                QCoreApplication::processEvents();
            }
            reactivate();
            QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, centre);
        };

        hold(13);
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[1].text, QStringLiteral("'' n'est pas une valeur entière correcte."));
        QCOMPARE(height->text(), QStringLiteral("169"));
        QVERIFY(!down->repeatTimer().isActive());

        hold(3);
        QCOMPARE(answerer.seen.size(), 3);
        QCOMPARE(height->text(), QStringLiteral("168"));
    }

    void wheelOverControls_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("withFocus");
        QTest::addColumn<QString>("sex");
        QTest::newRow("sex list, focus elsewhere") << "Image3"
                                                   << "COMBOSEX" << false << "Masculin";
        QTest::newRow("sex list with the focus") << "Image3"
                                                 << "COMBOSEX" << true << "Féminin";
        QTest::newRow("spin field") << "Image3"
                                    << "EDITTAILLE" << false << "Masculin";
        QTest::newRow("answer") << "Image20"
                                << "FlatRadioButton10" << false << "Masculin";
    }

    // Only the sex list reacts to the wheel, and only when it has the focus.
    void wheelOverControls()
    {
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(bool, withFocus);
        QFETCH(QString, sex);
        clickIcon(command);
        if (withFocus)
            child(target)->setFocus(Qt::TabFocusReason);
        const QString focusBefore = focused();
        const QMap<QString, QString> before = fieldTexts();
        const double muscleBefore = state().MasseMusculaire;
        QList<bool> answers;
        for (int button = 1; button <= 19; ++button)
            answers << child<FlatRadioButton>(QStringLiteral("FlatRadioButton%1").arg(button))->isChecked();

        wheelNotch(child(target));
        QCOMPARE(focused(), focusBefore);
        QCOMPARE(child<QComboBox>("COMBOSEX")->currentText(), sex);
        for (int button = 1; button <= 19; ++button)
            QCOMPARE(child<FlatRadioButton>(QStringLiteral("FlatRadioButton%1").arg(button))->isChecked(),
                     answers[button - 1]);
        if (sex == QStringLiteral("Masculin")) {
            QCOMPARE(fieldTexts(), before);
            QCOMPARE(state().MasseMusculaire, muscleBefore);
        } else {
            QVERIFY(state().MasseMusculaire != muscleBefore); // recalculated for the new sex
        }
    }

    void emptiedField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("chartName");
        QTest::newRow("height") << "EDITTAILLE"
                                << "Image3"
                                << "'' n'est pas une valeur entière correcte."
                                << "Chart1";
        QTest::newRow("transferrin") << "EDITTRANSFERRINE"
                                     << "Image4"
                                     << "'' n'est pas une valeur en virgule flottante correcte."
                                     << "Chart2";
    }

    // The change notifies at once; the page keeps its results and chart.
    void emptiedField()
    {
        QFETCH(QString, field);
        QFETCH(QString, command);
        QFETCH(QString, message);
        QFETCH(QString, chartName);

        clickIcon(command);
        const QMap<QString, QString> before = fieldTexts();
        const valdorane::ChartContent chartBefore = chart(chartName)->content();
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        deleteThroughMenu(spin(field));

        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, message);
        QCOMPARE(answerer.seen[0].title, QStringLiteral("VALDORANE 2.0"));
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(answerer.seen[0].buttons.size(), 1);
        QMap<QString, QString> expected = before;
        expected[field] = QString();
        QCOMPARE(fieldTexts(), expected);
        QCOMPARE(chart(chartName)->content(), chartBefore);

        // Leaving the emptied field does not refill it.
        reactivate();
        child("EditNOM")->setFocus(Qt::TabFocusReason);
        QCOMPARE(text(field), QString());
        QCOMPARE(answerer.seen.size(), 1);
    }

    void deletingDigitsOfTheHeight()
    {
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        SpinEdit* height = spin("EDITTAILLE");
        height->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(height, Qt::Key_Home);
        QTest::keyClick(height, Qt::Key_Delete);
        QCOMPARE(height->text(), QStringLiteral("70"));
        QCOMPARE(state().Taille, 70);
        QCOMPARE(text("EDITIMC"), QStringLiteral("108,163265306122"));

        QTest::keyClick(height, Qt::Key_Delete);
        QCOMPARE(height->text(), QStringLiteral("0"));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, QStringLiteral("Division par zéro en virgule flottante."));
        QCOMPARE(text("EDITIMC"), QStringLiteral("108,163265306122"));

        // Leaving the field brings it to the minimum, which recalculates.
        reactivate();
        QCOMPARE(focused(), QStringLiteral("EDITTAILLE"));
        child("EditNOM")->setFocus(Qt::TabFocusReason);
        QCOMPARE(height->text(), QStringLiteral("30"));
        QCOMPARE(state().Taille, 30);
        QCOMPARE(text("EDITIMC"), QStringLiteral("588,888888888889"));
        QCOMPARE(answerer.seen.size(), 1);
    }

    void nouveauEmptiesTheIdentityOnly()
    {
        auto* name = child<QLineEdit>("EditNOM");
        name->setFocus(Qt::TabFocusReason);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("dupont"));
        QCOMPARE(name->text(), QStringLiteral("DUPONT")); // letters become capitals
        clickIcon("Image20");
        const QMap<QString, QString> before = fieldTexts();
        const auto answers = m_window->findChildren<FlatRadioButton*>();
        QList<bool> selection;
        for (auto* answer : answers)
            selection << answer->isChecked();
        const valdorane::AssessmentState stateBefore = state();

        clickIcon("Image5");
        QMap<QString, QString> expected = before;
        expected["EditNOM"] = expected["EditPRENOM"] = QString();
        expected["EditNAISSANCE"] = QStringLiteral("  /  /    ");
        QCOMPARE(fieldTexts(), expected);
        QCOMPARE(child<QLineEdit>("EditNAISSANCE")->displayText(), QStringLiteral("__/__/____"));
        QCOMPARE(focused(), QStringLiteral("EditNOM"));
        QCOMPARE(page(), QStringLiteral("Echelle"));
        QVERIFY(state() == stateBefore);
        for (int i = 0; i < answers.size(); ++i)
            QCOMPARE(answers[i]->isChecked(), selection[i]);
    }

    void pageCommands()
    {
        const QString nriAtStart = (clickIcon("Image4"), text("EDITNRI"));
        QCOMPARE(page(), QStringLiteral("Biologique"));
        QCOMPARE(focused(), QStringLiteral("Chart2"));
        QVERIFY(!nriAtStart.isEmpty());
        QCOMPARE(chart("Chart2")->title(), QStringLiteral("Dénutrition modérée"));
        clickIcon("Image4");
        QCOMPARE(text("EDITNRI"), nriAtStart);

        clickIcon("Image3");
        QCOMPARE(page(), QStringLiteral("Clinique"));
        QCOMPARE(focused(), QStringLiteral("Chart1"));
        QTest::mouseClick(spin("EDITPOIDS")->upButton(), Qt::LeftButton);
        QCOMPARE(state().PoidsActuel, 54);
        QCOMPARE(text("EDITNRI"), nriAtStart); // not until its page is opened again
        clickIcon("Image4");
        QVERIFY(text("EDITNRI") != nriAtStart);

        clickIcon("Image20");
        QCOMPARE(page(), QStringLiteral("Echelle"));
        QCOMPARE(focused(), QStringLiteral("Chart3"));
        QCOMPARE(state().ScoreMNA, 11);
        QCOMPARE(chart("Chart3")->title(), QStringLiteral("Dénutrition possible"));
    }

    void commandsApplyAnOpenEntryFirst_data()
    {
        QTest::addColumn<QString>("typed");   // into the current weight, no Enter; none: F2 alone
        QTest::addColumn<QString>("command"); // its keys, or its icon
        QTest::addColumn<QString>("weight");  // shown after it
        QTest::addColumn<QString>("box");     // told, and then the command not run

        const QString whole = QStringLiteral("La valeur doit être un nombre entier compris entre 5 et 250 kg.");
        const QString bounds = QStringLiteral("La valeur doit être comprise entre 5 et 250 kg.");
        QTest::newRow("Ctrl+2, a new weight") << "62"
                                              << "Ctrl+2"
                                              << "62" << QString();
        QTest::newRow("the icon, a new weight") << "62"
                                                << "Image4"
                                                << "62" << QString();
        QTest::newRow("Ctrl+2, the weight as it was") << QString() << "Ctrl+2"
                                                      << "53" << QString();
        QTest::newRow("Ctrl+2, a decimal") << "6,5"
                                           << "Ctrl+2"
                                           << "53" << whole;
        QTest::newRow("the icon, out of bounds") << "400"
                                                 << "Image4"
                                                 << "53" << bounds;
    }

    // As Enter would: the value applied and entered, then the command; or, refused, the
    // box, the entry still open with what was typed, and the command not run.
    void commandsApplyAnOpenEntryFirst()
    {
        QFETCH(QString, typed);
        QFETCH(QString, command);
        QFETCH(QString, weight);
        QFETCH(QString, box);
        using valdorane::Input;
        QVERIFY(!m_window->consultation().isGiven(Input::EDITPOIDS));
        startTyping(QStringLiteral("EDITPOIDS"), typed);
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        if (command.startsWith(QLatin1String("Image")))
            clickIcon(command);
        else
            press(QKeySequence(command));

        QStringList told;
        for (const BoxAnswerer::Seen& seen : answerer.seen)
            told << seen.text;
        QCOMPARE(told, box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(spin("EDITPOIDS")->text(), weight);
        QCOMPARE(state().PoidsActuel, weight.toInt());
        QCOMPARE(m_window->consultation().isGiven(Input::EDITPOIDS), box.isEmpty());
        QCOMPARE(page(), box.isEmpty() ? QStringLiteral("Biologique") : QStringLiteral("Clinique"));
        QCOMPARE(spin("EDITPOIDS")->typedEntry() != nullptr, !box.isEmpty());
        if (!box.isEmpty()) {
            reactivate();
            QCOMPARE(focused(), QStringLiteral("TypedEntryText"));
            QCOMPARE(spin("EDITPOIDS")->typedEntry()->editor()->text(), typed);
        }
    }

    // A result longer than its field shows from its first digit, as a typed number does.
    void resultsShowFromTheirFirstDigit()
    {
        clickIcon("Image4");
        clickIcon("Image3");
        int filled = 0;
        for (const ResultField* field : m_window->findChildren<ResultField*>()) {
            if (field->text().isEmpty())
                continue;
            ++filled;
            QVERIFY2(field->cursorPosition() == 0, qPrintable(field->objectName() + " " + field->text()));
        }
        QVERIFY(filled >= 10);
    }

    void onlyTheIconsAreCommands()
    {
        QTest::mouseClick(child("Label29"), Qt::LeftButton); // the caption "Biologie"
        QCOMPARE(page(), QStringLiteral("Clinique"));
        QCOMPARE(state().Albumine, 0);
    }

    void aFailingPageCommandLeavesTheFocus()
    {
        BoxAnswerer answerer(BoxAnswerer::press(Qt::Key_Return));
        clickIcon("Image4");
        spin("EDITALBUMINE")->setText(QString());
        QCOMPARE(answerer.seen.size(), 1);
        reactivate();
        clickIcon("Image3");
        clickIcon("Image4");
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(page(), QStringLiteral("Biologique"));
        QVERIFY(focused() != QStringLiteral("Chart2"));
    }

    // A click on an answer notifies with the old selection, then with the new one.
    void echelleNotifiesTwiceOnANewAnswer()
    {
        clickIcon("Image20");
        auto* outdoors = child<FlatRadioButton>("FlatRadioButton10");
        QList<std::pair<int, QString>> seen;
        connect(outdoors, &FlatRadioButton::clicked, this, [&] {
            seen << std::pair(state().ScoreMNA, chart("Chart3")->title());
        });
        QTest::mouseClick(outdoors, Qt::LeftButton);
        QCOMPARE(seen,
                 (QList<std::pair<int, QString>>{{11, QStringLiteral("Dénutrition possible")},
                                                 {12, QStringLiteral("Dénutrition absente")}}));
        QVERIFY(!child<FlatRadioButton>("FlatRadioButton9")->isChecked());

        seen.clear();
        QTest::mouseClick(outdoors, Qt::LeftButton);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].first, 12);
    }

    void rightClick_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("asks");
        QTest::newRow("background") << "programform" << true;
        QTest::newRow("header band") << "GradPan1" << true;
        QTest::newRow("page") << "Clinique" << true;
        QTest::newRow("icon") << "Image4" << true;
        QTest::newRow("caption") << "Label29" << true;
        QTest::newRow("chart") << "Chart1" << true;
        QTest::newRow("sex list") << "COMBOSEX" << true;
        QTest::newRow("spin arrow") << "EDITTAILLE/UpButton" << true;
        QTest::newRow("name field") << "EditNOM" << false;
        QTest::newRow("spin text") << "EDITTAILLE" << false;
        QTest::newRow("result field") << "EDITIMC" << false;
    }

    void rightClick()
    {
        QFETCH(QString, target);
        QFETCH(bool, asks);
        QWidget* widget = target == "programform" ? m_window : child(target.section(u'/', 0, 0));
        if (target.contains(u'/'))
            widget = widget->findChild<QWidget*>(target.section(u'/', 1));
        const QString focusBefore = focused();
        BoxAnswerer answerer(BoxAnswerer::click(QStringLiteral("&Non")));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), widget->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(widget, &event);
        if (asks) {
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen[0].title, QStringLiteral("Confirmation"));
            reactivate();
            QCOMPARE(focused(), focusBefore);
        } else {
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
            QApplication::activePopupWidget()->close();
            QVERIFY(answerer.seen.isEmpty());
        }
        QVERIFY(m_window->isVisible());
    }

    void clicksAndTheFocus_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("focusAfter");
        QTest::newRow("right click on an answer") << "Image20"
                                                  << "Chart3"
                                                  << "FlatRadioButton10" << true << "Chart3";
        QTest::newRow("right click on the sex list") << "Image3"
                                                     << "Chart1"
                                                     << "COMBOSEX" << true << "Chart1";
        QTest::newRow("right click on a chart") << "Image3"
                                                << "EditNOM"
                                                << "Chart1" << true << "EditNOM";
        // Leaving it would check the unfinished year and bring its box.
        QTest::newRow("right click, an unfinished birth date") << "Image3"
                                                               << "EditNAISSANCE"
                                                               << "Chart1" << true << "EditNAISSANCE";
        QTest::newRow("left click on a chart") << "Image3"
                                               << "EditNOM"
                                               << "Chart1" << false << "EditNOM";
        QTest::newRow("left click on an answer") << "Image20"
                                                 << "Chart3"
                                                 << "FlatRadioButton10" << false << "FlatRadioButton10";
        QTest::newRow("left click on the sex list") << "Image3"
                                                    << "Chart1"
                                                    << "COMBOSEX" << false << "COMBOSEX";
    }

    // A right click asks the quit question, and "Non" leaves the focus where it was;
    // a chart takes the focus from no click at all; the other controls from a left click.
    void clicksAndTheFocus()
    {
        QFETCH(QString, command);
        QFETCH(QString, focus);
        QFETCH(QString, target);
        QFETCH(bool, right);
        QFETCH(QString, focusAfter);
        clickIcon(command);
        auto* control = qobject_cast<QLineEdit*>(child(focus));
        if (control) {
            QTest::mouseClick(control, Qt::LeftButton);
            QTest::keyClick(control, Qt::Key_End);
            QTest::keyClick(control, Qt::Key_Backspace);
        }
        QCOMPARE(focused(), focus);
        const QMap<QString, QString> before = fieldTexts();
        // "Non" to the quit question; any other box is a fault, and is closed.
        BoxAnswerer answerer([](QMessageBox* box) {
            if (box->objectName() == QLatin1String("ConfirmationBox"))
                BoxAnswerer::click(QStringLiteral("&Non"))(box);
            else
                BoxAnswerer::press(Qt::Key_Return)(box);
        });

        QWidget* widget = child(target);
        const QPoint at = widget->mapTo(m_window, QPoint(6, widget->height() / 2));
        QTest::mouseClick(m_window->windowHandle(), right ? Qt::RightButton : Qt::LeftButton, {}, at);
        QTest::qWait(50);
        if (QWidget* popup = QApplication::activePopupWidget()) // the sex list's items
            popup->close();
        QCOMPARE(answerer.seen.size(), right ? 1 : 0);
        if (right)
            QCOMPARE(answerer.seen[0].text, Tprogramform::quitQuestion());
        reactivate();
        QCOMPARE(focused(), focusAfter);
        QCOMPARE(fieldTexts(), before);
    }

    void keyboardMenuRequest_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("shiftF10"); // else the menu key
        QTest::addColumn<bool>("asks");
        const QList<std::tuple<const char*, const char*, bool>> controls = {
            {"Image3", "Chart1", true},
            {"Image3", "COMBOSEX", true},
            {"Image20", "FlatRadioButton10", true},
            {"Image3", "EditNOM", false},
            {"Image3", "EDITTAILLE", false},
        };
        for (const auto& [command, focus, asks] : controls)
            for (const bool shiftF10 : {false, true})
                QTest::addRow("%s, %s", focus, shiftF10 ? "Shift+F10" : "menu key")
                    << command << focus << shiftF10 << asks;
    }

    // Shift+F10 asks for the focused control's menu as the menu key does: the text
    // fields open their edit menu, everything else asks the quit question.
    void keyboardMenuRequest()
    {
        QFETCH(QString, command);
        QFETCH(QString, focus);
        QFETCH(bool, shiftF10);
        QFETCH(bool, asks);
        clickIcon(command);
        child(focus)->setFocus(Qt::OtherFocusReason);
        BoxAnswerer answerer(BoxAnswerer::click(QStringLiteral("&Non")));
        if (shiftF10) {
            QTest::keyClick(m_window->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        } else {
            // As the platform turns the menu key into a request to the window.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), m_window->mapToGlobal(QPoint()));
            QApplication::sendEvent(m_window->windowHandle(), &request);
        }
        if (asks) {
            QTRY_COMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen[0].text, Tprogramform::quitQuestion());
            reactivate();
            QCOMPARE(focused(), focus);
        } else {
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
            QApplication::activePopupWidget()->close();
            QVERIFY(answerer.seen.isEmpty());
        }
    }

    void f1_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("helps");
        QTest::newRow("alone") << Qt::KeyboardModifiers() << true;
        QTest::newRow("with Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("with Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("with Alt") << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    }

    void f1()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, helps);
        QWidget* name = child("EditNOM");
        name->setFocus(Qt::TabFocusReason);
        KeyCounter counter;
        name->installEventFilter(&counter);
        QTest::keyClick(name, Qt::Key_F1, modifiers);
        QCOMPARE(m_contexts, helps ? QList<int>{0} : QList<int>{});
        QCOMPARE(counter.f1, helps ? 0 : 1); // consumed before the control sees it
    }

    void helpFormulesAndAbout()
    {
        clickIcon("Image9");
        QCOMPARE(m_indexCalls, 1);

        for (const char* icon : {"Image2", "Image7"}) {
            QString shown;
            QTimer closer;
            connect(&closer, &QTimer::timeout, [&] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    shown = dialog->objectName();
                    dialog->reject();
                }
            });
            closer.start(10);
            clickIcon(icon);
            QCOMPARE(shown, QString::fromLatin1(icon == QLatin1String("Image2") ? "FormuleForm" : "ProposForm"));
            reactivate();
        }
    }

    void contactLink()
    {
        QUrl opened;
        LinkLabel::setOpener([&](const QUrl& url) { opened = url; });
        QTest::mouseClick(child("AsUrlLabel1"), Qt::LeftButton);
        LinkLabel::setOpener(nullptr);
        QCOMPARE(opened.scheme(), QStringLiteral("mailto"));
        QVERIFY(opened.toString().endsWith(QStringLiteral("@example.org")));
    }

    void closeRequestAsksNothing()
    {
        BoxAnswerer answerer(BoxAnswerer::click(QStringLiteral("&Non")));
        QVERIFY(m_window->close());
        QVERIFY(!m_window->isVisible());
        QTest::qWait(30);
        QVERIFY(answerer.seen.isEmpty());
    }

    void quitQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("quits");
        QTest::newRow("Non") << "&Non" << false;
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("Oui") << "&Oui" << true;
    }

    // Run inside the program's message loop: "Oui" ends it, any other answer leaves
    // everything as it was.
    void quitQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(bool, quits);
        BoxAnswerer answerer(answer == "Escape"  ? BoxAnswerer::press(Qt::Key_Escape)
                             : answer == "Enter" ? BoxAnswerer::press(Qt::Key_Return)
                                                 : BoxAnswerer::click(answer));
        const QString focusBefore = focused();
        QTimer::singleShot(0, this, [this] { clickIcon("Image6"); });
        // Without "Oui" the loop is ended by this guard, after the box is answered.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(quits ? 10000 : 300);
        QCOMPARE(QCoreApplication::exec(), quits ? 0 : 1);

        QCOMPARE(answerer.seen.size(), 1);
        const BoxAnswerer::Seen& box = answerer.seen[0];
        QCOMPARE(box.title, QStringLiteral("Confirmation"));
        QCOMPARE(box.text, QStringLiteral("Voulez-vous vraiment quitter le programme ?           "));
        QCOMPARE(box.text.size(), 54);
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.buttons, QStringList({"&Oui", "&Non"}));
        QCOMPARE(box.defaultButton, QStringLiteral("&Oui"));
        QCOMPARE(box.escapeButton, QStringLiteral("&Non"));
        if (!quits) {
            reactivate();
            QCOMPARE(focused(), focusBefore);
            QVERIFY(m_window->isVisible());
        }
    }
};

QTEST_MAIN(TestProgramForm)
#include "TestProgramForm.moc"
