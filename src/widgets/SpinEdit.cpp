// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/SpinEdit.h"

#include "assessment/TextRules.h"
#include "qtsupport/QtNumberFormat.h"
#include "widgets/Accessibility.h"
#include "widgets/FocusMark.h"
#include "widgets/ReadOnlyTextAccess.h"
#include "widgets/SpinButton.h"
#include "widgets/TypedEntry.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>

namespace {

constexpr int buttonWidth = 13;

bool isPasteOrCut(const QKeyEvent* event)
{
    const auto modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
           (modifiers == Qt::ShiftModifier && (event->key() == Qt::Key_Insert || event->key() == Qt::Key_Delete));
}

// A spin box for assistive technology: its caption as name, its unit as description,
// its value with bounds and step, and its text to read, which cannot be typed into.
class AccessibleSpinEdit final : public QAccessibleWidget, public QAccessibleValueInterface, public ReadOnlyTextAccess {
public:
    explicit AccessibleSpinEdit(SpinEdit* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return spin()->text();
        if (!spin()->caption().isEmpty()) {
            if (kind == QAccessible::Name)
                return spin()->caption();
            if (kind == QAccessible::Description)
                return spin()->unit();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // No Tab stop, yet a click, F6 and the window give it the focus.
        state.focusable = true;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == increaseAction())
            spin()->stepUp();
        else if (action == decreaseAction())
            spin()->stepDown();
        else
            QAccessibleWidget::doAction(action);
    }

    // QAccessibleValueInterface
    QVariant currentValue() const override { return spin()->value(); }
    void setCurrentValue(const QVariant& value) override
    {
        bool isNumber = false;
        const double number = value.toDouble(&isNumber);
        if (isNumber)
            spin()->applyValue(number);
    }
    QVariant maximumValue() const override { return spin()->maxValue(); }
    QVariant minimumValue() const override { return spin()->minValue(); }
    QVariant minimumStepSize() const override { return spin()->increment(); }

    // QAccessibleTextInterface: the text as shown, to be read, not edited.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && spin()->hasSelectedText()) {
            *startOffset = spin()->selectionStart();
            *endOffset = *startOffset + spin()->selectionLength();
        }
    }
    int selectionCount() const override { return spin()->hasSelectedText() ? 1 : 0; }
    int cursorPosition() const override { return spin()->cursorPosition(); }
    void setCursorPosition(int position) override { spin()->setCursorPosition(position); }
    QString shownText() const override { return spin()->text(); }

private:
    SpinEdit* spin() const { return static_cast<SpinEdit*>(widget()); }
};

} // namespace

SpinEdit::SpinEdit(Kind kind, double minValue, double maxValue, double increment, QWidget* parent)
    : FlatEdit(parent), m_kind(kind), m_min(minValue), m_max(maxValue), m_increment(increment),
      m_up(new SpinButton(SpinButton::Direction::Up, this)), m_down(new SpinButton(SpinButton::Direction::Down, this))
{
    Accessibility::useInterface<SpinEdit, AccessibleSpinEdit>();
    // Not a tab stop; a left click gives the focus (takeFocus) but places no caret.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAcceptDrops(false);
    setDragEnabled(false);
    setTextMargins(2, 0, buttonWidth + 1, 0);
    connect(m_up, &SpinButton::stepRequested, this, &SpinEdit::stepUp);
    connect(m_down, &SpinButton::stepRequested, this, &SpinEdit::stepDown);
    connect(m_up, &SpinButton::pressed, this, &SpinEdit::takeFocus);
    connect(m_down, &SpinButton::pressed, this, &SpinEdit::takeFocus);
    connect(this, &QLineEdit::textChanged, this, [this] {
        QAccessibleValueChangeEvent event(this, value());
        QAccessible::updateAccessibility(&event);
    });
}

void SpinEdit::setCaption(const QString& caption, const QString& unit)
{
    m_caption = caption;
    m_unit = unit;
}

