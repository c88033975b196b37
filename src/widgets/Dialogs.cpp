#include "Dialogs.h"

#include "Theme.h"

#include <QMessageBox>
#include <QPushButton>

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
    box.exec();
}

bool Dialogs::confirm(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), message, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("ConfirmationBox"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}
