// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The program's standard message boxes, all QMessageBox so tests can answer them.
// Each line of a message keeps to one line in its box, as far as the screen allows.
class Dialogs {
public:
    // Stop icon, one OK button, caption "VALDORANE 2.0"; a full stop is appended
    // when the message's last character sorts after ".".
    static void showError(QWidget* parent, const QString& message);
    static QString withFullStop(const QString& message);

    // What the user is to know, not a failure: warning icon, one OK button, caption
    // "VALDORANE 2.0".
    static void showNotice(QWidget* parent, const QString& message);
    // What went as asked, with what the user should know of it: information icon.
    static void showInformation(QWidget* parent, const QString& message);

    // Question icon, caption "Confirmation", "Oui" default, Escape answers "Non".
    // True only for "Oui". onYes, if given, runs the moment "Oui" is chosen, before the
    // box closes: what it starts goes on while the box goes away.
    static bool confirm(QWidget* parent, const QString& message, const std::function<void()>& onYes = {});

    // What to do with work that is not saved, before it would be lost.
    enum class SaveAnswer { Save, Discard, Cancel };
    // Warning icon, caption "Confirmation", "Enregistrer…" default, "Ne pas enregistrer",
    // and "Annuler", which Escape and closing the box answer.
    static SaveAnswer askToSave(QWidget* parent, const QString& message);

    // A failure told with a way out: stop icon, caption "VALDORANE 2.0", "Oui"
    // default, Escape answers "Non". True only for "Oui".
    static bool confirmAfterFailure(QWidget* parent, const QString& message);

    // A link no program of the desktop opened: its address shown, ready to be copied.
    static void showUnopenedLink(QWidget* parent, const QString& address);

    // Qt's own save dialog, the same on every desktop, offering fileName in the folder
    // last chosen in this run (the home folder at first). The chosen path, or empty when
    // the user cancels. Nothing of it outlives the program: no folder history is kept.
    // objectName: what tests find the dialog by.
    static QString saveFileName(QWidget* parent,
                                const QString& title,
                                const QString& fileName,
                                const QString& nameFilter,
                                const QString& suffix,
                                const QString& objectName = QStringLiteral("PdfSaveDialog"));
    // The same for a file to open: an existing file's path, or empty.
    static QString
    openFileName(QWidget* parent, const QString& title, const QString& nameFilter, const QString& objectName);
    // The same for one or more existing files: the chosen paths, or none.
    static QStringList
    openFileNames(QWidget* parent, const QString& title, const QString& nameFilter, const QString& objectName);

private:
    // A message in plain text with one OK button; icon is a QMessageBox::Icon.
    static void showPlain(QWidget* parent, int icon, const QString& objectName, const QString& message);
};
