// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace valdorane {

// The French texts of the synthesis: the diagnosis of undernutrition by the HAS
// criteria, as the page, its sheet and the domain write them. UTF-8.
struct SynthesisTexts {
    // LabelAGE: "85 ans"; "1 an" below 2. Its caption on the page.
    static constexpr const char* ageLabel = "Âge";
    static constexpr const char* year = " an";
    static constexpr const char* years = " ans";
    // LabelAGE when the dates give no age: what is wrong with them.
    static constexpr const char* ageUnknown = "âge non renseigné";
    static constexpr const char* birthIncomplete = "date de naissance incomplète";
    static constexpr const char* birthImpossible = "date de naissance impossible : "; // then the date as typed
    static constexpr const char* birthAfterExam = "date de naissance postérieure à l'examen";
    static constexpr const char* ageOverMaximum = "âge supérieur à 120 ans";
    static constexpr const char* examUnknown = "date d'examen non renseignée";
    static constexpr const char* examImpossible = "date d'examen impossible : ";

    // LabelREFERENTIEL
    static constexpr const char* referentialElderly = "HAS 2021 : 70 ans et plus";
    static constexpr const char* referentialAdult = "HAS 2019 : adulte de moins de 70 ans";
    static constexpr const char* referentialChild = "non applicable avant 18 ans";
    static constexpr const char* referentialAgeUnknown = "HAS 2019 ou 2021 selon l'âge";

    // COMBOPERIODE and its caption; indexed by LossPeriod, in the combo's order.
    static constexpr const char* periodLabel = "Perte de poids survenue";
    static constexpr std::array<const char*, 3> periods{"par rapport au poids habituel", "en 1 mois", "en 6 mois"};

    static constexpr const char* phenotypicHeading = "Critères phénotypiques";
    static constexpr const char* etiologicHeading = "Critères étiologiques";
    static constexpr const char* severityHeading = "Critères de sévérité";
    // Over the columns of the measured criteria on the page.
    static constexpr const char* valueHeading = "Valeur";
    static constexpr const char* thresholdHeading = "Seuil";
    // Whether a measured criterion meets its threshold; a severity criterion without
    // a diagnosis to grade grades nothing.
    static constexpr const char* criterionMet = "présent";
    static constexpr const char* criterionNotMet = "absent";
    static constexpr const char* nothingToGrade = "—";
    // A criterion whose value was not given for this patient: neither met nor not.
    static constexpr const char* notEntered = "non saisi";
    // Whether the physician ticked a criterion, on the sheet.
    static constexpr const char* ticked = "coché";
    static constexpr const char* notTicked = "non coché";

    // Criteria; the weight loss is followed by its period: "Perte de poids en 1 mois". The
    // loss against the usual weight, when the physician dates it: "Perte de poids en 1
    // mois (poids habituel)".
    static constexpr const char* weightLoss = "Perte de poids";
    static constexpr const char* againstUsualWeight = " (poids habituel)";
    static constexpr const char* bodyMassIndex = "IMC";
    static constexpr const char* sarcopenia = "Sarcopénie confirmée"; // CheckSARCOPENIE from 70
    static constexpr const char* muscleReduction = "Réduction quantifiée de la masse ou de la fonction musculaire";
    static constexpr const char* muscleAgeUnknown = "Réduction de la masse ou de la fonction musculaire";
    // LabelSARCOPENIEDECOCHEE: the muscle tick taken back when the age changed band,
    // since the criterion it stood for is no longer the one shown.
    static constexpr const char* muscleUnticked = "Critère musculaire décoché : l'âge a changé de tranche";
    static constexpr const char* reducedIntake = "Réduction de la prise alimentaire"; // CheckAPPORTS
    static constexpr const char* reducedAbsorption = "Absorption réduite";            // CheckABSORPTION
    static constexpr const char* aggression = "Situation d'agression";                // CheckAGRESSION
    static constexpr const char* albumin = "Albumine";

    static constexpr const char* percent = " %";
    static constexpr const char* kilogramsPerSquareMetre = " kg/m2";
    static constexpr const char* gramsPerLitre = " g/l";
    static constexpr const char* kilograms = " kg";
    static constexpr const char* atLeast = "≥ ";
    static constexpr const char* above = "> ";
    static constexpr const char* below = "< ";
    static constexpr const char* atMost = "≤ ";

    // Where each rule comes from.
    static constexpr const char* elderlyPhenotypic = "HAS 2021, critère phénotypique";
    static constexpr const char* elderlyEtiologic = "HAS 2021, critère étiologique";
    static constexpr const char* elderlySeverity = "HAS 2021, critère de dénutrition sévère";
    static constexpr const char* adultPhenotypic = "HAS 2019, critère phénotypique";
    static constexpr const char* adultEtiologic = "HAS 2019, critère étiologique";
    static constexpr const char* adultSeverity = "HAS 2019, critère de dénutrition sévère";

