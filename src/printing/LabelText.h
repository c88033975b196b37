// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QSizeF>
#include <QStringList>

class QPaintDevice;

// How a label's text goes into its fixed box: broken into lines at blanks, only
// the lines that fit the box height printed. A text that does not fit whole at
// its own size is shrunk, down to minimumPointSize, and if it still does not fit
// it is cut with a visible ellipsis, never silently.
class LabelText {
public:
    // Small but legible on paper; the longest results (15 significant digits)
    // still fit their value boxes whole at this size.
    static constexpr qreal minimumPointSize = 6;
    static constexpr qreal shrinkStep = 0.5;
    static constexpr qreal roundingMillimetres = 0.1;

    struct Layout {
        QFont font;
        QStringList lines; // as printed, each may keep its trailing blanks
        bool shrunk = false;
        bool elided = false;
    };

    // Arial as the sheets print it, with unhinted metrics so that a text measures the
    // same at every resolution.
    static QFont font(qreal pointSize, bool bold);

    // How far a text's ink reaches on paper, trailing blanks aside.
    static qreal inkWidthMillimetres(const QString& text, const QFont& font);

    // box: in device pixels of `device`, whose resolution the font is measured at.
    static Layout fit(const QString& text, const QFont& font, const QSizeF& box, const QPaintDevice* device);

    // Greedy breaking at blanks for a width, in the units of `metrics`.
    static QStringList breakLines(const QString& text, const class QFontMetricsF& metrics, qreal width);
};
