// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/TokenDialog.h"

#include "exchange/ExchangeTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = ExchangeTexts;

TokenDialog::TokenDialog(const QString& server, bool rejected, bool keyring, QWidget* parent)
    : QDialog(parent), m_token(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TokenDialog"));
    setWindowTitle(QString::fromUtf8(T::tokenTitle));
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(QString::fromUtf8(rejected ? T::tokenRejected : T::tokenQuestion).arg(server), this);
    question->setTextFormat(Qt::PlainText);
    layout->addWidget(question);

    auto* caption = new QLabel(QString::fromUtf8(T::tokenLabel), this);
    caption->setBuddy(m_token);
    layout->addWidget(caption);
    m_token->setObjectName(QStringLiteral("EditJETON"));
    // Never shown, never copied out of the field, never offered again by an input method.
    m_token->setEchoMode(QLineEdit::Password);
    m_token->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_token->setMinimumWidth(420);
    m_token->setAccessibleName(QString::fromUtf8(T::tokenLabel).remove(u'&'));
    layout->addWidget(m_token);
    if (keyring) {
        m_keep = new QCheckBox(QString::fromUtf8(T::keepToken), this);
        m_keep->setObjectName(QStringLiteral("CheckTROUSSEAU"));
        layout->addWidget(m_keep);
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromUtf8(T::tokenOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8(T::cancel), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    ok->setEnabled(false);
    connect(m_token, &QLineEdit::textChanged, ok, [this, ok] { ok->setEnabled(!m_token->text().trimmed().isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_token->setFocus(Qt::OtherFocusReason);
}

std::optional<TokenDialog::Given> TokenDialog::ask(QWidget* parent, const QString& server, bool rejected, bool keyring)
{
    TokenDialog dialog(server, rejected, keyring, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    Given given{dialog.m_token->text().trimmed().toUtf8(), dialog.m_keep && dialog.m_keep->isChecked()};
    // The field's copy goes with the box; only the program's memory keeps the token.
    dialog.m_token->clear();
    return given;
}
