// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QHelpSearchEngine;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextBrowser;

// The help window: the compiled help's contents, index and full-text search beside
// the page they lead to. Its help collection, and the search index built beside it
// in the background, live in a temporary folder, so that nothing outlives the
// program, however it ends. A help file that is missing or
// unreadable, or a temporary folder that cannot be written or is full, leaves the
// window saying so.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // helpFile: the compiled help, or an empty path when none was found.
    explicit HelpViewer(const QString& helpFile, QWidget* parent = nullptr);
    ~HelpViewer() override;

    QString helpFile() const { return m_helpFile; }
    bool hasHelp() const { return m_engine != nullptr; }
    // Where this window's help collection lives; empty when it could not be made.
    QString collectionFolder() const { return m_collectionDir.isValid() ? m_collectionDir.path() : QString(); }

    // The index tab, over the start page.
    void showIndex();
    // The contents tab, over the page of a help context; unknown contexts get the
    // start page.
    void showContext(int context);

    // Whether the search index is built: a search asked before waits for it.
    bool isSearchReady() const { return m_searchReady; }

    QUrl currentPage() const;
    // The help's page for a context number, empty when the help has none.
    QUrl pageForContext(int context) const;

    static QString missingHelpText();
    static QString unwritableFolderText(const QString& folder);
    static QString fullFolderText(const QString& folder);
    // TMPDIR, or the system's temporary folder when TMPDIR names none.
    static QString temporaryFolder();

private:
    void openPage(const QUrl& url);
    QWidget* makeIndexPage();
    QWidget* makeSearchPage();
    // The field of the page a tab opens, which takes the caret.
    void focusTabField(int tab);
    void search();
    void searchIndexBuilt();
    // Empty once the help is open, else what keeps it closed.
    QString setUpEngine();

    QString m_helpFile;
    QString m_temporaryFolder;
    QTemporaryDir m_collectionDir;
    QHelpEngine* m_engine = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_indexFilter = nullptr;
    QPointer<QHelpSearchEngine> m_search;
    QLineEdit* m_searchField = nullptr;
    QLabel* m_searchWaiting = nullptr;
    bool m_searchReady = false;
    bool m_searchAsked = false;
    QTextBrowser* m_browser = nullptr;
};
