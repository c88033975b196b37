#pragma once

class QWidget;

// The program's help, in a viewer of its own on Qt's compiled help (Valdorane.qch).
class HelpSystem {
public:
    // "Aide": the help's index; the file is looked up by its name alone.
    static void showIndex(QWidget* owner);
    // F1: the page of a help context (0: the start page); the file is looked up
    // in the program's directory.
    static void showContext(QWidget* owner, int context);
    // At the end of the program.
    static void closeAll();
};
