// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/HelpViewer.h"

#include "qtsupport/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTextBrowser>
#include <QThread>
#include <QTranslator>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString Title = QStringLiteral("Aide de ") + Theme::productTitle;
const QString ContentsTab = QStringLiteral("Sommaire");
const QString IndexTab = QStringLiteral("Index");
const QString IndexPrompt = QStringLiteral("Mot à rechercher :");
const QString SearchTab = QStringLiteral("Rechercher");
const QString SearchFieldName = QStringLiteral("Mots à rechercher dans les pages de l'aide");
// What Qt Help's French leaves in English.
const QString NoSearchResult = QStringLiteral("Aucune page de l'aide ne contient ces mots.");
const QString NoSearchResultYet = QStringLiteral("(L'index de recherche est peut-être encore en préparation.)");
const QString SearchWaiting = QStringLiteral("Préparation de la recherche dans l'aide… Les résultats s'afficheront "
                                             "dès qu'elle sera prête.");
const QString Missing = QStringLiteral("Aucune aide n'a été trouvée : le fichier d'aide « Valdorane.qch » est absent "
                                       "ou illisible.");
const QString Unwritable = QStringLiteral("L'aide n'a pas pu être ouverte : le dossier temporaire « %1 » n'est pas "
                                          "accessible en écriture.");
const QString Full = QStringLiteral("L'aide n'a pas pu être ouverte : le dossier temporaire « %1 » est plein.");

// Whether a folder's disk has no room left: a help collection takes some hundred
// kilobytes, and the engine tells no more than that it failed.
bool isFull(const QString& folder)
{
    const QStorageInfo disk(folder);
    return disk.isValid() && disk.bytesAvailable() < qint64(1024) * 1024;
}

// exit() ends the program without destroying its windows: the platform calls it
// when the display goes away (the X server ended by a logout). The collections of
// the viewers still open are removed then.
std::vector<std::string>& collectionsLeftAtExit()
{
    static std::vector<std::string> folders;
    return folders;
}

void removeCollectionsLeftAtExit()
{
    for (const std::string& folder : collectionsLeftAtExit()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

void removeAtExit(const QString& folder)
{
    std::vector<std::string>& folders = collectionsLeftAtExit();
    // Registered once the list exists, so that it runs before the list is destroyed.
    static const bool registered = std::atexit(removeCollectionsLeftAtExit) == 0;
    (void)registered;
    folders.push_back(QFile::encodeName(folder).toStdString());
}

void keepAtExit(const QString& folder)
{
    std::erase(collectionsLeftAtExit(), QFile::encodeName(folder).toStdString());
}

// Qt Help's own texts (search field, result counts) in French like the rest of the
// window, with the two sentences its French leaves in English.
class QtHelpTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        QString loaded = QTranslator::translate(context, source, disambiguation, n);
        if (!loaded.isEmpty())
            return loaded;
        const QLatin1String text(source);
        if (text == QLatin1String("Your search did not match any documents."))
            return NoSearchResult;
        if (text == QLatin1String("(The reason for this might be that the documentation is still being indexed.)"))
            return NoSearchResultYet;
        return {};
    }
    bool isEmpty() const override { return false; }
};

// Once per process, whoever opens the help first.
void installQtHelpTexts()
{
    static const QString name = QStringLiteral("ValdoraneQtHelpTexts");
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->findChild<QtHelpTexts*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* translator = new QtHelpTexts(application);
    translator->setObjectName(name);
    // Without Qt's French, the two sentences above are still ours.
    (void)translator->load(QStringLiteral("qt_help_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    QCoreApplication::installTranslator(translator);
}

// The help's pages carry their context numbers as keyword identifiers.
QString contextId(int context)
{
    return QStringLiteral("contexte.%1").arg(context);
}

// Pages come out of the compiled help, not from the disk.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(QHelpEngine* engine, QWidget* parent) : QTextBrowser(parent), m_engine(engine) {}

    QVariant loadResource(int type, const QUrl& name) override
    {
        // Pages name their style sheet relative to themselves.
        const QUrl url = name.isRelative() ? document()->baseUrl().resolved(name) : name;
        if (m_engine && url.scheme() == QLatin1String("qthelp"))
            return m_engine->fileData(url);
        return QTextBrowser::loadResource(type, name);
    }

private:
    QHelpEngine* m_engine;
};

} // namespace

