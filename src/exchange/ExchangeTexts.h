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
inline constexpr const char* certificateRefused = "le certificat du serveur n'est pas reconnu : ";
inline constexpr const char* lost = "la connexion a été coupée avant la réponse : ";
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

} // namespace ExchangeTexts
