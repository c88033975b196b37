// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintTestSupport.h"

#include "app/Program.h"
#include "assessment/AssessmentError.h"
#include "assessment/BiologicalCalculation.h"
#include "assessment/ClinicalCalculation.h"
#include "assessment/ScreeningCalculation.h"
#include "assessment/TextRules.h"
#include "chart/BarChartPainter.h"
#include "printing/ReportSheet.h"
#include "qtsupport/QtNumberFormat.h"
#include "widgets/ChartView.h"
#include "widgets/Dialogs.h"
#include "widgets/FlatEdit.h"
#include "widgets/FlatRadioButton.h"
#include "widgets/FocusMark.h"
#include "widgets/MaskDateEdit.h"
#include "widgets/PictureBox.h"
#include "widgets/ResultField.h"
#include "widgets/SpinButton.h"
#include "widgets/SpinEdit.h"
#include "widgets/TypedEntry.h"
#include "windows/main/MainWindowControls.h"
#include "windows/main/PrintCommand.h"
#include "windows/main/ProgramForm.h"
#include "windows/secondary/FormuleForm.h"
#include "windows/secondary/ProposForm.h"
#include "windows/secondary/SecondaryWindow.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <utility>

using valdorane::AssessmentState;
using valdorane::ChartContent;
using valdorane::Input;
using valdorane::Output;
using valdorane::ResultChart;

namespace {

constexpr std::uint32_t seed = 20261220;
constexpr int eventCount = 3000;

QString qtText(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The calculations run once more, by the domain alone, on the texts and answers the
// window shows at the moment the window ran them, into results of its own. Every
// result field, chart and number of the window must equal these after each event;
// a failure leaves the later results as they were, here as there.
class Mirror : public valdorane::AssessmentForm {
public:
    explicit Mirror(QWidget* window) : m_window(window)
    {
        for (std::size_t c = 0; c < charts.size(); ++c)
            charts[c] = chart(static_cast<ResultChart>(c))->content();
    }

    std::string inputText(Input input) const override
    {
        QWidget* control = m_window->findChild<QWidget*>(QString::fromLatin1(objectName(input)));
        if (auto* list = qobject_cast<QComboBox*>(control))
            return list->currentText().toStdString();
        return qobject_cast<QLineEdit*>(control)->text().toStdString();
    }
    bool isAnswerSelected(int button) const override
    {
        return m_window->findChild<FlatRadioButton*>(QStringLiteral("FlatRadioButton%1").arg(button))->isChecked();
    }
    void setResult(Output output, double value) override
    {
        results[valdorane::indexOf(output)] = valdorane::TextRules::numberText(value, numberFormat());
    }
    void showChart(ResultChart which, const ChartContent& content) override
    {
        charts[static_cast<std::size_t>(which)] = content;
    }
    valdorane::NumberFormat numberFormat() const override { return QtNumberFormat::system(); }

    void run(void (*calculation)(AssessmentState&, valdorane::AssessmentForm&))
    {
        try {
            calculation(state, *this);
        } catch (const valdorane::AssessmentError& error) {
            expectedErrors << Dialogs::withFullStop(QString::fromUtf8(error.what()));
        }
    }

    ChartView* chart(ResultChart which) const
    {
        return m_window->findChild<ChartView*>(QString::fromLatin1(objectName(which)));
    }

    AssessmentState state;
    std::array<std::string, 10> results;
    std::array<ChartContent, 3> charts;
    QStringList expectedErrors;

private:
    QWidget* m_window;
};

// Answers whatever modal window comes up, at random but as a user can: a button
// clicked, Enter or Escape on a message box; a name or Cancel in the save dialog;
// a right click on the formula and about windows. Records what it saw and chose.
class RandomAnswerer : public QObject {
public:
    RandomAnswerer(std::mt19937& random, const QString& folder) : m_random(random), m_folder(folder)
    {
        connect(&m_timer, &QTimer::timeout, this, &RandomAnswerer::tick);
        m_timer.start(5);
        qApp->installEventFilter(this);
    }

    // The formula and about windows are hidden, not destroyed: one shown again before
    // the timer saw it hidden is a new modal window all the same.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == m_last)
            m_last = nullptr;
        return false;
    }

    QStringList errorTexts;  // error boxes of the calculations
    QStringList refusals;    // "Imprimer" refused: the page's results do not follow from its inputs
    int dateBoxes = 0;       // "Valeur d'entrée incorrecte..." of the birth date
    int quitAnsweredYes = 0; // quit questions answered "Oui", or work not saved let go or saved on quitting
    QStringList savedFiles;  // the PDFs and records the save dialog was told to write
    QStringList unrecorded;  // a consultation that could not be recorded, told
    // What the question on work not saved was asked for, and whether the command went on.
    enum class Asking { Other, Quit, Nouveau };
    Asking asking = Asking::Other;
    bool proceeded = true;
    QString unexpected; // a modal window nobody expected

private:
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    void tick()
    {
        if (m_last && !m_last->isVisible())
            m_last = nullptr;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last)
            return;
        m_last = modal;
        std::function<void(QWidget*)> answer = choose(modal);
        // From a timer of its own, so that this one keeps watching during the answer.
        QTimer::singleShot(0, this, [answer, target = QPointer<QWidget>(modal)] {
            if (target)
                answer(target);
        });
    }