std::optional<long double> SpinEdit::converted() const
{
    const std::string source = text().toStdString();
    try {
        if (m_kind == Kind::Integer)
            return valdorane::TextRules::toInteger(source);
        return valdorane::TextRules::toSpinDecimal(source, QtNumberFormat::system());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

double SpinEdit::value() const
{
    return static_cast<double>(converted().value_or(m_min));
}

long double SpinEdit::bounded(long double value) const
{
    if (!hasBounds())
        return value;
    return std::clamp(value, static_cast<long double>(m_min), static_cast<long double>(m_max));
}

QString SpinEdit::textOf(long double value) const
{
    if (m_kind == Kind::Integer) {
        const long double whole =
            std::clamp(value, static_cast<long double>(INT_MIN), static_cast<long double>(INT_MAX));
        return QString::fromStdString(valdorane::TextRules::integerText(static_cast<int>(whole)));
    }
    return QString::fromStdString(valdorane::TextRules::spinText(static_cast<double>(value), QtNumberFormat::system()));
}

QString SpinEdit::valueText(double value) const
{
    return textOf(value);
}

bool SpinEdit::applyValue(double value)
{
    if (!std::isfinite(value) || bounded(value) != value)
        return false;
    if (m_kind == Kind::Integer && (value != std::trunc(value) || value < INT_MIN || value > INT_MAX))
        return false;
    // One write, so one notification at most, as a step.
    setText(textOf(value));
    emit confirmed();
    return true;
}

void SpinEdit::step(int steps)
{
    const long double current = converted().value_or(m_min);
    const long double next = bounded(current + steps * static_cast<long double>(m_increment));
    // setText notifies only when the text differs, so a step at a bound runs nothing.
    setText(textOf(next));
    emit confirmed();
}

void SpinEdit::stepUp()
{
    step(+1);
}

void SpinEdit::stepDown()
{
    step(-1);
}

TypedEntry* SpinEdit::typedEntry() const
{
    // A closed entry is hidden at once, deleted later.
    return m_entry && !m_entry->isHidden() ? m_entry.data() : nullptr;
}

void SpinEdit::openTypedEntry(const QString& typed)
{
    if (TypedEntry* open = typedEntry()) {
        open->editor()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!isVisible())
        return;
    m_entry = new TypedEntry(this);
    m_entry->open(typed);
}

void SpinEdit::takeFocus()
{
    // MouseFocusReason: unlike a Tab move, it leaves the text unselected.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const auto held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        key == Qt::Key_Up ? stepUp() : stepDown();
        event->accept();
        return;
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        step(key == Qt::Key_PageUp ? pageSteps : -pageSteps);
        event->accept();
        return;
    }
    if (key == Qt::Key_F2 && held == Qt::NoModifier) {
        openTypedEntry();
        event->accept();
        return;
    }
    if (isPasteOrCut(event)) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace) {
        QApplication::beep();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Shift may be needed for a digit (as on a French keyboard); Ctrl and Alt make a command.
    if (typed.size() == 1 && !(held & (Qt::ControlModifier | Qt::AltModifier)) && TypedEntry::typable(typed)) {
        openTypedEntry(typed);
        event->accept();
        return;
    }
    if (!typed.isEmpty() && typed.at(0).isPrint()) {
        QApplication::beep();
        event->accept();
        return;
    }
    FlatEdit::keyPressEvent(event);
}

void SpinEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        takeFocus();
    event->accept();
}

void SpinEdit::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void SpinEdit::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void SpinEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        openTypedEntry();
    event->accept();
}

QMenu* SpinEdit::createEditMenu()
{
    // The standard menu's entries carry no names and translated texts: each gets our
    // own name, found by Qt's untranslated text (before the shortcut after the tab).
    struct Entry {
        const char* qtText;
        const char* name;
        bool inert; // cut and paste do nothing in a spin field
    };
    static constexpr Entry entries[] = {
        {"&Undo", "edit-undo", false},
        {"&Redo", "edit-redo", false},
        {"Cu&t", "edit-cut", true},
        {"&Copy", "edit-copy", false},
        {"&Paste", "edit-paste", true},
        {"Delete", "edit-delete", false},
        {"Select All", "edit-select-all", false},
    };
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        const QString text = action->text().section(u'\t', 0, 0);
        for (const Entry& entry : entries) {
            if (text != QLineEdit::tr(entry.qtText))
                continue;
            action->setObjectName(QString::fromLatin1(entry.name));
            if (entry.inert)
                disconnect(action, nullptr, this, nullptr);
        }
    }
    return menu;
}

void SpinEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The arrow buttons are not the text part: their request goes on to the window.
    if (qobject_cast<SpinButton*>(childAt(event->pos()))) {
        event->ignore();
        return;
    }
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        selectAll();
    }
    QMenu* menu = createEditMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    FlatEdit::focusOutEvent(event);
    // Only a move of the focus to another control brings the value into bounds,
    // not a menu, a message box or another window.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::MenuBarFocusReason)
        return;
    const std::optional<long double> current = converted();
    if (current && bounded(*current) != *current)
        setText(textOf(bounded(*current)));
}

void SpinEdit::inputMethodEvent(QInputMethodEvent* event)
{
    event->ignore();
}

void SpinEdit::resizeEvent(QResizeEvent* event)
{
    FlatEdit::resizeEvent(event);
    const int upper = height() / 2;
    m_up->setGeometry(width() - buttonWidth - 1, 1, buttonWidth, upper - 1);
    m_down->setGeometry(width() - buttonWidth - 1, upper, buttonWidth, height() - upper - 1);
}

void SpinEdit::paintEvent(QPaintEvent* event)
{
    FlatEdit::paintEvent(event);
    drawFocusMark(this);
}
