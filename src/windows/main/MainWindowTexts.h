// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assessment/InputFields.h"
#include "assessment/Wordings.h"

// The main window's French texts, in one place.
namespace MainWindowTexts {
inline constexpr const char* quitQuestion = "Voulez-vous vraiment quitter le programme ?";
inline constexpr const char* quitWhilePrinting =
    "Une fiche est en cours d'impression : elle sera perdue si vous quittez le programme maintenant.";
// Before work not saved would be lost: "La consultation de DUPONT Jeanne n'est pas enregistrée."
inline constexpr const char* unsavedOpen = "La consultation de ";
inline constexpr const char* unsavedClose = " n'est pas enregistrée.";
inline constexpr const char* unsavedUnnamed = "La consultation n'est pas enregistrée.";
inline constexpr const char* nom = "Nom";
inline constexpr const char* prenom = "Prénom";
inline constexpr const char* naissance = "Date de naissance";
inline constexpr const char* examen = "Date de l' examen";
inline constexpr const char* sampleName = "NUTRITIONNEL";
inline constexpr const char* sampleFirstName = "Jean";
inline constexpr const char* sampleBirthDate = "07/10/1941";
inline constexpr const char* sexe = valdorane::screenText(valdorane::Worded::Sex);
inline constexpr const char* masculin = valdorane::InputFields::sexes[0];
inline constexpr const char* feminin = valdorane::InputFields::sexes[1];
inline constexpr const char* cliniqueHeading = "Indices nutritionnels cliniques";
inline constexpr const char* biologiqueHeading = "Indices nutritionnels biologiques";
inline constexpr const char* echelleHeading = "Echelle Mini Nutritional Assessment";
// A new screening total, told to a screen reader: "MNA SF : 12, Dénutrition absente".
inline constexpr const char* spokenVerdictSeparator = ", ";
inline constexpr const char* credit = "Logiciel VALDORANE — équipe de développement";
inline constexpr const char* contact = "valdorane@example.org";
// "Comparer à une consultation antérieure…": its key, its dialog, and what a refused file is told.
inline constexpr const char* followUpKeys = "Ctrl+Shift+O";
// The patient's file on the hospital's server: finding the patient, sending the consultation.
inline constexpr const char* patientKeys = "Ctrl+Shift+F";
inline constexpr const char* sendKeys = "Ctrl+Shift+E";
// "Dossier complet (PDF)…", from any page as Ctrl+S.
inline constexpr const char* dossierKeys = "Ctrl+D";
inline constexpr const char* followUpDialogTitle = "Comparer à une consultation antérieure";
inline constexpr const char* consultationFilter = "Consultations (*.json)";
inline constexpr const char* followUpRefusedOpen = "Le fichier « ";
inline constexpr const char* followUpRefusedClose =
    " » n'est pas comparé à la consultation du jour, rien n'a changé :\n";
inline constexpr const char* followUpUnreadable = "il ne peut pas être lu";
// A record keeps no more earlier consultations than it can be read back with.
inline constexpr const char* earlierLeftOpen =
    "Une consultation garde ses %1 consultations antérieures les plus récentes : les %2 plus anciennes "
    "ne sont ni comparées ni enregistrées.";
} // namespace MainWindowTexts
