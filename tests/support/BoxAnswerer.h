// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers every message box that comes up while it lives, as a user would (a key
// or a click on a button), and records what each box showed.
class BoxAnswerer {
public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
        QString defaultButton;
        QString escapeButton;
    };

    using Reply = std::function<void(QMessageBox*)>;

    static Reply press(Qt::Key key)
    {
        return [key](QMessageBox* box) { QTest::keyClick(box, key); };
    }
    static Reply click(const QString& buttonText)
    {
        return [buttonText](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons())
                if (button->text() == buttonText)
                    button->click();
        };
    }

    explicit BoxAnswerer(Reply reply) : m_reply(std::move(reply))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    QList<Seen> seen;

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_answered)
            return;
        m_answered = box;
        Seen s{box->windowTitle(), box->text(), box->icon(), {}, {}, {}};
        for (QAbstractButton* button : box->buttons())
            s.buttons << button->text();
        if (box->defaultButton())
            s.defaultButton = box->defaultButton()->text();
        if (box->escapeButton())
            s.escapeButton = box->escapeButton()->text();
        seen << s;
        m_reply(box);
    }

    Reply m_reply;
    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
};
