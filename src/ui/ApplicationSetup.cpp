#include "ApplicationSetup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

void ApplicationSetup::initialise(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("VALDORANE 2.0"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/valdorane.svg")));

    // The program speaks French whatever the system's language.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}
