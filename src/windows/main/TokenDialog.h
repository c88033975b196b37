// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDialog>

#include <optional>

class QCheckBox;
class QLineEdit;

// The access token the server asks for, typed or pasted into a password field that
// never shows it; beside it, where the desktop's keyring can be used, the tick that
// keeps it there. "OK" gives it, "Annuler" and Escape give none.
class TokenDialog : public QDialog {
    Q_OBJECT
public:
    struct Given {
        QByteArray token;
        bool keep = false;
    };

    // server: as shown; rejected: the server refused the last token.
    TokenDialog(const QString& server, bool rejected, bool keyring, QWidget* parent);

    static std::optional<Given> ask(QWidget* parent, const QString& server, bool rejected, bool keyring);

private:
    QLineEdit* m_token;
    QCheckBox* m_keep = nullptr;
};
