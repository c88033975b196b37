// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Dialogs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

// The program's message boxes break a message only where it has a line break: a
// sentence is never cut in two, which QMessageBox does beyond about 500 pixels.
class TestDialogs : public QObject {
    Q_OBJECT

    // Opens the box the call makes, notes how many lines its text takes, answers it.
    static int linesShown(const std::function<void()>& call)
    {
        int lines = -1;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            QTest::qWait(50);
            if (label)
                lines = qRound(double(label->height()) / label->fontMetrics().lineSpacing());
            box->reject();
        });
        call();
        return lines;
    }

private slots:
    void sentencesStayWhole_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer") << true
                                    << "Aucune imprimante n'est installée : la fiche ne peut pas être imprimée.\n"
                                       "Voulez-vous l'enregistrer dans un fichier PDF ?";
        QTest::newRow("refused") << false
                                 << "La fiche n'a pas été imprimée sur l'imprimante « VALDORANE-TEST ».\n"
                                    "Raison donnée par le service d'impression : La destination « VALDORANE-TEST » "
                                    "n'accepte pas de tâche.\nVoulez-vous l'enregistrer dans un fichier PDF ?";
        QTest::newRow("error") << false
                               << "Le fichier « /home/medecin/NUTRITIONNEL-Clinique.pdf » "
                                  "n'a pas pu être enregistré : le disque est plein.";
    }
    void sentencesStayWhole()
    {
        QFETCH(bool, question);
        QFETCH(QString, message);
        const int lines = linesShown([&] {
            if (question)
                Dialogs::confirm(nullptr, message);
            else if (message.contains('\n'))
                Dialogs::confirmAfterFailure(nullptr, message);
            else
                Dialogs::showError(nullptr, message);
        });
        QCOMPARE(lines, int(message.count('\n')) + 1);
    }

    // What is to start on "Oui" starts while the box is still up, by key or by click;
    // any other answer starts nothing.
    void yesActsBeforeTheBoxCloses_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Return") << "Return" << true;
        QTest::newRow("click on Oui") << "&Oui" << true;
        QTest::newRow("click on Non") << "&Non" << false;
        QTest::newRow("Escape") << "Escape" << false;
    }
    void yesActsBeforeTheBoxCloses()
    {
        QFETCH(QString, answer);
        QFETCH(bool, yes);
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (answer == "Return" || answer == "Escape")
                QTest::keyClick(box, answer == "Return" ? Qt::Key_Return : Qt::Key_Escape);
            for (QAbstractButton* button : box->buttons())
                if (button->text() == answer)
                    button->click();
        });
        int calls = 0;
        bool boxUp = false;
        const bool answered = Dialogs::confirm(nullptr, "Imprimer le contenu de la fiche en cours ?", [&] {
            ++calls;
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            boxUp = box && box->isVisible();
        });
        QCOMPARE(answered, yes);
        QCOMPARE(calls, yes ? 1 : 0);
        QCOMPARE(boxUp, yes);
    }

    // However long a line or a path, the whole text is inside the box: the reason of a
    // failure after a long path is seen, on a small screen and on a wide one.
    void nothingIsCut_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        const QString deepFolder = "/home/medecin/" + QString("Consultations du service de gériatrie/").repeated(3);
        QTest::newRow("read-only disk") << "Le fichier « " + deepFolder +
                                               "NUTRITIONNEL-Clinique-21-12-2026.pdf » n'a pas pu être enregistré : le "
                                               "disque est en lecture seule."
                                        << "le disque est en lecture seule.";
        const QString oneWord = "/srv/" + QString("dossiers-des-patients-hospitalises-").repeated(6) + "a.pdf";
        QTest::newRow("path wider than the screen")
            << "Le fichier « " + oneWord + " » n'a pas pu être enregistré : le disque est plein."
            << "le disque est plein.";
    }
    void nothingIsCut()
    {
        QFETCH(QString, message);
        QFETCH(QString, reason);
        QString shown;
        QStringList cut;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            QTest::qWait(50);
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            const QRect inBox(label->mapTo(box, QPoint()), label->size());
            if (!box->rect().contains(inBox) || box->width() > box->screen()->availableGeometry().width())
                cut << "the text goes past the box's edge";
            // Every line, as the label lays it out, within the label.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            if (needed > label->height() || (!label->wordWrap() && label->sizeHint().width() > label->width()))
                cut << "the label is smaller than its text";
            for (const QString& line : label->text().split('\n'))
                for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
                    if (label->fontMetrics().horizontalAdvance(word) > label->width())
                        cut << word;
            shown = label->text();
            box->accept();
        });
        Dialogs::showError(nullptr, message);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
        QVERIFY(shown.replace('\n', ' ').endsWith(reason));
    }
};

QTEST_MAIN(TestDialogs)
#include "TestDialogs.moc"
