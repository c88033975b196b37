// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class QPluginLoader;

// One of the program's own libraries, loaded on first use through Qt's plugin
// loader, so that what it links costs nothing at start. It is looked for in the
// given folders, in order, and taken from the first that holds a plugin offering
// the interface named; a file that offers another one is never loaded. Once loaded
// it stays for the life of the process, past this object too: a worker thread may
// still be running its code when the program ends.
class LibraryModule {
public:
    LibraryModule(QString fileName, QByteArray interfaceId, QStringList directories);
    ~LibraryModule();
    LibraryModule(const LibraryModule&) = delete;
    LibraryModule& operator=(const LibraryModule&) = delete;

    // The library's plugin object, loaded on the first call; null when no folder
    // holds a library of that name that loads and offers the interface, and then
    // the next call looks again.
    QObject* instance();
    bool isLoaded() const { return m_instance != nullptr; }
    const QString& fileName() const { return m_fileName; }

    // Beside the program, then the installed program's library folder.
    static QStringList defaultDirectories();

private:
    QString m_fileName;
    QByteArray m_interfaceId;
    QStringList m_directories;
    std::unique_ptr<QPluginLoader> m_loader;
    QObject* m_instance = nullptr;
};
