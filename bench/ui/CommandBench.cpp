// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandBench.h"

#include "assessment/ConsultationResults.h"
#include "qtsupport/QtNumberFormat.h"
#include "record/ConsultationWriter.h"
#include "windows/main/ProgramForm.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

constexpr int filesInFolder = 100;

// Answers each file dialog that comes up, from the loop its exec() runs, so that no
// polling interval is counted; a message box is closed and its text kept.
class Answerer {
public:
    explicit Answerer(std::function<void(QFileDialog&)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(0);
    }
    QString box;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_last)
            return;
        m_last = modal;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
            return m_answer(*dialog);
        if (auto* message = qobject_cast<QMessageBox*>(modal))
            box = message->text();
        static_cast<QDialog*>(modal)->reject();
    }

    std::function<void(QFileDialog&)> m_answer;
    QTimer m_timer;
    QPointer<QWidget> m_last;
};

void cancel(QFileDialog& dialog)
{
    dialog.reject();
}

double timed(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

QDate dateOf(const valdorane::CivilDate& date)
{
    return {date.year, date.month, date.day};
}

valdorane::CivilDate civil(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

} // namespace

CommandBench::CommandBench() : m_folder(QDir::tempPath() + QStringLiteral("/valdorane-command-bench-XXXXXX")) {}

const char* CommandBench::name(Command command)
{
    switch (command) {
    case Command::Save:
        return "Enregistrer la consultation";
    case Command::Open:
        return "Ouvrir une consultation";
    case Command::Compare:
        return "Comparer";
    case Command::Dossier:
        return "Dossier complet (PDF)";
    }
    return "";
}

QString CommandBench::start(Tprogramform& window)
{
    if (!m_folder.isValid())
        return QStringLiteral("no temporary folder");
    m_window = &window;
    for (int i = 0; i < filesInFolder - 1; ++i) {
        QFile file(m_folder.filePath(QStringLiteral("consultation-%1.json").arg(i, 3, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write("{}") != 2)
            return QStringLiteral("cannot fill the folder");
    }
    window.Image21Click();
    // Saved once as a user would, so that every dialog after it opens in the folder.
    m_saved = m_folder.filePath(QStringLiteral("today.json"));
    Answerer answer([this](QFileDialog& dialog) {
        dialog.setDirectory(m_folder.path());
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(m_saved).fileName());
        static_cast<QDialog&>(dialog).accept();
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("ButtonENREGISTRER")), Qt::LeftButton);
    if (!answer.box.isEmpty())
        return QStringLiteral("the save said: ") + answer.box;
    if (!QFileInfo::exists(m_saved))
        return QStringLiteral("the consultation was not saved");
    return {};
}

double CommandBench::commandRound(Command command)
{
    static const char* const buttons[] = {"ButtonENREGISTRER", "ButtonOUVRIR", "ButtonSUIVI", "ButtonDOSSIER"};
    auto* button = m_window->findChild<QPushButton*>(QString::fromLatin1(buttons[static_cast<int>(command)]));
    std::unique_ptr<Answerer> answer;
    return timed([&] {
        answer = std::make_unique<Answerer>(cancel);
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

double CommandBench::keptDialogRound()
{
    if (!m_kept) {
        m_kept = new QFileDialog(m_window, QStringLiteral("Enregistrer la consultation"));
        m_kept->setOption(QFileDialog::DontUseNativeDialog);
        m_kept->setAcceptMode(QFileDialog::AcceptSave);
        m_kept->setNameFilter(QStringLiteral("Consultations FHIR (*.json)"));
    }
    std::unique_ptr<Answerer> answer;
    return timed([&] {
        answer = std::make_unique<Answerer>(cancel);
        m_kept->setDirectory(m_folder.path());
        m_kept->selectFile(QFileInfo(m_saved).fileName());
        m_kept->exec();
    });
}

double CommandBench::tickRound()
{
    auto* tick = m_window->findChild<QWidget*>(QStringLiteral("CheckAPPORTS"));
    QWidget* page = tick->parentWidget();
    return timed([&] {
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(40, tick->height() / 2));
        page->repaint();
    });
}

QString CommandBench::compareWithEarlier()
{
    // The same patient a day before today's exam, with 99 consultations before that:
    // with itself, as many as the follow-up keeps.
    valdorane::Consultation earlier = m_window->consultation();
    const QDate today = dateOf(earlier.exam);
    if (!today.isValid())
        return QStringLiteral("today's exam date does not read");
    const QDate yesterday = today.addDays(-1);
    earlier.exam = civil(yesterday);
    earlier.examText = earlier.exam.text();
    earlier.earlier.clear();
    const int before = static_cast<int>(valdorane::Consultation::maxEarlier) - 1;
    for (int i = 0; i < before; ++i) {
        const valdorane::CivilDate exam = civil(yesterday.addDays(-7LL * (before - i)));
        earlier.earlier.push_back({exam.text(), exam, std::to_string(60 + i % 7), "165", "", ""});
    }
    earlier.followed = earlier.identity();
    const valdorane::NumberFormat format = QtNumberFormat::system();
    const QString path = m_folder.filePath(QStringLiteral("earlier.json"));
    QFile file(path);
    const QByteArray bytes =
        valdorane::ConsultationWriter::write(earlier, valdorane::ConsultationResults::of(earlier, format), format);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QStringLiteral("cannot write the earlier consultations");
    file.close();

    Answerer answer([&path](QFileDialog& dialog) {
        dialog.setDirectory(QFileInfo(path).absolutePath());
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(path).fileName());
        static_cast<QDialog&>(dialog).accept();
    });
    QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("ButtonSUIVI")), Qt::LeftButton);
    if (!answer.box.isEmpty())
        return QStringLiteral("the comparison said: ") + answer.box;
    if (m_window->consultation().earlier.size() != valdorane::Consultation::maxEarlier)
        return QStringLiteral("%1 earlier consultations taken").arg(m_window->consultation().earlier.size());
    return {};
}