    // LabelDIAGNOSTIC: "Dénutrition sévère (HAS 2021)".
    static constexpr const char* severe = "Dénutrition sévère";
    static constexpr const char* moderate = "Dénutrition modérée";
    static constexpr const char* elderlyRecommendation = "HAS 2021";
    static constexpr const char* adultRecommendation = "HAS 2019";
    static constexpr const char* seekEtiologic = "Critère phénotypique présent : rechercher un critère étiologique";
    static constexpr const char* noPhenotypic = "Pas de critère phénotypique de dénutrition";
    static constexpr const char* askBirthDate = "Diagnostic non posé : renseigner une date de naissance valide";
    static constexpr const char* askExamDate = "Diagnostic non posé : renseigner une date d'examen valide";
    static constexpr const char* childCriteria = "Critères de l'adulte non applicables avant 18 ans";
    // LabelDIAGNOSTIC while a value the diagnosis needs was not given: "Diagnostic non
    // posé : saisir le poids actuel et la taille".
    static constexpr const char* askValues = "Diagnostic non posé : saisir ";
    static constexpr const char* listSeparator = ", ";
    static constexpr const char* lastSeparator = " et ";
    static constexpr const char* currentWeightNamed = "le poids actuel";
    static constexpr const char* heightNamed = "la taille";
    static constexpr const char* usualWeightNamed = "le poids habituel";
    // After a moderate diagnosis, the severity criteria that could not be judged:
    // "Dénutrition modérée (HAS 2021) — albumine non saisie".
    static constexpr const char* severityOpen = " — ";
    static constexpr const char* albuminNotEntered = "albumine non saisie";
    static constexpr const char* usualWeightNotEntered = "poids habituel non saisi";
    // LabelCIM10 then: the code of the grade the known criteria give.
    static constexpr const char* icd10ToConfirm = " (sévérité à confirmer)";

    // LabelCIM10: "CIM-10 : E43". The French coding guide (ATIH, since 2020) codes
    // a severe undernutrition by the HAS criteria E43, a moderate one E44.0.
    static constexpr const char* icd10Prefix = "CIM-10 : ";
    static constexpr const char* icd10Severe = "E43";
    static constexpr const char* icd10Moderate = "E44.0";
    // Where the diagnosis is told to a screen reader, its code follows it, after a pause.
    static constexpr const char* spokenCodeSeparator = ". ";

    // LabelMNA and its caption: "11/14 : risque de dénutrition", the score in its published band.
    static constexpr const char* screeningCaption = "Score MNA";
    static constexpr const char* screeningOutOf = "/14 : ";
    static constexpr const char* screeningNormal = "état nutritionnel normal";
    static constexpr const char* screeningAtRisk = "risque de dénutrition";
    static constexpr const char* screeningMalnourished = "dénutrition avérée";
    // LabelMNA when answers were not given: the total without a band it may not be in,
    // "9/14 : 2 réponses non saisies"; none given: "non saisi".
    static constexpr const char* oneAnswerNotEntered = " réponse non saisie";
    static constexpr const char* answersNotEntered = " réponses non saisies";

    // Over LabelDIAGNOSTIC and the consistency notes.
    static constexpr const char* diagnosisHeading = "Diagnostic";

    // The chart titles of the other pages, each after its page's name and what its
    // verdict rests on.
    static constexpr const char* verdictsHeading = "Verdicts des pages";
    static constexpr std::array<const char*, 3> verdictPages{
        "Clinique (IMC seul)", "Biologique (NRI)", "Echelle (MNA)"};

    // ButtonDOSSIER: the four sheets in one PDF.
    static constexpr const char* dossierButton = "Dossier complet (PDF)…";
    // ButtonENREGISTRER, ButtonOUVRIR: the consultation record, saved and opened.
    static constexpr const char* saveButton = "Enregistrer la consultation…";
    static constexpr const char* openButton = "Ouvrir une consultation…";
    // The record's three buttons share one row: each shows its command's first word,
    // its tooltip and its accessible name the whole command.
    static constexpr const char* saveCaption = "Enregistrer…";
    static constexpr const char* openCaption = "Ouvrir…";
    static constexpr const char* followUpCaption = "Comparer…";
    // EditIPP and the patient's file on the hospital's server: ButtonPATIENT,
    // ButtonENVOYER, their captions as the record's, and why they are off without a server.
    static constexpr const char* ippLabel = "N° patient (IPP)";
    static constexpr const char* patientButton = "Rechercher le patient…";
    static constexpr const char* sendButton = "Envoyer au dossier patient";
    static constexpr const char* patientCaption = "Rechercher…";
    static constexpr const char* sendCaption = "Envoyer…";
    static constexpr const char* noServer = "Aucun serveur de dossier patient n'est configuré.";
    // What assistive technology calls the page, as its command names it.
    static constexpr const char* pageName = "Synthèse";

