#include "FlatRadioButton.h"

#include "Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int indicator = 12;
constexpr int gap = 5;
} // namespace

FlatRadioButton::FlatRadioButton(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    // Tab, or a left click (below): a right click asks the window's question and
    // must leave the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // Not a text field: a context-menu request goes on to the window.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void FlatRadioButton::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    if (checked && parentWidget()) {
        for (FlatRadioButton* other : parentWidget()->findChildren<FlatRadioButton*>(Qt::FindDirectChildrenOnly)) {
            if (other != this && other->m_checked) {
                other->m_checked = false;
                other->update();
            }
        }
    }
    update();
}

void FlatRadioButton::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

QSize FlatRadioButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {indicator + gap + metrics.horizontalAdvance(m_text) + 2, std::max(indicator, metrics.height()) + 2};
}

void FlatRadioButton::click()
{
    emit clicked();
    if (!m_checked) {
        setChecked(true);
        emit clicked();
    }
}

void FlatRadioButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A white ring on the page's green, with a white dot when selected.
    const QRectF circle(1.5, (height() - indicator) / 2.0 + 0.5, indicator - 1, indicator - 1);
    painter.setPen(QPen(Qt::white, 1.4));
    painter.setBrush(Theme::indicatorGreen);
    painter.drawEllipse(circle);
    if (m_checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(circle.adjusted(2.6, 2.6, -2.6, -2.6));
    }
    const QRect textRect = rect().adjusted(indicator + gap, 0, 0, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    if (hasFocus()) {
        const QRect bounds = painter.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter, m_text);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bounds.adjusted(-1, 0, 1, -1));
    }
}

void FlatRadioButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FlatRadioButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        if (rect().contains(event->position().toPoint()))
            click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void FlatRadioButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
