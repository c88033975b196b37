// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// The access token kept in the desktop's keyring (the Secret Service or KWallet, through
// Qt Keychain), only when the user asked for it; never in a file: Qt Keychain's clear-text
// fallback stays off. Keyed by the server's address. Where the program was built without
// Qt Keychain, nothing is kept and available() says so.
class TokenKeyring : public QObject {
    Q_OBJECT
public:
    explicit TokenKeyring(QString server, QObject* parent = nullptr);

    static bool available();

    // The kept token, or empty when there is none or the keyring does not answer in time.
    void read(const std::function<void(const QByteArray&)>& done);
    // Kept; done gets the keyring's reason when it was not, empty once it was.
    void write(const QByteArray& token, const std::function<void(const QString&)>& done);
    // No token kept any longer for this server.
    void forget();

private:
    QString m_server;
};