    // Beside the etiologic ticks: "MNA : anorexie modérée" (the answer's caption).
    static constexpr const char* screeningPrefix = "MNA : ";
    static constexpr const char* acuteDisease = "MNA : maladie aiguë";

    // LabelCOHERENCEIMC, LabelCOHERENCEPOIDS: the answer, the body-mass-index class the
    // MNA gives it, the measure: "Réponse MNA « de 21 à 22 kg/m2 » (IMC de 21 à moins de
    // 23), IMC mesuré 18,34"; "Réponse MNA « de 1 à 3 kg », perte de poids mesurée 15 kg".
    static constexpr const char* answerOpen = "Réponse MNA « ";
    static constexpr const char* answerClose = " »";
    static constexpr const char* classOpen = " (";
    static constexpr const char* classClose = ")";
    static constexpr const char* measureSeparator = ", ";
    static constexpr const char* measuredBodyMassIndex = "IMC mesuré ";
    static constexpr const char* measuredWeightLoss = "perte de poids mesurée ";
    static constexpr const char* measuredWeightGain = "prise de poids mesurée ";

    // The follow-up of the weight. LabelSUIVI: "12/11/2026 : 60 kg ; 01/12/2026 : 58 kg".
    static constexpr const char* followUpLabel = "Suivi";
    static constexpr const char* followUpButton = "Comparer à une consultation antérieure…"; // ButtonSUIVI
    static constexpr const char* dateWeightSeparator = " : ";
    // LabelSUIVI once the identity was typed over: the earlier consultations were the other patient's.
    static constexpr const char* followUpDropped = "Consultations antérieures retirées : autre patient";
    static constexpr const char* followUpSeparator = " ; ";
    // A period without a weighing to measure a loss against: "aucune pesée de 1 à 31 jours avant l'examen".
    static constexpr const char* noWeighingOpen = "aucune pesée de ";
    static constexpr const char* noWeighingTo = " à ";
    static constexpr const char* noWeighingClose = " jours avant l'examen";
    // After a consultation of today's date: less than a day apart, it is no loss over a period.
    static constexpr const char* sameDay = " (même jour, non comparée)";
    // LabelPERTEVALEUR of a measured loss: "11,67 % en 40 jours".
    static constexpr const char* lossOver = " en ";
    static constexpr const char* day = " jour";
    static constexpr const char* days = " jours";
    // Before a weight loss below zero, written without its sign: "prise de poids 17,65 %".
    static constexpr const char* weightGain = "prise de poids ";
    // Where the periods' lengths come from.
    static constexpr const char* monthWindow =
        "HAS 2019 et 2021, perte de poids en 1 mois : une pesée de 1 à 31 jours avant l'examen, un mois compté "
        "31 jours, le plus long du calendrier";
    static constexpr const char* sixMonthsWindow =
        "HAS 2019 et 2021, perte de poids en 6 mois : une pesée de 1 à 186 jours avant l'examen, six mois de 31 "
        "jours";
    // Why an earlier consultation is not compared with today's.
    static constexpr const char* otherPatient = "Cette consultation est celle d'un autre patient : ";
    static constexpr const char* bornOn = ", né(e) le ";
    static constexpr const char* birthUnknown = ", date de naissance non renseignée";
    static constexpr const char* unnamed = "sans nom";
    static constexpr const char* laterConsultation = "Cette consultation, du ";
    static constexpr const char* laterThanToday = ", est postérieure à l'examen du jour, du ";
    static constexpr const char* examDateUnreadable = "La date d'examen de cette consultation n'est pas une date : « ";
    static constexpr const char* todayUnreadable =
        "La date de l'examen du jour n'est pas une date : aucune consultation ne peut lui être comparée";
    static constexpr const char* weightUnreadable = "Le poids de cette consultation ne se lit pas : « ";
    static constexpr const char* weightNotEntered = "Le poids actuel de cette consultation n'a pas été saisi";
    static constexpr const char* quoteClose = " »";

    // The dossier's fifth sheet and its table.
    static constexpr const char* followUpTitle = "Suivi pondéral";
    static constexpr std::array<const char*, 5> followUpColumns{
        "Date", "Poids (kg)", "IMC (kg/m2)", "Score MNA", "Diagnostic"};
    // The lines of the curve.
    static constexpr const char* weightLine = "Poids (kg)";
    static constexpr const char* bodyMassIndexLine = "IMC (kg/m2)";

    // The references, for the sheet's footer and the help.
    static constexpr const char* adultReference =
        "HAS 2019 : Diagnostic de la dénutrition de l'enfant et de l'adulte, novembre 2019";
    static constexpr const char* elderlyReference =
        "HAS 2021 : Diagnostic de la dénutrition chez la personne de 70 ans et plus, novembre 2021";
};

} // namespace valdorane
