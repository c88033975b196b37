// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/TokenKeyring.h"

#include "exchange/ExchangeTexts.h"

#ifdef VALDORANE_KEYCHAIN
#include <qt6keychain/keychain.h>

#include <QTimer>

#include <memory>
#endif

namespace {

[[maybe_unused]] const QString service = QStringLiteral("valdorane");
// A keyring that does not answer is given up: the user is asked instead.
[[maybe_unused]] constexpr int keyringWait = 5000;

} // namespace

TokenKeyring::TokenKeyring(QString server, QObject* parent) : QObject(parent), m_server(std::move(server)) {}

#ifdef VALDORANE_KEYCHAIN

bool TokenKeyring::available()
{
    return true;
}

void TokenKeyring::read(const std::function<void(const QByteArray&)>& done)
{
    auto* job = new QKeychain::ReadPasswordJob(service, this);
    job->setInsecureFallback(false);
    job->setKey(m_server);
    auto answered = std::make_shared<bool>(false);
    auto once = [answered, done](const QByteArray& token) {
        if (!std::exchange(*answered, true))
            done(token);
    };
    connect(job, &QKeychain::Job::finished, this, [job, once] {
        once(job->error() == QKeychain::NoError ? job->binaryData() : QByteArray());
    });
    QTimer::singleShot(keyringWait, this, [once] { once({}); });
    job->start();
}

void TokenKeyring::write(const QByteArray& token, const std::function<void(const QString&)>& done)
{
    auto* job = new QKeychain::WritePasswordJob(service, this);
    job->setInsecureFallback(false);
    job->setKey(m_server);
    job->setBinaryData(token);
    connect(job, &QKeychain::Job::finished, this, [job, done] {
        done(job->error() == QKeychain::NoError ? QString() : job->errorString());
    });
    job->start();
}

void TokenKeyring::forget()
{
    auto* job = new QKeychain::DeletePasswordJob(service, this);
    job->setInsecureFallback(false);
    job->setKey(m_server);
    job->start();
}

#else

bool TokenKeyring::available()
{
    return false;
}

void TokenKeyring::read(const std::function<void(const QByteArray&)>& done)
{
    done({});
}

void TokenKeyring::write(const QByteArray&, const std::function<void(const QString&)>& done)
{
    done(QString::fromUtf8(ExchangeTexts::noKeyring));
}

void TokenKeyring::forget() {}

#endif
