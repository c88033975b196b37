// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class HelpViewer;
class QWidget;

// The program's help, in a viewer of its own on Qt's compiled help (Valdorane.qch).
class HelpSystem {
public:
    static inline const QString FileName = QStringLiteral("Valdorane.qch");

    // "Aide": the help's index.
    static void showIndex(QWidget* owner);
    // F1: the page of a help context (0: the start page).
    static void showContext(QWidget* owner, int context);
    // At the end of the program.
    static void closeAll();

    // Where both calls look for the file, in order: beside the program, then in the
    // installed data folder. Never the current directory, which is wherever the
    // program was started from (a launcher starts it in the home folder).
    static QStringList directories();
    // The first of the directories holding the help file, as a path; empty if none.
    static QString locate(const QStringList& directories);

    // The open help window, if any.
    static HelpViewer* viewer();
};
