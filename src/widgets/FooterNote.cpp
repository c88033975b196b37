// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/FooterNote.h"

#include "qtsupport/Theme.h"

FooterNote::FooterNote(QWidget* window) : QLabel(window)
{
    setObjectName(QStringLiteral("FooterNote"));
    setTextFormat(Qt::PlainText);
    setFont(Theme::arial(11, true));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Theme::footerText);
    setPalette(p);
    // Where it covers nothing.
    setGeometry(8, 540, 258, 18);
    hide();
    m_shown.setSingleShot(true);
    connect(&m_shown, &QTimer::timeout, this, &QLabel::hide);
}

void FooterNote::showUntilHidden(const QString& text)
{
    showText(text);
}

void FooterNote::showForAWhile(const QString& text)
{
    showText(text);
    m_shown.start(shownFor);
}

void FooterNote::showText(const QString& text)
{
    m_shown.stop();
    // A long file name is cut at the band's edge; the tooltip has it whole.
    setText(fontMetrics().elidedText(text, Qt::ElideMiddle, width()));
    setToolTip(text);
    setAccessibleName(text);
    raise();
    show();
}
