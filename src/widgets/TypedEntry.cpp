// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/TypedEntry.h"

#include "qtsupport/Theme.h"
#include "widgets/Dialogs.h"
#include "widgets/FlatEdit.h"
#include "widgets/SpinEdit.h"
#include "widgets/WindowLabel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace {

// What the entry tells, kept together.
const char* const outOfBounds = "La valeur doit être comprise entre %1 et %2%3.";
const char* const notANumber = "La valeur doit être un nombre.";
const char* const wholeWithinBounds = "La valeur doit être un nombre entier compris entre %1 et %2%3.";
const char* const notAWholeNumber = "La valeur doit être un nombre entier.";

constexpr int margin = 4;
constexpr int captionHeight = 16;
constexpr int unitGap = 4;
// Longer than any value of the program's fields, short enough to keep the entry small.
constexpr int maxTypedLength = 12;

const QRegularExpression& numberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]*([.,][0-9]*)?$"));
    return pattern;
}

bool hasSeparator(const QString& text)
{
    return text.contains(u',') || text.contains(u'.');
}

// A refusal: `within` given the field's bounds and unit, or `plain` for a field without bounds.
QString refusal(const SpinEdit& field, const char* plain, const char* within)
{
    if (!field.hasBounds())
        return QString::fromUtf8(plain);
    const QString unit = field.unit().isEmpty() ? QString() : u' ' + field.unit();
    return QString::fromUtf8(within).arg(field.valueText(field.minValue()), field.valueText(field.maxValue()), unit);
}

} // namespace

TypedEntry::TypedEntry(SpinEdit* field)
    : QWidget(field->window()), m_field(field), m_caption(makeLabel(this, field->caption(), QRect(), Theme::arial(11))),
      m_editor(new FlatEdit(this)), m_unit(makeLabel(this, field->unit(), QRect(), Theme::arial(11)))
{
    setObjectName(QStringLiteral("TypedEntry"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Theme::secondaryGreen);
    setPalette(p);

    m_editor->setObjectName(QStringLiteral("TypedEntryText"));
    m_editor->setFont(field->font());
    m_editor->setMaxLength(maxTypedLength);
    // A separator is typable in a whole-number field too: a decimal is then told, never
    // read with its separator dropped.
    m_editor->setValidator(new QRegularExpressionValidator(numberPattern(), m_editor));
    // Named by its caption, described by its unit, as the field.
    m_caption->setBuddy(m_editor);
    m_editor->setAccessibleDescription(field->unit());
    m_editor->installEventFilter(this);
    field->installEventFilter(this);
    hide();
}

void TypedEntry::open(const QString& typed)
{
    place();
    raise();
    show();
    // The focus first: a screen reader that hears the text box's caret move before it
    // gets the focus takes it as focused already, and never says which field it is.
    m_editor->setFocus(Qt::OtherFocusReason);
    if (typed.isEmpty()) {
        m_editor->setText(m_field->text());
        m_editor->selectAll();
    } else {
        // Typed over the value, as into a spreadsheet's cell.
        m_editor->setText(typed);
    }
}

void TypedEntry::place()
{
    const QSize fieldSize = m_field->size();
    const QRect editorBox(margin, margin + captionHeight, fieldSize.width(), fieldSize.height());
    const int unitWidth = m_unit->text().isEmpty() ? 0 : m_unit->fontMetrics().horizontalAdvance(m_unit->text()) + 2;
    const int captionWidth = m_caption->fontMetrics().horizontalAdvance(m_caption->text()) + 2;
    const int width =
        std::max(editorBox.right() + 1 + (unitWidth ? unitGap + unitWidth : 0), margin + captionWidth) + margin;
    const int height = editorBox.bottom() + 1 + margin;

    m_caption->setGeometry(margin, margin, width - 2 * margin, captionHeight);
    m_editor->setGeometry(editorBox);
    m_unit->setGeometry(editorBox.right() + 1 + unitGap, editorBox.top(), unitWidth, editorBox.height());

    // The text box right over the field, the whole entry inside the window.
    const QWidget* window = parentWidget();
    const QPoint fieldAt = m_field->mapTo(window, QPoint(0, 0));
    const QPoint at = fieldAt - editorBox.topLeft();
    setGeometry(std::clamp(at.x(), 0, std::max(0, window->width() - width)),
                std::clamp(at.y(), 0, std::max(0, window->height() - height)),
                width,
                height);
}

QString TypedEntry::boundsMessage(const SpinEdit& field)
{
    return refusal(field, notANumber, outOfBounds);
}

QString TypedEntry::wholeNumberMessage(const SpinEdit& field)
{
    return refusal(field, notAWholeNumber, wholeWithinBounds);
}

std::optional<double> TypedEntry::typedNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!numberPattern().match(trimmed).hasMatch() || !trimmed.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return std::nullopt;
    bool isNumber = false;
    const double number = QLocale::c().toDouble(QString(trimmed).replace(u',', u'.'), &isNumber);
    if (!isNumber)
        return std::nullopt;
    return number;
}

bool TypedEntry::apply()
{
    if (m_finished)
        return true;
    const QString typed = m_editor->text();
    const std::optional<double> number = typedNumber(typed);
    const bool decimalInWholeField = m_field->kind() == SpinEdit::Kind::Integer && hasSeparator(typed);
    if (number && !decimalInWholeField && m_field->applyValue(*number)) {
        // Back to the field after Enter or a command; left where the user put it.
        finish(m_editor->hasFocus());
        return true;
    }
    Dialogs::showError(this, number && decimalInWholeField ? wholeNumberMessage(*m_field) : boundsMessage(*m_field));
    // Still open, the text ready to be typed over.
    if (!m_finished) {
        m_editor->setFocus(Qt::OtherFocusReason);
        m_editor->selectAll();
    }
    return false;
}

void TypedEntry::cancel()
{
    finish(true);
}

void TypedEntry::finish(bool focusField)
{
    if (m_finished)
        return;
    m_finished = true;
    m_field->removeEventFilter(this);
    if (focusField && m_field->isVisible())
        m_field->setFocus(Qt::OtherFocusReason);
    hide();
    deleteLater();
}

bool TypedEntry::typable(const QString& typed)
{
    return std::all_of(typed.begin(), typed.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'-';
    });
}

bool TypedEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        // The page of the field went away, and the entry with it.
        if (event->type() == QEvent::Hide)
            finish(false);
        return false;
    }
    if (watched != m_editor)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            apply();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
        // What the field itself refuses with a beep, but for what a number is made of.
        const QString typed = key->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() && !typable(typed)) {
            QApplication::beep();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // A menu, a box or another window leaves it open; going to another control
        // applies what was typed, as leaving a spreadsheet's cell does, once the focus
        // has settled there: nothing typed is dropped without a word.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && reason != Qt::MenuBarFocusReason)
            QMetaObject::invokeMethod(
                this, [this] { apply(); }, Qt::QueuedConnection);
    }
    return false;
}

void TypedEntry::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
