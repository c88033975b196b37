#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

// A line of text that cross-fades from one line of a list to the next, then
// holds it, endlessly or for a number of rounds. Transparent: it draws only its
// text over whatever lies under it.
class TextFader : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList lines READ lines WRITE setLines)
    Q_PROPERTY(bool active READ isActive WRITE setActive)
    Q_PROPERTY(int lineDelay READ lineDelay WRITE setLineDelay)
    Q_PROPERTY(int fadeDelay READ fadeDelay WRITE setFadeDelay)
    Q_PROPERTY(int fadeStep READ fadeStep WRITE setFadeStep)
    Q_PROPERTY(int repeatCount READ repeatCount WRITE setRepeatCount)
    Q_PROPERTY(int level READ level)
    Q_PROPERTY(QString text READ text)

public:
    static constexpr int FullLevel = 100;
    static constexpr int FirstDelay = 5; // ms, from activation to the first line

    explicit TextFader(QWidget* parent = nullptr);

    QStringList lines() const { return m_lines; }
    void setLines(const QStringList& lines);

    bool isActive() const { return m_timer.isActive(); }
    void setActive(bool active);

    int lineDelay() const { return m_lineDelay; } // ms a line stands alone at full level
    void setLineDelay(int ms) { m_lineDelay = ms; }
    int fadeDelay() const { return m_fadeDelay; } // ms between two fade steps
    void setFadeDelay(int ms) { m_fadeDelay = ms; }
    int fadeStep() const { return m_fadeStep; } // level gained per fade step
    void setFadeStep(int step) { m_fadeStep = step; }
    int repeatCount() const { return m_repeatCount; } // rounds through the lines; 0: forever
    void setRepeatCount(int count) { m_repeatCount = count; }

    // 0..100: how much of the current line shows over the previous one.
    int level() const { return m_level; }
    // Index of the current line, -1 before the first tick.
    int currentIndex() const { return m_current; }
    QString text() const { return lineAt(m_current); }
    QString previousText() const { return lineAt(m_previous); }
    // The delay until the next tick, in ms.
    int interval() const { return m_timer.interval(); }

public slots:
    // One timer tick; public so that tests can drive the cycle.
    void tick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString lineAt(int index) const;
    void schedule(int ms);

    QStringList m_lines;
    int m_lineDelay = 1250;
    int m_fadeDelay = 30;
    int m_fadeStep = 4;
    int m_repeatCount = 0;

    int m_level = FullLevel;
    int m_current = -1;
    int m_previous = -1;
    int m_rounds = 0;
    QTimer m_timer;
};
