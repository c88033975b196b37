#include "Program.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Program program(application);
    program.show();
    return QApplication::exec();
}
