#pragma once

class QApplication;

// What the program sets up once before creating its windows: the application
// title, the icon and Qt's own French texts (edit menu, standard buttons).
class ApplicationSetup {
public:
    static void initialise(QApplication& application);
};
