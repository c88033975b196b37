#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VALDORANE 2.0"));
    QLabel placeholder(QStringLiteral("VALDORANE 2.0 : la fenêtre principale arrive bientôt."));
    placeholder.show();
    return QApplication::exec();
}