HelpViewer::HelpViewer(const QString& helpFile, QWidget* parent)
    : QWidget(parent, Qt::Window), m_helpFile(helpFile), m_temporaryFolder(temporaryFolder()),
      m_collectionDir(m_temporaryFolder + QStringLiteral("/valdorane-aide-XXXXXX"))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(Title);
    resize(900, 640);
    if (m_collectionDir.isValid())
        removeAtExit(m_collectionDir.path());
    const QString problem = setUpEngine();

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("HelpTabs"));
    m_browser = new HelpBrowser(m_engine, this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);

    if (m_engine) {
        QHelpContentWidget* contents = m_engine->contentWidget();
        contents->setObjectName(QStringLiteral("HelpContents"));
        connect(contents, &QHelpContentWidget::linkActivated, this, &HelpViewer::openPage);
        // The contents arrive from a worker thread; show the chapters once they are in.
        connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, contents, [contents] {
            contents->expandToDepth(0);
        });
        m_tabs->addTab(contents, ContentsTab);
        m_tabs->addTab(makeIndexPage(), IndexTab);
        m_tabs->addTab(makeSearchPage(), SearchTab);
        connect(m_tabs, &QTabWidget::currentChanged, this, &HelpViewer::focusTabField);
    } else {
        // Nothing to list: the window is only the message.
        m_tabs->hide();
        m_browser->setPlainText(problem);
    }

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
}

QWidget* HelpViewer::makeIndexPage()
{
    auto* indexPage = new QWidget;
    indexPage->setObjectName(QStringLiteral("HelpIndexPage"));
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    auto* prompt = new QLabel(IndexPrompt);
    indexLayout->addWidget(prompt);
    m_indexFilter = new QLineEdit;
    m_indexFilter->setObjectName(QStringLiteral("HelpIndexFilter"));
    // Names the field for assistive technology.
    prompt->setBuddy(m_indexFilter);
    indexLayout->addWidget(m_indexFilter);
    QHelpIndexWidget* index = m_engine->indexWidget();
    index->setObjectName(QStringLiteral("HelpIndex"));
    indexLayout->addWidget(index);
    connect(
        m_indexFilter, &QLineEdit::textChanged, index, [index](const QString& text) { index->filterIndices(text); });
    connect(m_indexFilter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this, [this](const QHelpLink& link) { openPage(link.url); });
    connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink>& links) {
        if (!links.isEmpty())
            openPage(links.first().url);
    });
    return indexPage;
}

QWidget* HelpViewer::makeSearchPage()
{
    installQtHelpTexts();
    // The index is built by Qt Help's own thread, beside the collection in its
    // temporary folder: the window goes on answering meanwhile.
    m_search = new QHelpSearchEngine(m_engine, this);
    connect(m_search, &QHelpSearchEngine::indexingFinished, this, &HelpViewer::searchIndexBuilt);
    m_search->reindexDocumentation();

    auto* searchPage = new QWidget;
    searchPage->setObjectName(QStringLiteral("HelpSearchPage"));
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    QHelpSearchQueryWidget* query = m_search->queryWidget();
    query->setObjectName(QStringLiteral("HelpSearchQuery"));
    m_searchField = query->findChild<QLineEdit*>();
    // Qt Help gives the field no label: named for assistive technology.
    if (m_searchField)
        m_searchField->setAccessibleName(SearchFieldName);
    searchLayout->addWidget(query);
    m_searchWaiting = new QLabel(SearchWaiting);
    m_searchWaiting->setObjectName(QStringLiteral("HelpSearchWaiting"));
    m_searchWaiting->setWordWrap(true);
    m_searchWaiting->hide();
    searchLayout->addWidget(m_searchWaiting);
    QHelpSearchResultWidget* results = m_search->resultWidget();
    results->setObjectName(QStringLiteral("HelpSearchResults"));
    searchLayout->addWidget(results, 1);
    connect(query, &QHelpSearchQueryWidget::search, this, &HelpViewer::search);
    connect(results, &QHelpSearchResultWidget::requestShowLink, this, &HelpViewer::openPage);
    return searchPage;
}

