// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/TextFader.h"

#include "widgets/Accessibility.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

qint64 steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A text, read as all its lines: a screen reader that met the line of the moment
// would read one line at random, and none of the others.
class AccessibleFader final : public QAccessibleWidget {
public:
    explicit AccessibleFader(TextFader* fader) : QAccessibleWidget(fader, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<TextFader*>(widget())->lines().join(QStringLiteral(". "));
        return QAccessibleWidget::text(kind);
    }
};

} // namespace

TextFader::TextFader(QWidget* parent) : QWidget(parent), m_clock(steadyMilliseconds), m_redraw(new QTimer(this))
{
    Accessibility::useInterface<TextFader, AccessibleFader>();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_redraw->setSingleShot(true);
    connect(m_redraw, &QTimer::timeout, this, &TextFader::redraw);
}

void TextFader::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(steadyMilliseconds);
}

qint64 TextFader::now() const
{
    return m_clock();
}

const FaderCycle& TextFader::cycle() const
{
    m_cycle.advanceTo(now());
    return m_cycle;
}

void TextFader::setLines(const QStringList& lines)
{
    cycle();
    m_lines = lines;
    m_cycle.setLineCount(int(lines.size()));
    update();
    scheduleRedraw();
}

bool TextFader::isActive() const
{
    return cycle().isRunning();
}

void TextFader::setActive(bool active)
{
    cycle();
    if (active)
        m_cycle.start(now());
    else
        m_cycle.stop();
    scheduleRedraw();
}

void TextFader::setLineDelay(int ms)
{
    cycle();
    m_cycle.setLineDelay(ms);
}

void TextFader::setFadeDelay(int ms)
{
    cycle();
    m_cycle.setFadeDelay(ms);
}

void TextFader::setFadeStep(int step)
{
    cycle();
    m_cycle.setFadeStep(step);
}

void TextFader::setRepeatCount(int count)
{
    cycle();
    m_cycle.setRepeatCount(count);
}

int TextFader::level() const
{
    return cycle().level();
}

int TextFader::currentIndex() const
{
    return cycle().current();
}

QString TextFader::text() const
{
    return lineAt(cycle().current());
}

QString TextFader::previousText() const
{
    return lineAt(cycle().previous());
}

int TextFader::interval() const
{
    return cycle().delay();
}

void TextFader::paintEvent(QPaintEvent*)
{
    const FaderCycle& state = cycle();
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // No mnemonic flag: an "&" is drawn as it is.
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    if (state.level() < FullLevel && state.previous() >= 0) {
        painter.setOpacity((FullLevel - state.level()) / double(FullLevel));
        painter.drawText(rect(), flags, lineAt(state.previous()));
    }
    painter.setOpacity(state.level() / double(FullLevel));
    painter.drawText(rect(), flags, lineAt(state.current()));
}

void TextFader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    scheduleRedraw();
}

void TextFader::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_redraw->stop();
}

QString TextFader::lineAt(int index) const
{
    return index >= 0 && index < m_lines.size() ? m_lines.at(index) : QString();
}

void TextFader::scheduleRedraw()
{
    const FaderCycle& state = cycle();
    if (!isVisible() || !state.isRunning() || m_lines.isEmpty()) {
        m_redraw->stop();
        return;
    }
    m_redraw->start(int(std::clamp<qint64>(state.nextTick() - now(), 0, state.delay())));
}

void TextFader::redraw()
{
    update();
    scheduleRedraw();
}
