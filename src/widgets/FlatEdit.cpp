#include "FlatEdit.h"

#include "Theme.h"

#include <QPainter>
#include <QValidator>

namespace {

class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

FlatEdit::FlatEdit(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setAutoFillBackground(true);
    setTextMargins(2, 0, 2, 0);
    setFieldColour(Qt::white);
}

void FlatEdit::setFieldColour(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
}

void FlatEdit::setUpperCase(bool on)
{
    if (on)
        setValidator(new UpperCaseValidator(this));
    else
        setValidator(nullptr);
}

void FlatEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(hasFocus() ? QColor(0, 0, 0) : Theme::secondaryGreen);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