void HelpViewer::search()
{
    if (!m_searchReady) {
        // Run when the index is in, rather than finding nothing in half an index.
        m_searchAsked = true;
        m_searchWaiting->show();
        return;
    }
    m_search->search(m_search->queryWidget()->searchInput());
}

void HelpViewer::searchIndexBuilt()
{
    m_searchReady = true;
    m_searchWaiting->hide();
    if (std::exchange(m_searchAsked, false))
        search();
}

void HelpViewer::focusTabField(int tab)
{
    for (QLineEdit* field : {m_indexFilter, m_searchField})
        if (field && m_tabs->widget(tab)->isAncestorOf(field))
            field->setFocus(Qt::TabFocusReason);
}

HelpViewer::~HelpViewer()
{
    // The contents, index and search widgets use the engine's models: they go first.
    // The search results take their search engine with them, which stops and waits
    // for its index thread.
    delete m_tabs;
    delete m_browser;
    delete m_search.data();
    if (m_engine) {
        // Qt Help reads the contents and the index in threads of its own, which start
        // from the engine's collection handler; the engine frees that handler before it
        // waits for them, so a thread still starting would read freed memory.
        while (m_engine->contentModel()->isCreatingContents() || m_engine->indexModel()->isCreatingIndex())
            QThread::msleep(1);
    }
    delete m_engine;
    if (m_collectionDir.isValid())
        keepAtExit(m_collectionDir.path()); // the folder goes with m_collectionDir
}

QString HelpViewer::setUpEngine()
{
    if (m_helpFile.isEmpty() || !QFileInfo(m_helpFile).isReadable())
        return Missing;
    if (!m_collectionDir.isValid())
        return isFull(m_temporaryFolder) ? fullFolderText(m_temporaryFolder) : unwritableFolderText(m_temporaryFolder);
    auto* engine = new QHelpEngine(m_collectionDir.filePath(QStringLiteral("valdorane.qhc")));
    engine->setReadOnly(false);
    if (engine->setupData() && engine->registerDocumentation(m_helpFile) && engine->setupData()) {
        m_engine = engine;
        return {};
    }
    delete engine;
    return isFull(m_collectionDir.path()) ? fullFolderText(m_temporaryFolder) : Missing;
}

void HelpViewer::showIndex()
{
    if (!m_engine)
        return;
    m_tabs->setCurrentIndex(1);
    openPage(pageForContext(0));
    m_indexFilter->setFocus();
}

void HelpViewer::showContext(int context)
{
    if (!m_engine)
        return;
    m_tabs->setCurrentIndex(0);
    QUrl page = pageForContext(context);
    if (page.isEmpty())
        page = pageForContext(0);
    openPage(page);
}

QUrl HelpViewer::currentPage() const
{
    return m_browser->source();
}

QUrl HelpViewer::pageForContext(int context) const
{
    if (!m_engine)
        return {};
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(contextId(context));
    return links.isEmpty() ? QUrl() : links.first().url;
}

QString HelpViewer::missingHelpText()
{
    return Missing;
}

QString HelpViewer::unwritableFolderText(const QString& folder)
{
    return Unwritable.arg(QDir::toNativeSeparators(folder));
}

QString HelpViewer::fullFolderText(const QString& folder)
{
    return Full.arg(QDir::toNativeSeparators(folder));
}

QString HelpViewer::temporaryFolder()
{
    // Qt gives an empty path for a TMPDIR that names no folder, and a folder made
    // there would land at the root of the file system.
    const QString folder = QDir::tempPath();
    return folder.isEmpty() ? QStringLiteral(P_tmpdir) : folder;
}

void HelpViewer::openPage(const QUrl& url)
{
    if (url.isValid() && !url.isEmpty())
        m_browser->setSource(url);
}
