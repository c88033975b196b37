// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QFont;
class QLabel;
class QWidget;

// A label of our windows and pages: plain text, whatever it holds, in a fixed box.
QLabel* makeLabel(QWidget* parent,
                  const QString& text,
                  const QRect& geometry,
                  const QFont& font,
                  const QColor& colour = Qt::white,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
