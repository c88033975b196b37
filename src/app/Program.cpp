// SPDX-License-Identifier: GPL-3.0-or-later
#include "Program.h"

#include "FormuleForm.h"
#include "PictureBox.h"
#include "ProposForm.h"
#include "Theme.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const QString translatorName = QStringLiteral("ValdoraneFrench");

// Once per process: the title the task bar and the error boxes show, the icon, and
// Qt's own texts in French (edit menu, standard buttons) whatever the system's language.
void setUpApplication(QApplication& application)
{
    QApplication::setApplicationName(Theme::productTitle);
    if (application.findChild<QTranslator*>(translatorName))
        return;
    // Drawn once, at a size the desktop scales down well: an SVG icon would load the
    // SVG icon plugin and be drawn at four sizes when the window appears.
    QApplication::setWindowIcon(QIcon(PictureBox::rendered(QStringLiteral(":/pictures/valdorane.svg"), {64, 64}, 1)));
    auto* translator = new QTranslator(&application);
    translator->setObjectName(translatorName);
    if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace

Program::Program(QApplication& application, Tprogramform::HelpCalls help, const QStringList& libraryDirectories)
    : m_help(libraryDirectories), m_print(libraryDirectories)
{
    setUpApplication(application);
    m_programform = std::make_unique<Tprogramform>(m_print);
    m_proposForm = std::make_unique<TProposForm>(m_programform.get());
    m_formuleForm = std::make_unique<TFormuleForm>(m_programform.get());
    m_programform->setSecondaryWindows(m_formuleForm.get(), m_proposForm.get());
    if (!help.showIndex && !help.showContext)
        help = m_help.calls();
    m_programform->setHelpCalls(std::move(help));
}

Program::~Program()
{
    m_help.closeAll();
    // The secondary windows are the main window's children: they go first.
    m_formuleForm.reset();
    m_proposForm.reset();
}

void Program::show()
{
    m_programform->show();
}