    std::function<void(QWidget*)> choose(QWidget* modal)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            return chooseForBox(box);
        if (qobject_cast<QFileDialog*>(modal)) {
            const bool forWork = std::exchange(m_savingWork, false);
            if (chance(0.15))
                return printtest::DialogScript::cancel();
            if (forWork) {
                proceeded = true;
                if (asking == Asking::Quit)
                    ++quitAnsweredYes;
            }
            savedFiles << QStringLiteral("%1/fiche-%2.pdf").arg(m_folder).arg(savedFiles.size());
            return printtest::DialogScript::saveAs(savedFiles.back());
        }
        if (qobject_cast<SecondaryWindow*>(modal)) {
            return [](QWidget* window) {
                const QPoint at(window->width() / 2, window->height() / 2);
                QContextMenuEvent menu(QContextMenuEvent::Mouse, at, window->mapToGlobal(at));
                QApplication::sendEvent(window, &menu);
            };
        }
        unexpected = modal->metaObject()->className() + QStringLiteral(" ") + modal->objectName();
        return [](QWidget* window) { window->close(); };
    }

    std::function<void(QWidget*)> chooseForBox(QMessageBox* box)
    {
        const QString text = box->text();
        if (box->objectName() == QLatin1String("ErrorBox")) {
            if (text.startsWith(QStringLiteral("Valeur d'entrée incorrecte")))
                ++dateBoxes;
            else if (text.startsWith(QStringLiteral("La fiche n'est pas imprimée : ")))
                refusals << text;
            else if (text.startsWith(QStringLiteral("La consultation n'a pas été enregistrée : "))) {
                unrecorded << text;
                m_savingWork = false;
            } else
                errorTexts << text;
            return keyOrClick(chance(0.5) ? Qt::Key_Return : Qt::Key_Escape, QStringLiteral("OK"));
        }
        if (box->objectName() == QLatin1String("SaveQuestion"))
            return chooseForWork();
        const bool quit = text == Tprogramform::quitQuestion();
        const bool yes = chance(quit ? 0.3 : 0.8);
        if (quit && yes)
            ++quitAnsweredYes;
        // Enter takes the default "Oui", Escape "Non".
        return keyOrClick(yes ? Qt::Key_Return : Qt::Key_Escape, yes ? QStringLiteral("&Oui") : QStringLiteral("&Non"));
    }

    // The question on work not saved: saved (the command goes on once the file is
    // chosen), let go (it goes on), or Annuler (it does not).
    std::function<void(QWidget*)> chooseForWork()
    {
        proceeded = false;
        const int choice = std::uniform_int_distribution<int>(0, 2)(m_random);
        if (choice == 0) {
            m_savingWork = true;
            return keyOrClick(Qt::Key_Return, QStringLiteral("&Enregistrer…"));
        }
        if (choice == 1) {
            proceeded = true;
            if (asking == Asking::Quit)
                ++quitAnsweredYes;
            return keyOrClick(Qt::Key_N, QStringLiteral("&Ne pas enregistrer"));
        }
        return keyOrClick(Qt::Key_Escape, QStringLiteral("&Annuler"));
    }

    std::function<void(QWidget*)> keyOrClick(Qt::Key key, const QString& button)
    {
        if (chance(0.5))
            return [key](QWidget* box) { QTest::keyClick(box, key); };
        return [button](QWidget* widget) {
            auto* box = static_cast<QMessageBox*>(widget);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button || (button == QLatin1String("OK") && box->buttons().size() == 1))
                    return QTest::mouseClick(b, Qt::LeftButton);
        };
    }

    std::mt19937& m_random;
    QString m_folder;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    // The next file dialog is the one of work being saved before a command.
    bool m_savingWork = false;
};

