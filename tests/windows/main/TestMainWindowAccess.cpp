// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleEvents.h"
#include "PrintTestSupport.h"
#include "ProgramUnderTest.h"
#include "assessment/ScreeningScale.h"
#include "widgets/Accessibility.h"
#include "widgets/ChartView.h"
#include "widgets/FlatCheckBox.h"
#include "widgets/SpinButton.h"
#include "widgets/SpinEdit.h"
#include "windows/main/PrintCommand.h"
#include "windows/secondary/FormuleForm.h"
#include "windows/secondary/ProposForm.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The text of the label that names a control, as assistive technology reads it.
QString labelOf(QAccessibleInterface* control)
{
    const auto labels = control->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// Every interface under root, depth first.
QList<QAccessibleInterface*> tree(QAccessibleInterface* root)
{
    QList<QAccessibleInterface*> all{root};
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i))
            all += tree(child);
    return all;
}

} // namespace

// The main window as assistive technology and the keyboard meet it: every control
// named and in its role, nothing decorative in the tree, the commands' keys.
class TestMainWindowAccess : public QObject, ProgramUnderTest {
    Q_OBJECT

private slots:
    void init()
    {
        startProgram();
        reactivate();
    }
    void cleanup() { stopProgram(); }

    // The diagnosis as the synthesis page's inputs tell it: with its code, when there is one.
    QString spokenDiagnosis() const
    {
        const QString code = text(QStringLiteral("LabelCIM10"));
        return text(QStringLiteral("LabelDIAGNOSTIC")) + (code.isEmpty() ? QString() : QStringLiteral(". ") + code);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        const auto text = QAccessible::EditableText;
        const auto spin = QAccessible::SpinBox;
        // What the synthesis page's inputs lead to, heard when one of them changes it.
        const char* const diagnosis = "<diagnosis>";
        // clang-format off
        const QList<std::tuple<const char*, QAccessible::Role, const char*, const char*>> rows = {
            {"EditNOM", text, "Nom", ""},
            {"EditPRENOM", text, "Prénom", ""},
            {"EditNAISSANCE", text, "Date de naissance", ""},
            {"EditEXAMEN", text, "Date de l' examen", ""},
            {"COMBOSEX", QAccessible::ComboBox, "Sexe", ""},
            {"EDITTAILLE", spin, "Taille", "cm"},
            {"EDITPOIDS", spin, "Poids actuel", "kg"},
            {"EDITPOIDS2", spin, "Poids habituel", "kg"},
            {"EDITTRICIPITAL", spin, "Pli cutané tricipital", "mm"},
            {"EDITBRACHIALE", spin, "Circonférence brachiale", "cm"},
            {"EDITALBUMINE", spin, "Albumine sérique", "g/l"},
            {"EDITPREALBUMINE", spin, "Pré albumine plasmatique", "mg/l"},
            {"EDITREACTIVE", spin, "C réactive protéine", "mg/l"},
            {"EDITMUCOIDE", spin, "Orosomucoïde", "mg/l"},
            {"EDITTRANSFERRINE", spin, "Transferrine plasmatique", "g/l"},
            {"EDITLYMPHOCYTES", spin, "Lymphocytes sanguins", "/mm3"},
            {"EDITPERTEPOIDS", text, "Perte de poids", "kg"},
            {"EDITPERTE", text, "Pourcentage de perte de poids", "%"},
            {"EDITIMC", text, "Index de QUETELET", "kg/m2"},
            {"EDITCIRCONFERENCE", text, "Circonférence musculaire brachiale", "cm"},
            {"EDITMUSCULAIRE", text, "Masse musculaire totale", "kg"},
            {"EDITNRI", text, "Indice NRI de BUZBY", ""},
            {"EDITPINI", text, "Indice PINI de CARPENTIER ", ""},
            {"EDITELMORE", text, "Indice NSE d' ELMORE", ""},
            {"EDITJONG", text, "Indice NI de JONG", ""},
            {"EDITRAINEY", text, "Indice NI de RAINEY", ""},
            {"COMBOPERIODE", QAccessible::ComboBox, "Perte de poids survenue", diagnosis},
            {"CheckSARCOPENIE", QAccessible::CheckBox, "Sarcopénie confirmée", diagnosis},
            {"CheckAPPORTS", QAccessible::CheckBox, "Réduction de la prise alimentaire", diagnosis},
            {"CheckABSORPTION", QAccessible::CheckBox, "Absorption réduite", diagnosis},
            {"CheckAGRESSION", QAccessible::CheckBox, "Situation d'agression", diagnosis},
            {"ButtonDOSSIER", QAccessible::Button, "Dossier complet (PDF)…", "Dossier complet (PDF)… (Ctrl+D)"},
            {"Image5", QAccessible::Button, "Nouveau", "Nouveau (Ctrl+N)"},
            {"Image3", QAccessible::Button, "Clinique", "Clinique (Ctrl+1)"},
            {"Image4", QAccessible::Button, "Biologie", "Biologie (Ctrl+2)"},
            {"Image20", QAccessible::Button, "Echelle", "Echelle (Ctrl+3)"},
            {"Image21", QAccessible::Button, "Synthèse", "Synthèse (Ctrl+4)"},
            {"Image11", QAccessible::Button, "Imprimer", "Imprimer (Ctrl+P)"},
            {"Image2", QAccessible::Button, "Formules", "Formules (Ctrl+F)"},
            {"Image7", QAccessible::Button, "A propos", "A propos (Ctrl+I)"},
            {"Image9", QAccessible::Button, "Aide", "Aide (F1)"},
            {"Image6", QAccessible::Button, "Quitter", "Quitter (Ctrl+Q)"},
        };
        // clang-format on
        for (const auto& [control, role, name, description] : rows)
            QTest::newRow(control) << QString::fromLatin1(control) << role << QString::fromUtf8(name)
                                   << QString::fromUtf8(description);
        for (const auto& answer : valdorane::ScreeningScale::answers())
            QTest::addRow("FlatRadioButton%d", answer.button)
                << QStringLiteral("FlatRadioButton%1").arg(answer.button) << QAccessible::RadioButton
                << QString::fromUtf8(answer.caption) << QString();
    }

