// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QTimer>

#include <chrono>

// The note under the command bar, in the footer band left of the contact link: what
// is under way ("Impression en cours…") for as long as it is, or what just happened
// ("Fiche envoyée à « … »") for a few seconds. The whole text is its tooltip.
class FooterNote : public QLabel {
    Q_OBJECT
public:
    // How long a note of what happened stays.
    static constexpr std::chrono::seconds shownFor{5};

    explicit FooterNote(QWidget* window);

    // Shown until hidden, or until another note takes its place.
    void showUntilHidden(const QString& text);
    // Shown for shownFor, unless another note takes its place.
    void showForAWhile(const QString& text);

private:
    void showText(const QString& text);

    QTimer m_shown;
};
