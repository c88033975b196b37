// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QRect>

class QLabel;

// What the formula and about windows share: borderless, fixed size, centred on
// the screen, shown modally and only hidden when closed. A context-menu request
// anywhere on the window (right click, menu key) closes it; no other key or click
// does anything, F1 included, so no shortcut of another window fires meanwhile.
// Its rules, bands and pictures are hidden from assistive technology.
class SecondaryWindow : public QDialog {
    Q_OBJECT
public:
    // The window's texts, pictures and bands, made and laid out with their fonts once:
    // showing does it first. The windows exist from start but cost little until then.
    void build();

public slots:
    // The right-click hook: closes the window, which ends its modal showing.
    void PopupMenu1Popup();

protected:
    SecondaryWindow(const QString& objectName, QSize size, QWidget* parent);

    // A transparent label of plain text.
    QLabel* addLabel(const QString& text,
                     const QRect& box,
                     const QFont& font,
                     const QColor& colour,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop,
                     QWidget* parent = nullptr);
    // A white rule: a row of underscores in the window's rule font.
    QLabel* addRule(const QString& underscores, const QRect& box);
    // A flat-coloured band, drawn over what was added before it.
    QWidget* addBand(const QString& objectName, const QRect& box);
    // An SVG picture from the resources, at its box.
    QWidget*
    addPicture(const QString& objectName, const QString& resource, const QRect& box, QWidget* parent = nullptr);

    // What build() makes, in stacking order.
    virtual void buildContents() = 0;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_built = false;
};
