// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A flat radio button. The buttons sharing one parent form a group with exactly one
// selected. A click (left button released over it, or Space) notifies clicked()
// with the selection unchanged; then, if the button was not selected, it becomes
// the group's selection and clicked() follows a second time. The arrow keys move
// to the previous or next button of the group, round its ends, and click it. The
// group is one Tab stop: its selected button (its first while none is selected).
// Assistive technology sees a radio button named by its text, checked or not.
class FlatRadioButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    // Created inside the widget that holds its group.
    explicit FlatRadioButton(const QString& text, QWidget* parent = nullptr);

    bool isChecked() const { return m_checked; }
    // Selecting clears the other buttons of the group; neither notifies.
    void setChecked(bool checked);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;

public slots:
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<FlatRadioButton*> group() const;
    void checkedChanged();
    void updateTabStops();
    void clickNeighbour(int step);

    QString m_text;
    bool m_checked = false;
    bool m_pressed = false;
};
