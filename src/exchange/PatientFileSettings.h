// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <chrono>

// Where the hospital's FHIR server is, as its IT sets it for every user of the machine:
// the [dossier] group of valdorane/valdorane.conf in the system's configuration folders
// (/etc/xdg, or those of XDG_CONFIG_DIRS), the environment's VALDORANE_FHIR_URL over its
// url. Nothing of it is ever written. Only https is taken, or plain http to this machine
// itself: a patient's data never crosses a network in the clear.
struct PatientFileSettings {
    QUrl base;         // the FHIR base, "https://dpi.example/fhir/R4"
    QString ippSystem; // the system URI of the hospital's patient numbers
    QString caFile;    // the hospital's certificate authority (PEM), beside the system's; empty for none
    // How long one request may wait for its whole answer.
    std::chrono::milliseconds timeout{30000};
    // Why the server cannot be used, in French; empty when it can.
    QString unusable;

    bool usable() const { return unusable.isEmpty(); }

    // As the machine and the environment set it now.
    static PatientFileSettings load();
    // The same rules over given values: url, ipp-system, ca-file and timeout (seconds) as
    // the file holds them, with urlOverride (the environment's) first when not empty.
    static PatientFileSettings from(const QString& url,
                                    const QString& ippSystem,
                                    const QString& caFile,
                                    const QString& timeoutSeconds,
                                    const QString& urlOverride = {});

    static constexpr const char* urlVariable = "VALDORANE_FHIR_URL";
};
