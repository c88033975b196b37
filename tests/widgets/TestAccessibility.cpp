// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Accessibility.h"
#include "widgets/PictureBox.h"

#include <QAccessibleActionInterface>
#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList childNames(QAccessibleInterface* parent)
{
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->object()->objectName();
    return names;
}

// A window that hides its decorations, as our windows do.
template <typename Window> struct Decorated {
    Window window;
    Decorated()
    {
        Accessibility::hideDecorationsIn(&window);
        add<QLabel>("rule")->setText(QString(80, u'_'));
        add<QLabel>("caption")->setText(QStringLiteral("Nom"));
        QWidget* band = add<QWidget>("band");
        auto* banner = new PictureBox(QStringLiteral(":/none.svg"), band);
        banner->setObjectName(QStringLiteral("banner"));
        add<QWidget>("field");
        Accessibility::setDecorative(window.template findChild<QWidget*>(QStringLiteral("rule")));
        Accessibility::setDecorative(band);
    }
    template <typename Child> Child* add(const char* name)
    {
        auto* child = new Child(&window);
        child->setObjectName(QString::fromLatin1(name));
        return child;
    }
};

} // namespace

// What assistive technology is shown of our windows and pictures.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void decorationsAreLeftOut()
    {
        Decorated<QWidget> decorated;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&decorated.window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(childNames(window), (QStringList{"caption", "field"}));
        QAccessibleInterface* field = window->child(1);
        QCOMPARE(window->indexOfChild(field), 1);
        QCOMPARE(field->parent()->object(), &decorated.window);
        QVERIFY(!window->child(2));
        QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(
                     decorated.window.findChild<QWidget*>(QStringLiteral("rule")))),
                 -1);

        // A decoration marked later is left out from then on.
        Accessibility::setDecorative(decorated.window.findChild<QWidget*>(QStringLiteral("caption")));
        QCOMPARE(childNames(window), QStringList{"field"});
    }

    void aDialogStaysADialog()
    {
        Decorated<QDialog> decorated;
        decorated.window.setAccessibleName(QStringLiteral("Formules"));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&decorated.window);
        QCOMPARE(window->role(), QAccessible::Dialog);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Formules"));
        QCOMPARE(childNames(window), (QStringList{"caption", "field"}));
    }

    // Elsewhere nothing changes: Qt's own interface, every child listed.
    void otherWindowsListEveryChild()
    {
        QWidget window;
        auto* rule = new QLabel(QString(80, u'_'), &window);
        Accessibility::setDecorative(rule);
        QCOMPARE(QAccessible::queryAccessibleInterface(&window)->childCount(), 1);
    }

    // What is told in one turn of the event loop is told as one, in order; what comes
    // later is told on its own.
    void announcementsOfOneTurnAreToldTogether()
    {
        QWidget window;
        auto told = [&] {
            QWidget* note = Accessibility::shownAnnouncement(&window);
            return note ? QAccessible::queryAccessibleInterface(note)->text(QAccessible::Name) : QString();
        };
        Accessibility::announce(&window, QStringLiteral("en 6 mois"));
        Accessibility::announce(&window, QStringLiteral("Dénutrition modérée"));
        QCOMPARE(told(), QStringLiteral("en 6 mois. Dénutrition modérée"));
        QCOMPARE(window.findChildren<QWidget*>().size(), 1);
        QCoreApplication::processEvents();
        Accessibility::announce(&window, QStringLiteral("Féminin"));
        QCOMPARE(told(), QStringLiteral("Féminin"));
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("clickable");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<int>("clicksByPress");
        QTest::newRow("command icon") << true << QAccessible::Button << 1;
        QTest::newRow("picture") << false << QAccessible::Graphic << 0;
    }

    // A clickable picture is a push button named by its caption, pressed as clicked.
    void pictures()
    {
        QFETCH(bool, clickable);
        QFETCH(QAccessible::Role, role);
        QFETCH(int, clicksByPress);
        PictureBox picture(QStringLiteral(":/none.svg"));
        picture.setAccessibleName(QStringLiteral("Imprimer"));
        picture.setToolTip(QStringLiteral("Imprimer (Ctrl+P)"));
        picture.setClickable(clickable);
        QSignalSpy clicks(&picture, &PictureBox::clicked);

        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&picture);
        QCOMPARE(button->role(), role);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Imprimer"));
        QCOMPARE(button->text(QAccessible::Description), QStringLiteral("Imprimer (Ctrl+P)"));
        QCOMPARE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
                 clickable);
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks.count(), clicksByPress);
    }
};

QTEST_MAIN(TestAccessibility)
#include "TestAccessibility.moc"