// QCoreApplication::quit() as the quit question's "Oui" sends it: counted, not obeyed.
class QuitCounter : public QObject {
public:
    int quits = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit) {
            ++quits;
            return true;
        }
        return false;
    }
};

} // namespace

// Thousands of random user events on the real main window, with a fixed seed. After
// each: nothing escaped, results and charts equal the domain's own run on the texts
// shown, every screening question has one answer, and only expected boxes came up.
class TestRandomUse : public QObject {
    Q_OBJECT

    std::mt19937 m_random{seed};
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Program> m_program;
    Tprogramform* m_window = nullptr;
    std::unique_ptr<Mirror> m_mirror;
    std::unique_ptr<RandomAnswerer> m_answerer;
    QuitCounter m_quitCounter;
    int m_helpCalls = 0;
    int m_expectedHelpCalls = 0;
    int m_printsChecked = 0;
    QStringList m_failures;
    QString m_lastEvent;
    QMap<QString, int> m_eventCounts;

    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    template <typename T> T* pick(const QList<T*>& items)
    {
        return items.isEmpty() ? nullptr : items.at(uniform(0, int(items.size()) - 1));
    }

    template <typename T = QWidget> T* child(const QString& name) const { return m_window->findChild<T*>(name); }
    QWidget* page() const { return child<QStackedWidget>(QStringLiteral("Notebook1"))->currentWidget(); }

    // Recorded, and the run goes on to show what else breaks, up to a few faults.
    void fail(const QString& why)
    {
        const QString failure = why + QStringLiteral(" (event: ") + m_lastEvent + u')';
        if (!m_failures.contains(failure))
            m_failures << failure;
    }

