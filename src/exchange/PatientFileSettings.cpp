// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/PatientFileSettings.h"

#include "exchange/ExchangeTexts.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>
#include <QSslCertificate>

namespace {

// QSettings reads "a,b" as a list: a value with a comma is given back as written.
QString textOf(const QVariant& value)
{
    return value.metaType().id() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
}

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

PatientFileSettings PatientFileSettings::load()
{
    // System scope only: the hospital's IT sets it, the user's home holds nothing of it.
    // Qt's native format on this system is INI in a ".conf" file, looked for in every
    // folder of XDG_CONFIG_DIRS.
    QSettings settings(
        QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("valdorane"), QStringLiteral("valdorane"));
    settings.beginGroup(QStringLiteral("dossier"));
    return from(textOf(settings.value(QStringLiteral("url"))),
                textOf(settings.value(QStringLiteral("ipp-system"))),
                textOf(settings.value(QStringLiteral("ca-file"))),
                textOf(settings.value(QStringLiteral("timeout"))),
                qEnvironmentVariable(urlVariable));
}

PatientFileSettings PatientFileSettings::from(const QString& url,
                                              const QString& ippSystem,
                                              const QString& caFile,
                                              const QString& timeoutSeconds,
                                              const QString& urlOverride)
{
    namespace T = ExchangeTexts;
    PatientFileSettings s;
    const QString address = (urlOverride.trimmed().isEmpty() ? url : urlOverride).trimmed();
    s.ippSystem = ippSystem.trimmed();
    s.caFile = caFile.trimmed();
    const auto refuse = [&s](const QString& why) {
        s.unusable = why;
        return s;
    };
    if (address.isEmpty())
        return refuse(QString::fromUtf8(T::noServer));

    s.base = QUrl(address, QUrl::StrictMode);
    // The address is shown in the reasons: never a password it might carry.
    const QString shown = s.base.isValid() ? s.base.toDisplayString(QUrl::RemoveUserInfo) : address.left(200);
    if (!s.base.isValid() || s.base.host().isEmpty() || s.base.isRelative())
        return refuse(QString::fromUtf8(T::badAddress).arg(shown));
    if (!s.base.userInfo().isEmpty())
        return refuse(QString::fromUtf8(T::addressWithCredentials).arg(shown));
    if (s.base.hasQuery() || s.base.hasFragment())
        return refuse(QString::fromUtf8(T::addressWithQuery).arg(shown));
    const QString scheme = s.base.scheme().toLower();
    if (scheme == QLatin1String("http")) {
        if (!isLoopback(s.base.host()))
            return refuse(QString::fromUtf8(T::plainHttp).arg(shown));
    } else if (scheme != QLatin1String("https")) {
        return refuse(QString::fromUtf8(T::badAddress).arg(shown));
    }
    // "…/R4/" and "…/R4" are the same base.
    QString path = s.base.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    s.base.setPath(path);

    if (s.ippSystem.isEmpty())
        return refuse(QString::fromUtf8(T::noIppSystem));
    if (!QUrl(s.ippSystem, QUrl::StrictMode).isValid() || QUrl(s.ippSystem).scheme().isEmpty())
        return refuse(QString::fromUtf8(T::badIppSystem).arg(s.ippSystem.left(200)));

    if (!s.caFile.isEmpty()) {
        if (!QFileInfo(s.caFile).isReadable())
            return refuse(QString::fromUtf8(T::caUnreadable).arg(s.caFile));
        if (QSslCertificate::fromPath(s.caFile, QSsl::Pem).isEmpty())
            return refuse(QString::fromUtf8(T::caEmpty).arg(s.caFile));
    }

    if (!timeoutSeconds.trimmed().isEmpty()) {
        bool ok = false;
        const double seconds = timeoutSeconds.trimmed().toDouble(&ok);
        if (!ok || seconds < 0.1 || seconds > 600)
            return refuse(QString::fromUtf8(T::badTimeout).arg(timeoutSeconds.left(40)));
        s.timeout = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    }
    return s;
}