    // Fields are named by their caption label and described by their unit; a
    // button's description is its tooltip, with its keys.
    void controls()
    {
        QFETCH(QString, control);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        // The synthesis page's controls come with the page, built on its first showing.
        if (!m_window->findChild<QWidget*>(control))
            m_window->Image21Click();
        QWidget* widget = child(control);
        QAccessibleInterface* iface = accessible(widget);
        QCOMPARE(iface->role(), role);
        QCOMPARE(iface->text(QAccessible::Description), description == "<diagnosis>" ? spokenDiagnosis() : description);
        if (widget->toolTip().size())
            QCOMPARE(widget->toolTip(), description);
        if (role == QAccessible::EditableText || role == QAccessible::ComboBox || role == QAccessible::SpinBox)
            QCOMPARE(labelOf(iface), name);
        QCOMPARE(iface->text(QAccessible::Name), name);
        // A list's item is its value and its text.
        if (auto* list = qobject_cast<QComboBox*>(widget)) {
            QVERIFY(!list->currentText().isEmpty());
            QCOMPARE(iface->text(QAccessible::Value), list->currentText());
            QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()), list->currentText());
        }
        // Everything is reached from the window.
        QVERIFY(tree(accessible(m_window)).contains(iface));
    }

    // The notebook's pages are named as their commands and sheets name them; the
    // synthesis, which few consultations need, is built on its first showing.
    void pagesAreNamed()
    {
        const QStringList names{"Clinique", "Biologique", "Echelle", "Synthèse"};
        auto* notebook = child<QStackedWidget>("Notebook1");
        QCOMPARE(notebook->count(), 3);
        m_window->Image21Click();
        QCOMPARE(notebook->count(), names.size());
        for (int i = 0; i < notebook->count(); ++i)
            QCOMPARE(accessible(notebook->widget(i))->text(QAccessible::Name), names[i]);
    }

    void resultsAreReadOnlyTextsWithTheirValue()
    {
        for (const char* name : {"EDITPERTEPOIDS", "EDITIMC", "EDITNRI"}) {
            QAccessibleInterface* result = accessible(child(name));
            QVERIFY(result->state().readOnly);
            QCOMPARE(result->textInterface()->text(0, result->textInterface()->characterCount()),
                     child(name)->property("text").toString());
        }
        QCOMPARE(accessible(child("EDITIMC"))->text(QAccessible::Value), QStringLiteral("18,3391003460208"));
        QVERIFY(!accessible(child("EDITTAILLE"))->state().readOnly);
    }

    // Each answer belongs to the group of its question, checked as selected.
    void answersAreGroupedUnderTheirQuestion()
    {
        for (const auto& answer : valdorane::ScreeningScale::answers()) {
            QAccessibleInterface* button = accessible(child(QStringLiteral("FlatRadioButton%1").arg(answer.button)));
            QCOMPARE(button->state().checked, answer.selectedAtStart);
            QAccessibleInterface* group = button->parent();
            QCOMPARE(group->role(), QAccessible::Grouping);
            const auto& question = valdorane::ScreeningScale::questions()[static_cast<std::size_t>(answer.question)];
            QCOMPARE(group->text(QAccessible::Name), QString::fromUtf8(question.heading));
            QCOMPARE(group->object()->objectName(), QString::fromLatin1(question.panel));
        }
    }

    void decorationsAreAbsent_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QStringList>("decorations");
        QTest::addColumn<QString>("kept"); // a text that informs, still there
        QTest::newRow("main window") << "programform"
                                     << "VALDORANE 2.0" << QAccessible::Window
                                     << QStringList{"Label23", "GradPan1", "Image1", "Label24", "Label5", "Label53"}
                                     << "Logiciel VALDORANE — équipe de développement";
        QTest::newRow("formula window") << "FormuleForm"
                                        << "Formules" << QAccessible::Dialog
                                        << QStringList{"ScalePicture", "GradPan1", "Banner", "UpperRule", "LowerRule"}
                                        << "Indice de masse corporelle";
        QTest::newRow("about window") << "ProposForm"
                                      << "A propos" << QAccessible::Dialog
                                      << QStringList{"Image2", "Label23", "Label3", "GradPan1", "Image1"}
                                      << "Groupe VALDORANE";
    }

    // No rule of underscores, no band, banner or picture, and the command
    // captions only once, as their buttons.
    void decorationsAreAbsent()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QFETCH(QStringList, decorations);
        QFETCH(QString, kept);
        QWidget* shown = window == "programform"   ? static_cast<QWidget*>(m_window)
                         : window == "FormuleForm" ? static_cast<QWidget*>(&m_program->formuleForm())
                                                   : &m_program->proposForm();
        // A secondary window makes its contents when first shown.
        if (auto* secondary = qobject_cast<SecondaryWindow*>(shown))
            secondary->build();
        for (const QString& decoration : decorations)
            QVERIFY2(shown->findChild<QWidget*>(decoration), qPrintable(decoration)); // there, but not told
        QAccessibleInterface* root = accessible(shown);
        QCOMPARE(root->role(), role);
        QCOMPARE(root->text(QAccessible::Name), name);

        QStringList objects;
        QStringList texts;
        for (QAccessibleInterface* iface : tree(root)) {
            objects << (iface->object() ? iface->object()->objectName() : QString()); // list items have none
            texts << iface->text(QAccessible::Name);
            QVERIFY2(!texts.last().contains(QStringLiteral("___")), qPrintable(objects.last()));
            QVERIFY2(iface->role() != QAccessible::Graphic, qPrintable(objects.last()));
        }
        for (const QString& decoration : decorations)
            QVERIFY2(!objects.contains(decoration), qPrintable(decoration));
        QVERIFY(texts.contains(kept));
        QCOMPARE(texts.count(QStringLiteral("Nouveau")), window == "programform" ? 1 : 0);
    }

    void pageKeys_data()
    {
        QTest::addColumn<QString>("fromIcon");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("expectedPage");
        QTest::addColumn<QString>("chart");
        QTest::newRow("Ctrl+1") << "Image20" << QKeySequence(QStringLiteral("Ctrl+1")) << "Clinique"
                                << "Chart1";
        QTest::newRow("Ctrl+2") << "Image3" << QKeySequence(QStringLiteral("Ctrl+2")) << "Biologique"
                                << "Chart2";
        QTest::newRow("Ctrl+3") << "Image3" << QKeySequence(QStringLiteral("Ctrl+3")) << "Echelle"
                                << "Chart3";
        // The synthesis has no chart: its first control takes the focus.
        QTest::newRow("Ctrl+4") << "Image3" << QKeySequence(QStringLiteral("Ctrl+4")) << "Synthese"
                                << "COMBOPERIODE";
    }

    // The page keys do what the page icons do: the page, its calculation (the
    // charts of "Biologique" and "Echelle" are empty until it runs), the focus.
    void pageKeys()
    {
        QFETCH(QString, fromIcon);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, expectedPage);
        QFETCH(QString, chart);
        QTest::mouseClick(child(fromIcon), Qt::LeftButton);
        child("EditPRENOM")->setFocus(Qt::TabFocusReason);
        press(keys);
        QCOMPARE(page(), expectedPage);
        QCOMPARE(focused(), chart);
        if (qobject_cast<ChartView*>(child(chart)))
            QVERIFY(!child(chart)->property("bars").toList().isEmpty());
    }

    void commandKeys_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("shows"); // the modal window or box text that comes up
        QTest::newRow("Ctrl+F") << QKeySequence(QStringLiteral("Ctrl+F")) << "FormuleForm";
        QTest::newRow("Ctrl+I") << QKeySequence(QStringLiteral("Ctrl+I")) << "ProposForm";
        QTest::newRow("Ctrl+P") << QKeySequence(QStringLiteral("Ctrl+P")) << PrintCommand::question();
        QTest::newRow("Ctrl+Q") << QKeySequence(QStringLiteral("Ctrl+Q")) << Tprogramform::quitQuestion();
    }

    // Each opens what its icon opens, from a text field too; Escape closes it and
    // changes nothing.
    void commandKeys()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, shows);
        child("EditNOM")->setFocus(Qt::TabFocusReason);
        QString seen;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !seen.isEmpty())
                return;
            auto* box = qobject_cast<QMessageBox*>(modal);
            seen = box ? box->text() : modal->objectName();
            if (box)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                static_cast<QDialog*>(modal)->reject();
        });
        closer.start(10);
        press(keys);
        QCOMPARE(seen, shows);
        QVERIFY(m_window->isVisible());
        QCOMPARE(child<QLineEdit>("EditNOM")->text(), QStringLiteral("NUTRITIONNEL"));
    }

    void ctrlNEmptiesTheIdentity()
    {
        press(QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(child<QLineEdit>("EditNOM")->text(), QString());
        QCOMPARE(child<QLineEdit>("EditPRENOM")->text(), QString());
        QCOMPARE(focused(), QStringLiteral("EditNOM"));
    }

    void f6GoesRoundThePageSpins_data()
    {
        QTest::addColumn<QString>("pageIcon");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QStringList>("focus"); // after each press
        QTest::newRow("Clinique")
            << "Image3" << false
            << QStringList{"EDITTAILLE", "EDITPOIDS", "EDITPOIDS2", "EDITTRICIPITAL", "EDITBRACHIALE", "EDITTAILLE"};
        QTest::newRow("Clinique backwards")
            << "Image3" << true << QStringList{"EDITBRACHIALE", "EDITTRICIPITAL", "EDITPOIDS2"};
        QTest::newRow("Biologique") << "Image4" << false
                                    << QStringList{"EDITALBUMINE",
                                                   "EDITPREALBUMINE",
                                                   "EDITREACTIVE",
                                                   "EDITMUCOIDE",
                                                   "EDITTRANSFERRINE",
                                                   "EDITLYMPHOCYTES",
                                                   "EDITALBUMINE"};
        QTest::newRow("Biologique backwards") << "Image4" << true << QStringList{"EDITLYMPHOCYTES", "EDITTRANSFERRINE"};
        QTest::newRow("Echelle has none") << "Image20" << false << QStringList{"Chart3"};
    }

    void f6GoesRoundThePageSpins()
    {
        QFETCH(QString, pageIcon);
        QFETCH(bool, backwards);
        QFETCH(QStringList, focus);
        QTest::mouseClick(child(pageIcon), Qt::LeftButton);
        QStringList seen;
        for (qsizetype i = 0; i < focus.size(); ++i) {
            press(QKeySequence(backwards ? Qt::SHIFT | Qt::Key_F6 : Qt::Key_F6));
            seen << focused();
        }
        QCOMPARE(seen, focus);
    }

    // Once reached, a spin field steps with Up and Down and recalculates its page.
    void aSpinReachedWithF6Steps()
    {
        press(QKeySequence(Qt::Key_F6));
        press(QKeySequence(Qt::Key_Up));
        QCOMPARE(child<QLineEdit>("EDITTAILLE")->text(), QStringLiteral("171"));
        QCOMPARE(m_window->state().Taille, 171);
        // Not left selected, so that Delete would not empty it at once.
        QVERIFY(!child<QLineEdit>("EDITTAILLE")->hasSelectedText());
    }

    void aClickFocusesTheClickedSpin_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("weight"); // after the click and Up three times
        QTest::newRow("on its text") << "text"
                                     << "56";
        QTest::newRow("on its up arrow") << "up"
                                         << "57";
    }

    // After F6 onto "Taille", a click on "Poids actuel" makes Up step the weight, and
    // the height, the index and the verdict stay as they were.
    void aClickFocusesTheClickedSpin()
    {
        QFETCH(QString, where);
        QFETCH(QString, weight);
        press(QKeySequence(Qt::Key_F6));
        QCOMPARE(focused(), QStringLiteral("EDITTAILLE"));
        auto* poids = child<SpinEdit>("EDITPOIDS");
        QWidget* target = where == "up" ? static_cast<QWidget*>(poids->upButton()) : poids;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(focused(), QStringLiteral("EDITPOIDS"));
        for (int i = 0; i < 3; ++i)
            press(QKeySequence(Qt::Key_Up));
        QCOMPARE(poids->text(), weight);
        QCOMPARE(m_window->state().PoidsActuel, weight.toInt());
        QCOMPARE(child<QLineEdit>("EDITTAILLE")->text(), QStringLiteral("170"));
        QCOMPARE(m_window->state().Taille, 170);
    }

    // The blood panel typed in, each value one change of the consultation and one
    // calculation: F6 to the field, F2, the value, Enter.
    void theBloodPanelTypedIn()
    {
        press(QKeySequence(QStringLiteral("Ctrl+2")));
        QSignalSpy calculations(child<ChartView>("Chart2"), &ChartView::contentChanged);
        using valdorane::Input;
        const QList<std::pair<Input, const char*>> panel{{Input::EDITALBUMINE, "30"},
                                                         {Input::EDITPREALBUMINE, "150"},
                                                         {Input::EDITREACTIVE, "40"},
                                                         {Input::EDITMUCOIDE, "1200"},
                                                         {Input::EDITTRANSFERRINE, "1.8"},
                                                         {Input::EDITLYMPHOCYTES, "1200"}};
        for (const auto& [input, typed] : panel) {
            const QString field = QString::fromLatin1(valdorane::objectName(input));
            press(QKeySequence(Qt::Key_F6));
            QCOMPARE(focused(), field);
            press(QKeySequence(Qt::Key_F2));
            QCOMPARE(focused(), QStringLiteral("TypedEntryText"));
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
            auto* spin = child<SpinEdit>(field);
            // Each change of a field's text writes the consultation once.
            QSignalSpy changes(spin, &QLineEdit::textChanged);
            press(QKeySequence(Qt::Key_Return));
            QCOMPARE(focused(), field);
            QCOMPARE(changes.count(), 1);
            QCOMPARE(QString::fromStdString(m_window->consultation().text(input)), spin->text());
        }
        QCOMPARE(calculations.count(), panel.size());
        const valdorane::AssessmentState& state = m_window->state();
        QCOMPARE(state.Albumine, 30);
        QCOMPARE(state.Prealbumine, 150);
        QCOMPARE(state.CReactive, 40);
        QCOMPARE(state.Orosomucoide, 1200);
        QCOMPARE(state.Transferrine, 1.8);
        QCOMPARE(state.Lymphocytes, 1200);
        QCOMPARE(child<QLineEdit>("EDITTRANSFERRINE")->text(), QStringLiteral("1,8"));
    }

    // Ticking a criterion changes the diagnosis: the focused tick tells it.
    void aTickTellsTheDiagnosisItLeadsTo()
    {
        confirmShownValues();
        press(QKeySequence(QStringLiteral("Ctrl+4")));
        const QString before = spokenDiagnosis();
        auto* tick = child<FlatCheckBox>("CheckAPPORTS");
        tick->setFocus(Qt::TabFocusReason);
        AccessibleEvents events;
        press(QKeySequence(Qt::Key_Space));
        QVERIFY(tick->isChecked());
        const QString after = spokenDiagnosis();
        QVERIFY(after != before);
        QVERIFY(!text(QStringLiteral("LabelCIM10")).isEmpty());
        const auto told = events.of(tick, QAccessible::DescriptionChanged);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().description, after);
        QCOMPARE(told.first().name, QStringLiteral("Réduction de la prise alimentaire"));
        // And told at once, as a notification that shows.
        QWidget* note = Accessibility::shownAnnouncement(m_window);
        QVERIFY(note);
        QCOMPARE(accessible(note)->role(), QAccessible::Notification);
        QCOMPARE(accessible(note)->text(QAccessible::Name), after);
        QVERIFY(!events.of(note, QAccessible::ObjectShow).isEmpty());

        // A tick that leaves the diagnosis as it was tells nothing more.
        delete note;
        child<FlatCheckBox>("CheckABSORPTION")->setFocus(Qt::TabFocusReason);
        press(QKeySequence(Qt::Key_Space));
        QCOMPARE(spokenDiagnosis(), after);
        QVERIFY(!Accessibility::shownAnnouncement(m_window));
    }

    void aListTellsItsNewItem_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("pageKeys");
        QTest::newRow("sex") << "COMBOSEX"
                             << "Sexe"
                             << "Ctrl+1";
        QTest::newRow("period") << "COMBOPERIODE"
                                << "Perte de poids survenue"
                                << "Ctrl+4";
    }

    // A closed list stepped with Down keeps its caption as name and tells its new item
    // at once.
    void aListTellsItsNewItem()
    {
        QFETCH(QString, list);
        QFETCH(QString, caption);
        QFETCH(QString, pageKeys);
        confirmShownValues();
        // The synthesis page, built, tells any new diagnosis.
        press(QKeySequence(QStringLiteral("Ctrl+4")));
        press(QKeySequence(pageKeys));
        auto* combo = child<QComboBox>(list);
        combo->setFocus(Qt::TabFocusReason);
        const QString before = spokenDiagnosis();
        AccessibleEvents events;
        press(QKeySequence(Qt::Key_Down));
        const QString item = combo->currentText();
        QCOMPARE(combo->currentIndex(), 1);
        const auto told = events.of(combo, QAccessible::ValueChanged);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().value.toString(), item);
        QCOMPARE(told.first().name, caption);
        // Here the diagnosis stays as it was: the item is told alone.
        QCOMPARE(spokenDiagnosis(), before);
        QWidget* note = Accessibility::shownAnnouncement(m_window);
        QVERIFY(note);
        QCOMPARE(accessible(note)->text(QAccessible::Name), item);
    }

    // An answer changed from the keyboard tells the new total and its verdict.
    void anAnswerTellsTheNewTotal()
    {
        press(QKeySequence(QStringLiteral("Ctrl+3")));
        press(QKeySequence(Qt::SHIFT | Qt::Key_Tab));
        QCOMPARE(focused(), QStringLiteral("FlatRadioButton19"));
        press(QKeySequence(Qt::Key_Up));
        QCOMPARE(m_window->state().ScoreMNA, 9);
        QWidget* note = Accessibility::shownAnnouncement(m_window);
        QVERIFY(note);
        QCOMPARE(accessible(note)->text(QAccessible::Name), QStringLiteral("MNA SF : 9, Dénutrition possible"));
    }

    // The about window's addresses are read with their captions, and its fading line
    // as all that it shows in turn.
    void theAboutWindowTellsItsAddressesAndLines()
    {
        TProposForm& form = m_program->proposForm();
        form.build();
        QList<QAccessibleInterface*> texts;
        for (QAccessibleInterface* iface : tree(accessible(&form)))
            if (iface->role() == QAccessible::StaticText)
                texts << iface;
        auto named = [&](const QString& name) {
            return std::any_of(texts.begin(), texts.end(), [&](QAccessibleInterface* iface) {
                return iface->text(QAccessible::Name) == name;
            });
        };
        QVERIFY(named(QStringLiteral("Site Web : ") + TProposForm::webAddress()));
        QVERIFY(named(QStringLiteral("E mail : ") + TProposForm::mailAddress()));
        QVERIFY(!named(QStringLiteral("Site Web :")));
        QVERIFY(!named(QStringLiteral("E mail :")));
        QVERIFY(named(TProposForm::qualifications().join(QStringLiteral(". "))));
    }

    // The verdict a screen reader reads is that of the last calculation.
    void theChartTellsTheNewVerdict()
    {
        QAccessibleInterface* chart = accessible(child("Chart1"));
        QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Graphique : Dénutrition légère"));
        child<QLineEdit>("EDITPOIDS")->setText(QStringLiteral("70"));
        QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Graphique : Dénutrition absente"));
        QVERIFY(chart->text(QAccessible::Description).startsWith(QStringLiteral("ACTUEL : 70 ; HABITUEL : 68")));
    }
};

int main(int argc, char* argv[])
{
    // The print question is answered Escape: no printer is looked for.
    printtest::noScheduler();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestMainWindowAccess test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestMainWindowAccess.moc"
