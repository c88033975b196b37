// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <QTemporaryDir>

class QFileDialog;
class Tprogramform;

// The commands of the "Synthese" page whose cost could grow over a run: each file
// dialog shown and cancelled, in a folder of 100 consultations, against one
// QFileDialog kept for the run shown and cancelled there; and a tick with 100
// earlier consultations compared, against the same tick with none. A round of each,
// in milliseconds.
class CommandBench {
public:
    CommandBench();

    // The window with a weight entered: its consultation saved once into the folder,
    // which the dialogs then open in. Empty when ready, otherwise why not.
    QString start(Tprogramform& window);

    enum class Command { Save, Open, Compare, Dossier };
    static const char* name(Command command);
    // The command's button clicked and its dialog cancelled the moment it shows.
    double commandRound(Command command);
    // A QFileDialog kept for the run, shown in the same folder and cancelled alike.
    double keptDialogRound();

    // A tick of CheckAPPORTS, to the page repainted.
    double tickRound();
    // The earlier consultations compared with through "Comparer…": 100 of them.
    // Empty when they are, otherwise why not.
    QString compareWithEarlier();

private:
    QTemporaryDir m_folder;
    Tprogramform* m_window = nullptr;
    QString m_saved;
    QPointer<QFileDialog> m_kept;
};
