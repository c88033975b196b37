// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/SynthesisTexts.h"

// The French texts of the exchange with the patient's file, the window's boxes among
// them, in one place. "%1"-style places are filled with QString::arg.
namespace ExchangeTexts {

// ---- The settings ----
inline constexpr const char* noServer = valdorane::SynthesisTexts::noServer;
inline constexpr const char* badAddress =
    "L'adresse du serveur de dossier patient « %1 » n'est pas une adresse https valable.";
inline constexpr const char* addressWithCredentials =
    "L'adresse du serveur de dossier patient « %1 » contient un identifiant : elle n'est pas utilisée.";
inline constexpr const char* addressWithQuery =
    "L'adresse du serveur de dossier patient « %1 » contient une requête : elle n'est pas une base FHIR.";
inline constexpr const char* plainHttp = "L'adresse du serveur de dossier patient « %1 » n'est pas en https : les "
                                         "données du patient ne passent pas en clair sur le réseau.";
inline constexpr const char* noIppSystem =
    "Le système des numéros de patient (ipp-system) n'est pas indiqué dans la configuration du dossier patient.";
inline constexpr const char* badIppSystem = "Le système des numéros de patient « %1 » n'est pas une adresse (URI).";
inline constexpr const char* caUnreadable = "Le fichier de l'autorité de certification « %1 » ne peut pas être lu.";
inline constexpr const char* caEmpty = "Le fichier de l'autorité de certification « %1 » ne contient aucun certificat.";
inline constexpr const char* badTimeout =
    "Le délai d'attente « %1 » du dossier patient n'est pas un nombre de secondes (0,1 à 600).";

// ---- What became of a request ----
inline constexpr const char* timedOut = "le serveur n'a pas répondu dans le délai.";
inline constexpr const char* unreachable = "le serveur ne peut pas être joint : ";
inline constexpr const char* certificateRefused =
    "le certificat du serveur n'est pas reconnu par cet ordinateur (le service informatique peut indiquer "
    "l'autorité de certification de l'hôpital dans ca-file) : ";
inline constexpr const char* lost = "la connexion a été coupée avant la réponse : ";
inline constexpr const char* closed = "le serveur a fermé la connexion avant de répondre.";
inline constexpr const char* answerTooLarge = "la réponse du serveur est trop grande.";
inline constexpr const char* notFhir = "la réponse du serveur n'est pas du FHIR JSON.";
inline constexpr const char* gateway = "le relais du serveur a répondu %1 sans pouvoir dire ce que le serveur a fait.";
inline constexpr const char* redirected = "le serveur renvoie ailleurs (statut %1) : l'adresse configurée n'est pas "
                                          "la bonne.";
inline constexpr const char* refusedWithoutText = "le serveur a répondu par le statut %1.";
inline constexpr const char* noToken = "aucun jeton d'accès n'a été donné.";
inline constexpr const char* forbidden = "vos droits sur le dossier patient ne le permettent pas";
inline constexpr const char* unexpected = "la réponse du serveur n'est pas celle attendue : %1";

// ---- Finding the patient ----
inline constexpr const char* nothingToSearch =
    "Tapez le numéro du patient (IPP), ou son nom, son prénom et sa date de naissance.";

inline constexpr const char* searching = "Recherche du patient dans le dossier…";
inline constexpr const char* searchFailed = "La recherche du patient dans le dossier n'a pas abouti : ";
inline constexpr const char* noneFound = "Aucun patient du dossier ne répond à cette recherche (%1).";
inline constexpr const char* tooMany = "Trop de patients du dossier répondent à cette recherche (%1) : précisez le "
                                       "nom, le prénom et la date de naissance, ou tapez le numéro du patient (IPP).";
inline constexpr const char* byIpp = "IPP « %1 »";
inline constexpr const char* byName = "« %1 »";
inline constexpr const char* byNameAndBirth = "« %1 », né(e) le %2";
// The choice box.
inline constexpr const char* choiceTitle = "Rechercher le patient";
inline constexpr const char* choiceHeading = "Patients du dossier qui répondent à la recherche :";
inline constexpr const char* choose = "&Choisir";
inline constexpr const char* cancel = "&Annuler";
inline constexpr const char* columnSurname = "Nom";
inline constexpr const char* columnFirstName = "Prénom";
inline constexpr const char* columnBirth = "Date de naissance";
inline constexpr const char* columnSex = "Sexe";
inline constexpr const char* columnIpp = "IPP";
inline constexpr const char* unknownValue = "—";

// ---- What the file holds, brought in ----
inline constexpr const char* reading = "Lecture du dossier patient…";
inline constexpr const char* readFailed = "Le patient est choisi, mais ses pesées et ses résultats n'ont pas pu être "
                                          "lus dans le dossier : ";
inline constexpr const char* noExamDate =
    "Le patient est choisi. La date de l'examen n'est pas une date : rien d'autre n'est repris du dossier.";
inline constexpr const char* consultationChanged =
    "La consultation à l'écran n'est plus celle de la recherche : rien n'a été repris du dossier.";

// ---- Sending ----
inline constexpr const char* sendQuestion = "Envoyer la consultation de %1 au dossier patient du serveur « %2 » ?";
inline constexpr const char* sendQuestionUntied =
    "Envoyer la consultation de %1 au dossier patient du serveur « %2 » ?\nAucun patient du dossier n'a été choisi : "
    "le patient d'IPP « %3 » sera créé s'il n'y est pas déjà.";
inline constexpr const char* unnamed = "ce patient";
inline constexpr const char* sending = "Envoi au dossier patient en cours…";
inline constexpr const char* notPrepared = "La consultation n'a pas été envoyée : ";
inline constexpr const char* sent = "Consultation envoyée au dossier patient";
inline constexpr const char* sentAfterCheck =
    "La réponse du serveur s'est perdue, mais le serveur, interrogé, confirme "
    "que la consultation est arrivée dans le dossier patient.";
inline constexpr const char* notSent = "La consultation n'a pas été envoyée au dossier patient : ";
inline constexpr const char* notSentAfterCheck =
    "La consultation n'a pas été envoyée au dossier patient : la connexion a été coupée avant la réponse, et le "
    "serveur, interrogé, ne l'a pas reçue.";
inline constexpr const char* unconfirmed =
    "L'envoi de la consultation au dossier patient n'est pas confirmé : %1\nElle pourrait y être arrivée, ou y "
    "arriver encore. L'envoyer à nouveau ne la dupliquera pas.";
inline constexpr const char* serverRefused = "le serveur l'a refusée :\n";
inline constexpr const char* rightsRefused =
    "le serveur refuse : vos droits sur le dossier patient ne le permettent pas.";
inline constexpr const char* tokenRefused = "le serveur n'accepte pas le jeton d'accès donné, ou aucun ne l'a été.";

// ---- The access token ----
inline constexpr const char* tokenTitle = "Accès au dossier patient";
inline constexpr const char* tokenQuestion = "Le serveur « %1 » demande un jeton d'accès.\nCollez le jeton que le "
                                             "service informatique vous a remis :";
inline constexpr const char* tokenRejected = "Le serveur « %1 » n'a pas accepté ce jeton d'accès.\nCollez un "
                                             "jeton valide :";
inline constexpr const char* tokenLabel = "&Jeton d'accès :";
inline constexpr const char* keepToken = "&Garder le jeton dans le trousseau du bureau";
inline constexpr const char* tokenOk = "&OK";
inline constexpr const char* noKeyring = "ce programme a été construit sans le trousseau du bureau.";
inline constexpr const char* notKept = "Le jeton d'accès n'a pas été gardé dans le trousseau du bureau : %1\nIl "
                                       "reste connu jusqu'à la fin du programme.";

// ---- One at a time, and quitting ----
inline constexpr const char* busy = "Un échange avec le dossier patient est déjà en cours.";
inline constexpr const char* quitWhileSearching =
    "Une recherche dans le dossier patient est en cours : elle sera abandonnée si vous quittez le programme "
    "maintenant.";
inline constexpr const char* quitWhileSending = "La consultation est en cours d'envoi au dossier patient : si vous "
                                                "quittez le programme maintenant, vous ne saurez pas si elle est "
                                                "arrivée.";

} // namespace ExchangeTexts
