#include "HelpModule.h"

#include "Dialogs.h"
#include "HelpInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#ifndef VALDORANE_LIB_DIR
#error "VALDORANE_LIB_DIR must name the installed program's library folder"
#endif

HelpModule::HelpModule(QStringList directories) : m_directories(std::move(directories)) {}

HelpModule::~HelpModule() = default;

QStringList HelpModule::defaultDirectories()
{
    return {QCoreApplication::applicationDirPath(), QStringLiteral(VALDORANE_LIB_DIR)};
}

QString HelpModule::unavailableText()
{
    // No-break spaces inside the quotation marks, so that they stay with the name.
    return QStringLiteral("L'aide ne peut pas être ouverte.\nLe module d'aide «\u00a0%1\u00a0» est introuvable ou "
                          "illisible.")
        .arg(FileName);
}

void HelpModule::showIndex(QWidget* owner)
{
    if (HelpInterface* loaded = help(owner))
        loaded->showIndex(owner);
}

void HelpModule::showContext(QWidget* owner, int context)
{
    if (HelpInterface* loaded = help(owner))
        loaded->showContext(owner, context);
}

void HelpModule::closeAll()
{
    if (m_help)
        m_help->closeAll();
}

Tprogramform::HelpCalls HelpModule::calls()
{
    return {[this](QWidget* owner) { showIndex(owner); },
            [this](QWidget* owner, int context) { showContext(owner, context); }};
}

HelpInterface* HelpModule::help(QWidget* owner)
{
    if (m_help)
        return m_help;
    for (const QString& directory : std::as_const(m_directories)) {
        const QFileInfo file(QDir(directory), FileName);
        if (!file.isFile())
            continue;
        auto loader = std::make_unique<QPluginLoader>(file.absoluteFilePath());
        if (auto* loaded = qobject_cast<HelpInterface*>(loader->instance())) {
            m_loader = std::move(loader);
            m_help = loaded;
            return m_help;
        }
        // A plugin, but not the help: nothing of it stays.
        if (loader->isLoaded())
            loader->unload();
    }
    Dialogs::showError(owner, unavailableText());
    return nullptr;
}
