// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

// The flat look our radio buttons and check boxes share: a 12 px indicator at the
// left, outlined in white on dark green, the caption 5 px after it in the palette's
// text colour, framed with dots while the control has the focus.
class IndicatorCaption {
public:
    static QSize sizeHint(const QWidget& control, const QString& caption);

    // The indicator's box, with the painter's pen and brush set for its outline.
    static QRectF beginIndicator(QPainter& painter, const QWidget& control);

    static void paintCaption(QPainter& painter, const QWidget& control, const QString& caption);
};
