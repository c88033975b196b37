// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/Consultation.h"
#include "assessment/ConsultationResults.h"
#include "assessment/NumberFormat.h"
#include "record/ConsultationWriter.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

// "Enregistrer la consultation…" and "Ouvrir une consultation…": the consultation
// record through the file dialogs. It is written whole or not at all, readable by
// its owner only, where the user chose and nowhere else; a file is read whole or
// refused, with its name and the reason. Nothing is remembered of either.
class ConsultationFileCommand {
public:
    // settings: what the record says beyond the consultation (the hospital's number system).
    explicit ConsultationFileCommand(QWidget* dialogParent, valdorane::RecordSettings settings = {})
        : m_dialogParent(dialogParent), m_settings(std::move(settings))
    {
    }

    // The file the record was saved as; none when cancelled. A consultation that cannot
    // be recorded or a write that fails is told, and leaves no file.
    std::optional<QString> save(const valdorane::Consultation& consultation,
                                const valdorane::ConsultationResults& results,
                                const valdorane::NumberFormat& format) const;
    struct Opened {
        valdorane::Consultation consultation;
        QString path;
    };
    // The consultation of the chosen file; none when the dialog is cancelled or the
    // file is refused (told in a box).
    std::optional<Opened> open(const valdorane::NumberFormat& format) const;

    // "NOM-Prénom-AAAA-MM-JJ.json", folded as the PDF names are; the date is the exam's.
    static QString fileName(const valdorane::Consultation& consultation);
    // A saved consultation's bytes, read as hostile input: never more than the reader
    // takes. None when the file cannot be read, the system's reason then in `why`.
    static std::optional<QByteArray> recordBytes(const QString& path, QString* why = nullptr);
    // The box's text for a file that was not opened.
    static QString notOpened(const QString& fileName, const QString& reason);
    // The note once saved: "Consultation enregistrée dans « NAME »".
    static QString savedNote(const QString& fileName);

private:
    QWidget* m_dialogParent;
    valdorane::RecordSettings m_settings;
};