    // What a user would see again after a modal box on a platform that does not
    // give the activation back by itself.
    void reactivate()
    {
        if (m_window->isActiveWindow())
            return;
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window, 1000))
            fail(QStringLiteral("the window cannot be activated again"));
    }

    // Mouse and keys come in through the window, as the platform delivers them: to
    // whatever lies at that point, nothing while a modal window blocks it.
    void mouse(QWidget* target, Qt::MouseButton button, QPoint at = QPoint(-1, -1))
    {
        reactivate();
        if (at == QPoint(-1, -1))
            at = target->rect().center();
        QTest::mouseClick(m_window->windowHandle(), button, {}, target->mapTo(m_window, at));
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        reactivate();
        QTest::keyClick(m_window->windowHandle(), key, modifiers);
    }

    // Lets what the event queued happen (a box may come once a focus change is over)
    // and waits for the answerer to close any box that came.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A print's answer comes from another thread, and its boxes after it.
        QDeadlineTimer deadline(15000);
        while ((QApplication::activeModalWidget() || m_window->printCommand().isRunning()) && !deadline.hasExpired())
            QTest::qWait(5);
        QCoreApplication::processEvents();
    }

    // ---- Events ----------------------------------------------------------------

    void stepClick()
    {
        SpinEdit* spin = pick(page()->findChildren<SpinEdit*>());
        if (!spin)
            return pageCommand();
        SpinButton* button = chance(0.5) ? spin->upButton() : spin->downButton();
        m_lastEvent = QStringLiteral("click %1 of %2").arg(button->objectName(), spin->objectName());
        mouse(button, Qt::LeftButton);
    }

    void stepKey()
    {
        auto* spin = qobject_cast<SpinEdit*>(QApplication::focusWidget());
        if (!spin || !spin->isVisible())
            return stepClick();
        const Qt::Key key = chance(0.5) ? Qt::Key_Up : Qt::Key_Down;
        m_lastEvent = QStringLiteral("key %1 in %2").arg(key == Qt::Key_Up ? "Up" : "Down", spin->objectName());
        this->key(key);
    }

    // Pressed for a while; sometimes the pointer slides off before the release. The
    // repeat timer's ticks are driven, as many as the time held would have brought.
    void holdArrow()
    {
        SpinEdit* spin = pick(page()->findChildren<SpinEdit*>());
        if (!spin)
            return pageCommand();
        SpinButton* button = chance(0.5) ? spin->upButton() : spin->downButton();
        const int held = uniform(300, 750);
        const bool slideOff = chance(0.2);
        m_lastEvent = QStringLiteral("hold %1 of %2 for %3 ms%4")
                          .arg(button->objectName(), spin->objectName())
                          .arg(held)
                          .arg(slideOff ? " and slide off" : "");
        const QPoint centre = button->mapTo(m_window, button->rect().center());
        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, centre);
        auto ticks = [button, this](int count) {
            for (int i = 0; i < count && button->repeatTimer().isActive(); ++i) {
                button->repeat();
                settle();
            }
        };
        ticks(held < SpinButton::firstRepeatMs ? 0 : 1 + (held - SpinButton::firstRepeatMs) / SpinButton::repeatMs);
        QPoint releaseAt = centre;
        if (slideOff) {
            releaseAt = centre - QPoint(40, 0);
            QTest::mouseMove(m_window->windowHandle(), releaseAt);
            ticks(uniform(0, 2));
        }
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, releaseAt);
        settle();
        // A tick already under way may still come once (a box that came up during a
        // step took the release); after that it must be over.
        ticks(1);
        if (button->repeatTimer().isActive()) {
            fail(QStringLiteral("%1 of %2 keeps stepping after its release")
                     .arg(button->objectName(), spin->objectName()));
            mouse(button, Qt::LeftButton); // a click of its own stops it
            settle();
        }
    }

    // A right click on the text gives the focus and opens the edit menu; its Delete
    // removes the selection, Undo takes the last change back.
    void editMenu()
    {
        SpinEdit* spin = pick(page()->findChildren<SpinEdit*>());
        if (!spin)
            return pageCommand();
        const int dateBoxes = m_answerer->dateBoxes;
        mouse(spin, Qt::RightButton, QPoint(8, spin->height() / 2));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            // Leaving an unfinished birth date brings its box, which closes the menu.
            settle();
            if (m_answerer->dateBoxes == dateBoxes)
                fail(QStringLiteral("no edit menu on %1").arg(spin->objectName()));
            return;
        }
        const int choice = uniform(0, 9);
        const QString wanted = choice < 6   ? QStringLiteral("edit-delete")
                               : choice < 8 ? QStringLiteral("edit-undo")
                                            : QString();
        m_lastEvent =
            QStringLiteral("edit menu of %1: %2").arg(spin->objectName(), wanted.isEmpty() ? "closed" : wanted);
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (!wanted.isEmpty() && a->objectName() == wanted)
                action = a;
        menu->close();
        if (action && action->isEnabled()) {
            ++m_eventCounts[QStringLiteral("edit menu ") + wanted + QStringLiteral(" triggered")];
            action->trigger();
        }
        settle();
    }

    // With the keyboard in a spin field: move the caret, maybe select, then Delete.
    void deleteKey()
    {
        auto* spin = qobject_cast<SpinEdit*>(QApplication::focusWidget());
        if (!spin || !spin->isVisible())
            return editMenu();
        static const Qt::Key moves[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right};
        for (int i = uniform(0, 3); i > 0; --i)
            key(moves[uniform(0, 3)], chance(0.2) ? Qt::ShiftModifier : Qt::NoModifier);
        m_lastEvent = QStringLiteral("Delete in %1 \"%2\" at %3")
                          .arg(spin->objectName(), spin->text())
                          .arg(spin->cursorPosition());
        key(Qt::Key_Delete);
    }

    // Letters, Backspace, Enter, paste: all refused by a spin field; a digit opens its
    // typed entry, which Escape closes without a change.
    void typeIntoSpin()
    {
        auto* spin = qobject_cast<SpinEdit*>(QApplication::focusWidget());
        if (!spin || !spin->isVisible())
            return editMenu();
        const QString before = spin->text();
        m_lastEvent = QStringLiteral("typing into %1").arg(spin->objectName());
        switch (uniform(0, 5)) {
        case 0:
            QTest::keyClicks(spin, QStringLiteral("a+"));
            break;
        case 1:
            QTest::keyClick(spin, Qt::Key_Backspace);
            break;
        case 2:
            QTest::keyClick(spin, Qt::Key_Return);
            break;
        case 3:
            QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
            break;
        case 4:
            QTest::keyClick(spin, Qt::Key_7);
            if (!spin->typedEntry())
                return fail(QStringLiteral("a digit opened no typed entry in %1").arg(spin->objectName()));
            QTest::keyClick(spin->typedEntry()->editor(), Qt::Key_Escape);
            break;
        default:
            QTest::keyClick(spin, Qt::Key_X, Qt::ControlModifier);
            break;
        }
        if (spin->text() != before)
            fail(QStringLiteral("%1 took typed text: \"%2\" -> \"%3\"").arg(spin->objectName(), before, spin->text()));
    }

    // A click into a name field, which takes the focus, or onto a chart, which does not.
    void leaveField()
    {
        QWidget* target = nullptr;
        switch (uniform(0, 2)) {
        case 0:
            target = child(QStringLiteral("EditNOM"));
            break;
        case 1:
            target = child(QStringLiteral("EditPRENOM"));
            break;
        default:
            target = pick(page()->findChildren<ChartView*>());
            break;
        }
        m_lastEvent = QStringLiteral("leave %1 for %2")
                          .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "nothing",
                               target->objectName());
        mouse(target, Qt::LeftButton, QPoint(5, 5));
        settle();
    }

    void sexList()
    {
        auto* sex = child<QComboBox>(QStringLiteral("COMBOSEX"));
        if (!sex->isVisible())
            return pageCommand();
        m_lastEvent = QStringLiteral("sex list");
        sex->setFocus(Qt::TabFocusReason);
        key(chance(0.5) ? Qt::Key_Down : Qt::Key_Up);
    }

    void radioClick()
    {
        FlatRadioButton* answer = pick(page()->findChildren<FlatRadioButton*>());
        if (!answer)
            return pageCommand();
        m_lastEvent = QStringLiteral("answer %1").arg(answer->objectName());
        if (chance(0.8)) {
            mouse(answer, Qt::LeftButton, QPoint(6, answer->height() / 2));
        } else {
            answer->setFocus(Qt::TabFocusReason);
            key(Qt::Key_Space);
        }
    }

    void clickIcon(const QString& name)
    {
        m_lastEvent = QStringLiteral("command %1").arg(name);
        mouse(child(name), Qt::LeftButton);
    }

    void pageCommand()
    {
        static const char* const icons[] = {"Image3", "Image4", "Image20"};
        clickIcon(QString::fromLatin1(icons[uniform(0, 2)]));
    }

    void nouveau()
    {
        // Leaving a spin field may bring its text into bounds; nothing else may change.
        const bool fromSpin = qobject_cast<SpinEdit*>(QApplication::focusWidget()) != nullptr;
        const QStringList spins = spinTexts();
        m_answerer->asking = RandomAnswerer::Asking::Nouveau;
        m_answerer->proceeded = true;
        clickIcon(QStringLiteral("Image5"));
        settle();
        m_answerer->asking = RandomAnswerer::Asking::Other;
        // Work not saved was kept, as asked: nothing changed.
        if (!m_answerer->proceeded)
            return;
        if (child<QLineEdit>(QStringLiteral("EditNOM"))->text() != QString() ||
            child<QLineEdit>(QStringLiteral("EditPRENOM"))->text() != QString() ||
            child<MaskDateEdit>(QStringLiteral("EditNAISSANCE"))->firstIncompletePosition() < 0)
            fail(QStringLiteral("\"Nouveau\" left identity text"));
        if (!fromSpin && spinTexts() != spins)
            fail(QStringLiteral("\"Nouveau\" changed a measurement"));
    }

    QStringList spinTexts() const
    {
        QStringList texts;
        for (SpinEdit* spin : m_window->findChildren<SpinEdit*>())
            texts << spin->text();
        return texts;
    }

    // "Imprimer": refused when the page's calculation stops on the texts shown, else what
    // the answerer saves must be one A4 page carrying the page's chart.
    void print()
    {
        const qsizetype before = m_answerer->savedFiles.size();
        const qsizetype refusals = m_answerer->refusals.size();
        const QString chartName = page()->findChild<ChartView*>()->objectName();
        static const QMap<QString, void (*)(AssessmentState&, valdorane::AssessmentForm&)> calculations{
            {QStringLiteral("Chart1"), &valdorane::ClinicalCalculation::run},
            {QStringLiteral("Chart2"), &valdorane::BiologicalCalculation::run},
            {QStringLiteral("Chart3"), &valdorane::ScreeningCalculation::run}};
        Mirror probe = *m_mirror;
        probe.expectedErrors.clear();
        probe.run(calculations[chartName]);
        const bool stale = !probe.expectedErrors.isEmpty();
        clickIcon(QStringLiteral("Image11"));
        settle();
        if ((m_answerer->refusals.size() > refusals) != stale)
            fail(QStringLiteral("\"Imprimer\" %1 results that %2 from the inputs")
                     .arg(stale ? QStringLiteral("printed") : QStringLiteral("refused"),
                          stale ? QStringLiteral("do not follow") : QStringLiteral("follow")));
        if (m_answerer->savedFiles.size() == before)
            return;
        const QString file = m_answerer->savedFiles.back();
        if (!QFile::exists(file))
            return fail(QStringLiteral("no PDF at %1").arg(file));
        if (printtest::pdfInfo(file, QStringLiteral("Pages")) != QLatin1String("1"))
            fail(QStringLiteral("%1 is not one page").arg(file));
        static const QMap<QString, QString> sheets{{QStringLiteral("Chart1"), QStringLiteral("QuickReportImage")},
                                                   {QStringLiteral("Chart2"), QStringLiteral("QuickReportImage1")},
                                                   {QStringLiteral("Chart3"), QStringLiteral("QuickReportImage2")}};
        if (child<ReportSheet>(sheets[chartName])->chart() != child<ChartView>(chartName)->content())
            fail(QStringLiteral("the sheet of %1 does not carry its chart").arg(chartName));
        QFile::remove(file);
        ++m_printsChecked;
    }

    void secondaryWindow() { clickIcon(chance(0.5) ? QStringLiteral("Image2") : QStringLiteral("Image7")); }

    void help()
    {
        ++m_expectedHelpCalls;
        if (chance(0.5)) {
            clickIcon(QStringLiteral("Image9"));
        } else {
            m_lastEvent = QStringLiteral("F1");
            key(Qt::Key_F1);
        }
    }

    // "Quitter", or a right click on anything that is not a text field.
    void quit()
    {
        m_answerer->asking = RandomAnswerer::Asking::Quit;
        quitBy();
        settle();
        m_answerer->asking = RandomAnswerer::Asking::Other;
    }

    void quitBy()
    {
        if (chance(0.5))
            return clickIcon(QStringLiteral("Image6"));
        QList<QWidget*> targets;
        for (QWidget* w : page()->findChildren<QWidget*>())
            if (qobject_cast<QLabel*>(w) || qobject_cast<ChartView*>(w) || qobject_cast<FlatRadioButton*>(w))
                targets << w;
        targets << child(QStringLiteral("Image1")) << child(QStringLiteral("Label5"));
        QWidget* target = pick(targets);
        m_lastEvent = QStringLiteral("right click on %1").arg(target->objectName());
        mouse(target, Qt::RightButton, QPoint(3, 3));
    }

    void typeIdentity()
    {
        static const QString pieces[] = {
            QStringLiteral("Dupont"), QStringLiteral("é"), QStringLiteral("<b>X</b>"), QStringLiteral(" ")};
        auto* field = child<QLineEdit>(chance(0.5) ? QStringLiteral("EditNOM") : QStringLiteral("EditPRENOM"));
        m_lastEvent = QStringLiteral("typing into %1").arg(field->objectName());
        mouse(field, Qt::LeftButton);
        if (chance(0.3))
            key(Qt::Key_Backspace);
        else
            for (const QChar c : pieces[uniform(0, 3)])
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // A digit, a deletion, Escape (the text on entry back) or Enter (the check).
    void birthDate()
    {
        auto* date = child<MaskDateEdit>(QStringLiteral("EditNAISSANCE"));
        m_lastEvent = QStringLiteral("birth date");
        mouse(date, Qt::LeftButton, QPoint(4, 4));
        static const Qt::Key keys[] = {
            Qt::Key_0, Qt::Key_5, Qt::Key_9, Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Return};
        key(keys[uniform(0, 6)]);
    }

    void randomEvent()
    {
        struct Kind {
            int weight;
            void (TestRandomUse::*event)();
            const char* name;
        };
        static const Kind kinds[] = {
            {26, &TestRandomUse::stepClick, "step click"},
            {10, &TestRandomUse::stepKey, "step key"},
            {1, &TestRandomUse::holdArrow, "held arrow"},
            {8, &TestRandomUse::editMenu, "edit menu"},
            {8, &TestRandomUse::deleteKey, "Delete key"},
            {3, &TestRandomUse::typeIntoSpin, "typing into a spin"},
            {7, &TestRandomUse::leaveField, "leaving a field"},
            {4, &TestRandomUse::sexList, "sex list"},
            {10, &TestRandomUse::radioClick, "answer"},
            {9, &TestRandomUse::pageCommand, "page command"},
            {2, &TestRandomUse::nouveau, "Nouveau"},
            {2, &TestRandomUse::print, "Imprimer"},
            {1, &TestRandomUse::secondaryWindow, "Formules / A propos"},
            {1, &TestRandomUse::help, "Aide / F1"},
            {2, &TestRandomUse::quit, "quit question"},
            {3, &TestRandomUse::typeIdentity, "identity"},
            {2, &TestRandomUse::birthDate, "birth date"},
        };
        int total = 0;
        for (const Kind& k : kinds)
            total += k.weight;
        int draw = uniform(0, total - 1);
        for (const Kind& k : kinds) {
            if (draw < k.weight) {
                ++m_eventCounts[QString::fromLatin1(k.name)];
                m_lastEvent = QString::fromLatin1(k.name);
                (this->*k.event)();
                return;
            }
            draw -= k.weight;
        }
    }

    // ---- Checks ----------------------------------------------------------------

    void checkAfterEvent()
    {
        for (std::size_t o = 0; o < m_mirror->results.size(); ++o) {
            const QString name = QString::fromLatin1(valdorane::objectName(static_cast<Output>(o)));
            const QString shown = child<ResultField>(name)->text();
            const QString expected = qtText(m_mirror->results[o]);
            if (shown != expected)
                fail(QStringLiteral("%1 shows \"%2\", the calculation gives \"%3\"").arg(name, shown, expected));
        }
        for (std::size_t c = 0; c < m_mirror->charts.size(); ++c)
            if (m_mirror->chart(static_cast<ResultChart>(c))->content() != m_mirror->charts[c])
                fail(QStringLiteral("Chart%1 does not show its page's content").arg(c + 1));
        if (!(m_window->state() == m_mirror->state))
            fail(QStringLiteral("the assessment's numbers differ from the calculation's"));

        QSet<QWidget*> groups;
        for (FlatRadioButton* answer : m_window->findChildren<FlatRadioButton*>())
            groups.insert(answer->parentWidget());
        for (QWidget* group : groups) {
            int selected = 0;
            for (FlatRadioButton* answer : group->findChildren<FlatRadioButton*>(Qt::FindDirectChildrenOnly))
                selected += answer->isChecked();
            if (selected != 1)
                fail(QStringLiteral("%1 has %2 selected answers").arg(group->objectName()).arg(selected));
        }

        if (m_answerer->errorTexts != m_mirror->expectedErrors)
            fail(QStringLiteral("error boxes [%1], expected [%2]")
                     .arg(m_answerer->errorTexts.join(" | "), m_mirror->expectedErrors.join(" | ")));
        if (m_quitCounter.quits != m_answerer->quitAnsweredYes)
            fail(QStringLiteral("%1 quit requests for %2 \"Oui\"")
                     .arg(m_quitCounter.quits)
                     .arg(m_answerer->quitAnsweredYes));
        if (m_helpCalls != m_expectedHelpCalls)
            fail(QStringLiteral("%1 help calls, expected %2").arg(m_helpCalls).arg(m_expectedHelpCalls));
        if (!m_answerer->unexpected.isEmpty())
            fail(QStringLiteral("unexpected modal window ") + m_answerer->unexpected);
        if (QApplication::activeModalWidget())
            fail(QStringLiteral("a modal window stayed open"));
    }

    // What the visible chart shows, pixel for pixel, is its content drawn by the painter,
    // framed when it has the focus.
    void checkChartPixels()
    {
        auto* chart = page()->findChild<ChartView*>();
        QImage expected(chart->size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter painter(&expected);
            BarChartPainter::paint(
                painter, QRectF(chart->rect()), chart->content(), chart->style(), QtNumberFormat::system());
            if (chart->hasFocus())
                drawFocusFrame(painter, chart->rect());
        }
        const QImage shown = chart->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (shown != expected)
            fail(QStringLiteral("%1 on screen is not its content").arg(chart->objectName()));
    }

    void drive()
    {
        for (int i = 0; i < eventCount && m_failures.size() < 5; ++i) {
            reactivate();
            try {
                randomEvent();
            } catch (const std::exception& error) {
                fail(QStringLiteral("exception escaped: ") + QString::fromUtf8(error.what()));
            }
            settle();
            checkAfterEvent();
            if (i % 100 == 0)
                checkChartPixels();
        }
    }

private slots:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        qApp->installEventFilter(&m_quitCounter);
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void randomEvents()
    {
        m_program = std::make_unique<Program>(
            *qApp,
            Tprogramform::HelpCalls{[this](QWidget*) { ++m_helpCalls; }, [this](QWidget*, int) { ++m_helpCalls; }});
        m_window = &m_program->programform();

        // Bound after the window's own handlers, so each runs just after the window's run:
        // asking for a control of the pages it builds after its first paint builds them
        // now, with the window's handlers.
        m_window->controls().answer(1);
        m_mirror = std::make_unique<Mirror>(m_window);
        Mirror* mirror = m_mirror.get();
        auto clinical = [mirror] { mirror->run(&valdorane::ClinicalCalculation::run); };
        auto biological = [mirror] { mirror->run(&valdorane::BiologicalCalculation::run); };
        auto screening = [mirror] { mirror->run(&valdorane::ScreeningCalculation::run); };
        for (const char* name : {"EDITTAILLE", "EDITPOIDS", "EDITPOIDS2", "EDITTRICIPITAL", "EDITBRACHIALE"})
            connect(child<SpinEdit>(name), &QLineEdit::textChanged, this, clinical);
        connect(child<QComboBox>("COMBOSEX"), &QComboBox::currentIndexChanged, this, clinical);
        for (const char* name :
             {"EDITALBUMINE", "EDITPREALBUMINE", "EDITREACTIVE", "EDITMUCOIDE", "EDITTRANSFERRINE", "EDITLYMPHOCYTES"})
            connect(child<SpinEdit>(name), &QLineEdit::textChanged, this, biological);
        for (FlatRadioButton* answer : m_window->findChildren<FlatRadioButton*>())
            connect(answer, &FlatRadioButton::clicked, this, screening);
        connect(child<PictureBox>("Image4"), &PictureBox::clicked, this, biological);
        connect(child<PictureBox>("Image20"), &PictureBox::clicked, this, screening);

        m_answerer = std::make_unique<RandomAnswerer>(m_random, m_folder->path());
        m_program->show();
        clinical(); // the window's showing ran it
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        checkAfterEvent();
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QStringLiteral("\n"))));

        // Inside the application's loop, so that "Oui" to the quit question really
        // asks the application to quit.
        QTimer::singleShot(0, this, [this] {
            drive();
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        // What the run went through, for the log.
        QString counts;
        for (auto it = m_eventCounts.cbegin(); it != m_eventCounts.cend(); ++it)
            counts += QStringLiteral("%1: %2; ").arg(it.key()).arg(it.value());
        qInfo("%s", qPrintable(counts));
        qInfo("error boxes %d, date boxes %d, quit requests %d, PDFs checked %d, prints refused %d",
              int(m_answerer->errorTexts.size()),
              m_answerer->dateBoxes,
              m_quitCounter.quits,
              m_printsChecked,
              int(m_answerer->refusals.size()));
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QStringLiteral("\n"))));
        checkChartPixels();
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QStringLiteral("\n"))));

        // The run reached the paths it is meant to.
        QVERIFY(m_eventCounts.value(QStringLiteral("edit menu edit-delete triggered")) > 0);
        QVERIFY(m_eventCounts.value(QStringLiteral("edit menu edit-undo triggered")) > 0);
        QVERIFY(!m_answerer->errorTexts.isEmpty());
        QVERIFY(m_quitCounter.quits > 0);
        QVERIFY(m_printsChecked > 0);
    }

    void cleanupTestCase()
    {
        m_answerer.reset();
        m_program.reset();
        m_window = nullptr;
    }
};

int main(int argc, char* argv[])
{
    // No printer, whatever this machine has, so that every print is offered as a PDF.
    printtest::noScheduler();
    QApplication app(argc, argv);
    TestRandomUse test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestRandomUse.moc"
