// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <optional>

class FlatEdit;
class QLabel;
class SpinEdit;

// The typed entry of a spin field: a small panel over the field with its caption
// above, a text box in the field's place and the unit beside it. Digits are typed,
// with a leading minus sign and one decimal separator, a comma or a point. Enter
// writes the value into the field as one change, as one step would; a text that is
// no number, a decimal in a whole-number field, or a value outside the field's
// bounds, is told in a box and changes nothing. The focus going to another control
// applies it as Enter does. Escape closes it without a change, and so does the field
// being hidden.
class TypedEntry : public QWidget {
    Q_OBJECT
public:
    // Made inside the field's window, hidden until open().
    explicit TypedEntry(SpinEdit* field);

    SpinEdit* field() const { return m_field; }
    FlatEdit* editor() const { return m_editor; }

    // Over the field, with the focus, and the field's text all selected; or, when the
    // user opened it by typing, that text in its place.
    void open(const QString& typed = {});

    // The box's text for a field, its bounds written as the field writes them:
    // "La valeur doit être comprise entre 1 et 200 g/l."
    static QString boundsMessage(const SpinEdit& field);
    // For a decimal typed into a whole-number field:
    // "La valeur doit être un nombre entier compris entre 1 et 1200 mg/l."
    static QString wholeNumberMessage(const SpinEdit& field);
    // Whether every character of typed is one a number is typed with: a digit, a
    // comma, a point or a minus sign.
    static bool typable(const QString& typed);
    // The typed text as a number, a comma or a point as its decimal separator; none
    // for a text without digits or with anything else.
    static std::optional<double> typedNumber(const QString& text);

public slots:
    // Enter, or a command of the window while it is open: the value written and the
    // entry closed (true), or the box told and the text kept (false).
    bool apply();
    // Escape: closed, nothing changed.
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    // Hidden and deleted; the focus back in the field unless it went elsewhere.
    void finish(bool focusField);

    SpinEdit* m_field;
    QLabel* m_caption;
    FlatEdit* m_editor;
    QLabel* m_unit;
    bool m_finished = false;
};
