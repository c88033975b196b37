// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PrintOutcome.h"

namespace {

namespace Text {
const QString noPrinter = QStringLiteral("Aucune imprimante n'est installée : la fiche ne peut pas être imprimée.");
const QString noAnswer = QStringLiteral("Le service d'impression ne répond pas : la fiche n'a pas été imprimée.");
const QString notPrintedOn = QStringLiteral("La fiche n'a pas été imprimée sur l'imprimante « %1 ».");
const QString notPrinted = QStringLiteral("La fiche n'a pas été imprimée.");
const QString reason = QStringLiteral("Raison donnée par le service d'impression : %1");
const QString connectionLost = QStringLiteral("La connexion avec le service d'impression a été perdue.");
const QString stopped = QStringLiteral("L'imprimante « %1 » est arrêtée.");
const QString waitsInQueue = QStringLiteral(
    "La fiche attend dans sa file d'impression : elle sera imprimée quand l'imprimante sera remise en marche.");
const QString late = QStringLiteral("Le service d'impression a tardé à répondre.");
const QString lateCompleted = QStringLiteral("La fiche a bien été imprimée sur l'imprimante « %1 ».");
const QString lateProcessing = QStringLiteral("La fiche est en cours d'impression sur l'imprimante « %1 ».");
const QString lateWaiting = QStringLiteral("La fiche est en attente d'impression sur l'imprimante « %1 ».");
const QString unconfirmed =
    QStringLiteral("La fiche a été remise à l'imprimante « %1 », mais le service d'impression ne répond plus.\n"
                   "Impression non confirmée : vérifiez l'imprimante.");
const QString noSuchPrinter = QStringLiteral("L'imprimante « %1 » n'existe pas : la fiche n'a pas été imprimée.\n"
                                             "Elle est choisie comme imprimante par défaut par %2.");
const QString noDefaultPrinter =
    QStringLiteral("Aucune imprimante n'est choisie par défaut : la fiche n'a pas été imprimée.");
const QString notAPrintService =
    QStringLiteral("Le serveur « %1 » n'est pas un service d'impression : la fiche n'a pas été imprimée.");
// No-break spaces inside the quotation marks, so that they stay with the name.
const QString noPrintModule = QStringLiteral(
    "La fiche n'a pas été imprimée : le module d'impression «\u00a0%1\u00a0» est introuvable ou illisible.");
} // namespace Text

// A sentence of its own, so that a question can follow it.
QString sentence(QString text)
{
    text = text.trimmed();
    if (!text.isEmpty() && !text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    return text;
}

QString withReason(QString message, const QString& reason)
{
    if (const QString why = sentence(reason); !why.isEmpty())
        message += u'\n' + Text::reason.arg(why);
    return message;
}

} // namespace

PrintOutcome PrintOutcome::printedOn(const QString& destination, int jobId)
{
    return {Status::Printed, {}, destination, jobId};
}

PrintOutcome PrintOutcome::stoppedOn(const QString& destination, int jobId, const QString& reason)
{
    return {Status::Stopped,
            withReason(Text::stopped.arg(destination), reason) + u'\n' + Text::waitsInQueue,
            destination,
            jobId};
}

PrintOutcome PrintOutcome::lateOn(const QString& destination, int jobId, JobState state)
{
    const QString& what = state == JobState::Completed    ? Text::lateCompleted
                          : state == JobState::Processing ? Text::lateProcessing
                                                          : Text::lateWaiting;
    return {Status::Late, Text::late + u'\n' + what.arg(destination), destination, jobId};
}

PrintOutcome PrintOutcome::unconfirmedOn(const QString& destination, int jobId)
{
    return {Status::Unconfirmed, Text::unconfirmed.arg(destination), destination, jobId};
}

PrintOutcome PrintOutcome::noPrinter()
{
    return {Status::NoPrinter, Text::noPrinter, {}, 0};
}

PrintOutcome PrintOutcome::noAnswer(const QString& destination)
{
    return {Status::NoAnswer, Text::noAnswer, destination, 0};
}

PrintOutcome PrintOutcome::notPrinted(const QString& destination, const QString& reason)
{
    const QString message = destination.isEmpty() ? Text::notPrinted : Text::notPrintedOn.arg(destination);
    return {Status::NotPrinted, withReason(message, reason), destination, 0};
}

PrintOutcome PrintOutcome::connectionLost(const QString& destination)
{
    PrintOutcome outcome = notPrinted(destination, {});
    outcome.message += u'\n' + Text::connectionLost;
    return outcome;
}

PrintOutcome PrintOutcome::noSuchPrinter(const QString& name, const QString& origin)
{
    return {Status::NotPrinted, Text::noSuchPrinter.arg(name, origin), {}, 0};
}

PrintOutcome PrintOutcome::noDefaultPrinter()
{
    return {Status::NotPrinted, Text::noDefaultPrinter, {}, 0};
}

PrintOutcome PrintOutcome::notAPrintService(const QString& server)
{
    return {Status::NotPrinted, Text::notAPrintService.arg(server), {}, 0};
}

PrintOutcome PrintOutcome::noPrintModule(const QString& fileName)
{
    return {Status::NotPrinted, Text::noPrintModule.arg(fileName), {}, 0};
}

PrintOutcome PrintOutcome::notMade(const QString& message)
{
    return {Status::NotMade, message, {}, 0};
}
