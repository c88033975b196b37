// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Dialogs.h"

#include "qtsupport/Theme.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextLayout>

#include <algorithm>
#include <functional>

namespace {

// How wide QMessageBox lets itself be on a screen of that width (its own rule): a label
// set wider than that is cut at the box's edge.
int widestBox(int screenWidth)
{
    return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
}

// Lines no wider than room, broken where a word ends or, in a word longer than the
// room (a path), anywhere.
QStringList wrapped(const QString& line, const QFont& font, int room)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine text = layout.createLine(); text.isValid(); text = layout.createLine()) {
        text.setLineWidth(room);
        lines.append(line.mid(text.textStart(), text.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// The widest word of a line.
int widestWord(const QString& line, const QFontMetrics& metrics)
{
    int widest = 0;
    for (const QString& word : line.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// QMessageBox wraps a text wider than about 500 pixels wherever a word ends, which
// can cut a sentence in two. The label is given the width of its longest line
// instead, so lines break only where the message does, up to the widest box the
// screen allows: beyond it lines wrap where words end, and a word wider than that (a
// long path) is broken where it must, so that nothing of the text is ever cut.
void keepLinesWhole(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box.screen();
    if (!label || !screen)
        return;
    const QFontMetrics metrics = label->fontMetrics();
    // What the box needs beside its text: the icon, the spacing and the margins.
    const int others = box.layout() ? box.layout()->totalMinimumSize().width() - label->minimumSizeHint().width() : 0;
    const int room = widestBox(screen->availableGeometry().width()) - std::max(others, 80) - 8;
    QStringList lines;
    bool broken = false;
    for (const QString& line : box.text().split(u'\n')) {
        const bool tooLong = widestWord(line, metrics) > room;
        broken = broken || tooLong;
        lines += tooLong ? wrapped(line, label->font(), room) : QStringList{line};
    }
    if (broken)
        box.setText(lines.join(u'\n'));
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    label->setMinimumWidth(std::min(widest + 2, room));
}

bool ask(QWidget* parent,
         QMessageBox::Icon icon,
         const QString& caption,
         const QString& message,
         const QString& name,
         const std::function<void()>& onYes = {})
{
    QMessageBox box(icon, caption, message, QMessageBox::NoButton, parent);
    box.setObjectName(name);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    keepLinesWhole(box);
    if (onYes)
        QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&](QAbstractButton* button) {
            if (button == yes)
                onYes();
        });
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace

Dialogs::SaveAnswer Dialogs::askToSave(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Confirmation"), message, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("SaveQuestion"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* save = box.addButton(QStringLiteral("&Enregistrer…"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Ne pas enregistrer"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("&Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    keepLinesWhole(box);
    box.exec();
    if (box.clickedButton() == save)
        return SaveAnswer::Save;
    if (box.clickedButton() == discard)
        return SaveAnswer::Discard;
    return SaveAnswer::Cancel;
}

namespace {

// Qt's file dialog writes the folders it visited to the user's settings when it closes:
// folders named after patients would stay in the home folder. Its settings go to a
// folder of the process's own, removed at exit; where none can be made, nowhere.
void keepFileDialogHistoryInProcess()
{
    static QTemporaryDir settings;
    static const bool done = [] {
        const QString path = settings.isValid() ? settings.path() : QStringLiteral("/dev/null/valdorane");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
        return true;
    }();
    Q_UNUSED(done);
}

// The folder the last file was chosen in, for this run only.
QString& lastFolder()
{
    static QString folder;
    return folder;
}

// The file dialog reads a name typed with double quotes as a list of names, and
// would save under one of them, elsewhere: such a name is refused while the dialog
// stays open.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (acceptMode() == AcceptSave && name && name->text().contains(u'"')) {
            Dialogs::showError(this,
                               QStringLiteral("Le nom « %1 » contient un guillemet (\"), que le choix de fichier "
                                              "ne prend pas dans un nom : choisissez un autre nom")
                                   .arg(name->text()));
            return;
        }
        QFileDialog::accept();
    }

    // The name's completions are a window of their own: left open as the dialog goes,
    // they would stay on screen, over the main window, and take its keys.
    void done(int result) override
    {
        if (const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); name && name->completer())
            name->completer()->popup()->hide();
        QFileDialog::done(result);
    }

    // Nothing of the last choice left: no name typed, no file selected, the focus
    // where a new dialog puts it.
    void forgetChoice()
    {
        // The folder's list and details views; the side bar keeps its folder marked.
        for (const QString& files : {QStringLiteral("listView"), QStringLiteral("treeView")})
            if (auto* view = findChild<QAbstractItemView*>(files))
                view->clearSelection();
        if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->clear();
            name->setFocus();
        }
    }
};

// Building Qt's file dialog, its model and views, and reading the folder afresh is
// most of a command's time: one of each kind (its objectName) is kept for the run, a
// child of the window it is shown over, and made as new again each time.
FileDialog& keptDialog(QWidget* parent,
                       const QString& objectName,
                       QFileDialog::AcceptMode acceptMode,
                       QFileDialog::FileMode fileMode)
{
    static QHash<QString, QPointer<FileDialog>> kept;
    QPointer<FileDialog>& dialog = kept[objectName];
    if (dialog && dialog->parentWidget() != parent)
        delete dialog.data();
    if (!dialog) {
        dialog = new FileDialog(parent);
        dialog->setObjectName(objectName);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(acceptMode);
        dialog->setFileMode(fileMode);
    } else {
        dialog->forgetChoice();
    }
    return *dialog;
}

// Our own file dialog, so that it looks the same everywhere and tests can answer it:
// it opens in the folder last used in this run and keeps no history on disk. Empty
// when the user cancels.
QStringList chooseFiles(QWidget* parent,
                        const QString& title,
                        const QString& objectName,
                        const QString& nameFilter,
                        QFileDialog::AcceptMode acceptMode,
                        QFileDialog::FileMode fileMode,
                        const std::function<void(QFileDialog&)>& setUp)
{
    keepFileDialogHistoryInProcess();
    FileDialog& dialog = keptDialog(parent, objectName, acceptMode, fileMode);
    dialog.setWindowTitle(title);
    // Set again, the filter would read the folder again.
    if (dialog.nameFilters() != QStringList{nameFilter})
        dialog.setNameFilter(nameFilter);
    const QString& last = lastFolder();
    dialog.setDirectory(!last.isEmpty() && QDir(last).exists() ? last : QDir::homePath());
    if (setUp)
        setUp(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QStringList chosen = dialog.selectedFiles();
    lastFolder() = QFileInfo(chosen.constFirst()).absolutePath();
    return chosen;
}

} // namespace

QString Dialogs::withFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

void Dialogs::showError(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, Theme::productTitle, withFullStop(message), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    keepLinesWhole(box);
    box.exec();
}

void Dialogs::showUnopenedLink(QWidget* parent, const QString& address)
{
    QMessageBox box(
        QMessageBox::Information,
        Theme::productTitle,
        QStringLiteral("Aucun programme de cet ordinateur n'a pu ouvrir ce lien.\nAdresse : %1").arg(address),
        QMessageBox::Ok,
        parent);
    box.setObjectName(QStringLiteral("LinkBox"));
    box.setTextFormat(Qt::PlainText);
    // So that the address can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    keepLinesWhole(box);
    box.exec();
}

void Dialogs::showNotice(QWidget* parent, const QString& message)
{
    showPlain(parent, QMessageBox::Warning, QStringLiteral("NoticeBox"), message);
}

void Dialogs::showInformation(QWidget* parent, const QString& message)
{
    showPlain(parent, QMessageBox::Information, QStringLiteral("InformationBox"), message);
}

void Dialogs::showPlain(QWidget* parent, int icon, const QString& objectName, const QString& message)
{
    QMessageBox box(static_cast<QMessageBox::Icon>(icon), Theme::productTitle, message, QMessageBox::Ok, parent);
    box.setObjectName(objectName);
    box.setTextFormat(Qt::PlainText);
    keepLinesWhole(box);
    box.exec();
}

bool Dialogs::confirm(QWidget* parent, const QString& message, const std::function<void()>& onYes)
{
    return ask(parent,
               QMessageBox::Question,
               QStringLiteral("Confirmation"),
               message,
               QStringLiteral("ConfirmationBox"),
               onYes);
}

bool Dialogs::confirmAfterFailure(QWidget* parent, const QString& message)
{
    return ask(parent, QMessageBox::Critical, Theme::productTitle, message, QStringLiteral("FailureBox"));
}

QString Dialogs::saveFileName(QWidget* parent,
                              const QString& title,
                              const QString& fileName,
                              const QString& nameFilter,
                              const QString& suffix,
                              const QString& objectName)
{
    const QStringList chosen = chooseFiles(
        parent, title, objectName, nameFilter, QFileDialog::AcceptSave, QFileDialog::AnyFile, [&](QFileDialog& dialog) {
            dialog.setDefaultSuffix(suffix);
            dialog.selectFile(fileName);
        });
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

QString
Dialogs::openFileName(QWidget* parent, const QString& title, const QString& nameFilter, const QString& objectName)
{
    const QStringList chosen =
        chooseFiles(parent, title, objectName, nameFilter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile, {});
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

QStringList
Dialogs::openFileNames(QWidget* parent, const QString& title, const QString& nameFilter, const QString& objectName)
{
    return chooseFiles(parent, title, objectName, nameFilter, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, {});
}
