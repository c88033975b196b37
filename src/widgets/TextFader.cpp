#include "TextFader.h"

#include <QPainter>

#include <algorithm>

TextFader::TextFader(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_timer, &QTimer::timeout, this, &TextFader::tick);
}

void TextFader::setLines(const QStringList& lines)
{
    m_lines = lines;
    update();
}

void TextFader::setActive(bool active)
{
    if (active == m_timer.isActive())
        return;
    if (active)
        m_timer.start(FirstDelay);
    else
        m_timer.stop();
}

void TextFader::tick()
{
    if (m_lines.isEmpty())
        return;
    if (m_level >= FullLevel) {
        int next = m_current + 1;
        if (next >= m_lines.size()) {
            next = 0;
            if (m_current >= 0 && m_repeatCount > 0 && ++m_rounds >= m_repeatCount) {
                m_timer.stop();
                return;
            }
        }
        m_previous = m_current;
        m_current = next;
        m_level = 0;
        schedule(m_fadeDelay);
    }
    m_level = std::min(m_level + m_fadeStep, int(FullLevel));
    if (m_level >= FullLevel)
        schedule(m_lineDelay);
    update();
}

void TextFader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // No mnemonic flag: an "&" is drawn as it is.
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    if (m_level < FullLevel && m_previous >= 0) {
        painter.setOpacity((FullLevel - m_level) / double(FullLevel));
        painter.drawText(rect(), flags, previousText());
    }
    painter.setOpacity(m_level / double(FullLevel));
    painter.drawText(rect(), flags, text());
}

QString TextFader::lineAt(int index) const
{
    return index >= 0 && index < m_lines.size() ? m_lines.at(index) : QString();
}

void TextFader::schedule(int ms)
{
    // A running timer restarts with the new delay, counted from the tick that set
    // it; a stopped one (driven by hand) only takes the delay.
    if (m_timer.isActive())
        m_timer.start(ms);
    else
        m_timer.setInterval(ms);
}
