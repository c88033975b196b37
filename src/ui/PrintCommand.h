#pragma once

class QWidget;

// "Imprimer": confirms, fills the sheet of the page on screen from the main
// window's controls and prints it.
class PrintCommand {
public:
    explicit PrintCommand(QWidget* mainWindow);
    void run();

private:
    QWidget* m_window;
};
