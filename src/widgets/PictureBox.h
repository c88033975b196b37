#pragma once

#include <QSvgRenderer>
#include <QWidget>

// A picture drawn transparent over whatever lies behind it, scaled to the box.
// A clickable one reports a left click released over it; assistive technology
// sees it as a push button named by its accessible name, the others as graphics.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(const QString& svgResource, QWidget* parent = nullptr);

    void setClickable(bool on) { m_clickable = on; }
    bool isClickable() const { return m_clickable; }

public slots:
    // What a click does, for a clickable picture.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSvgRenderer m_renderer;
    bool m_clickable = false;
    bool m_pressed = false;
};
