// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/FlatEdit.h"

#include <QPointer>

#include <optional>

class QMenu;
class SpinButton;
class TypedEntry;

// An integer or decimal spin field. The text is the value: it changes by steps of
// the arrow buttons, the Up and Down keys (PageUp and PageDown: ten steps), or a
// value typed into its typed entry (a double click or F2), within [minValue,
// maxValue] (no bounds when the two are equal). A digit, a comma, a point or a minus
// sign typed into the field opens the typed entry with it; any other typed character,
// Enter and Backspace are refused with a beep, paste and cut are ignored, but Delete
// and the edit menu's Delete and Undo may shorten the text. A left click gives it the
// focus without placing a caret; it is no Tab stop. textChanged is the change
// notification; it fires only when the text really changes; confirmed follows every
// step and typed value, even one that leaves the text as it was. Assistive technology
// meets a spin box named by its caption and described by its unit.
class SpinEdit : public FlatEdit {
    Q_OBJECT
    Q_PROPERTY(double value READ value)
public:
    enum class Kind { Integer, Decimal };

    static constexpr int pageSteps = 10;

    SpinEdit(Kind kind, double minValue, double maxValue, double increment, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    double minValue() const { return m_min; }
    double maxValue() const { return m_max; }
    double increment() const { return m_increment; }
    bool hasBounds() const { return m_min != m_max; }

    // The caption and unit shown beside the field: its name and description for
    // assistive technology, and the typed entry's texts.
    void setCaption(const QString& caption, const QString& unit);
    QString caption() const { return m_caption; }
    QString unit() const { return m_unit; }

    // The text converted; minValue when it does not convert.
    double value() const;
    // The text the field writes for a value: the integer text, or the decimal spin text.
    QString valueText(double value) const;
    // Writes value as the field's text, as one change; false, and nothing written, for
    // a value outside the bounds or that is not a number.
    bool applyValue(double value);

    SpinButton* upButton() const { return m_up; }
    SpinButton* downButton() const { return m_down; }
    // The open typed entry, or nullptr.
    TypedEntry* typedEntry() const;

    // The text box's standard edit menu, with Cut and Paste left without effect. Its
    // entries are named "edit-undo", "edit-redo", "edit-cut", "edit-copy",
    // "edit-paste", "edit-delete" and "edit-select-all".
    QMenu* createEditMenu();

signals:
    // A step or a typed value was applied, the text changed or not: the user gave the
    // value it shows.
    void confirmed();

public slots:
    void stepUp();
    void stepDown();
    // typed: what the user typed into the field to open it, the start of the value.
    void openTypedEntry(const QString& typed = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<long double> converted() const;
    long double bounded(long double value) const;
    QString textOf(long double value) const;
    void step(int steps);
    void takeFocus();

    Kind m_kind;
    double m_min;
    double m_max;
    double m_increment;
    QString m_caption;
    QString m_unit;
    SpinButton* m_up;
    SpinButton* m_down;
    QPointer<TypedEntry> m_entry;
};
