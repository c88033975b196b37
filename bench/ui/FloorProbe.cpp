// SPDX-License-Identifier: GPL-3.0-or-later
// The floors the program's start-up is measured against: what any Qt Widgets program
// pays for a frameless 769 x 566 window, built the plain way, at three levels set at
// compile time by FLOOR_LEVEL:
//   0  bare: the window alone;
//   1  text: 60 labels and 20 filled fields in the fonts of the program's window;
//   2  pictures: the same plus 12 SVG pictures (QSvgWidget, the program's own files
//      at their sizes on screen).
#include "ProbeReport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#if FLOOR_LEVEL >= 2
#include <QSvgWidget>
#endif

#ifndef FLOOR_LEVEL
#error "FLOOR_LEVEL must be 0, 1 or 2"
#endif

namespace {

class FloorWindow : public QWidget {
public:
    FloorWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setFixedSize(769, 566);
        if (FLOOR_LEVEL >= 1)
            addText();
        if (FLOOR_LEVEL >= 2)
            addPictures();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_painted) {
            m_painted = true;
            probe::reportPainted();
        }
    }

private:
    static QFont face(const char* family, int pixelSize, bool bold = false, bool hinted = true)
    {
        QFont font(QString::fromLatin1(family));
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        if (!hinted)
            font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }

    QLabel* label(const QString& text, const QRect& box, const QFont& font)
    {
        auto* label = new QLabel(text, this);
        label->setGeometry(box);
        label->setFont(font);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
        return label;
    }

    // As the program's first page, in the fonts it shows: rows of a caption, a field
    // and a unit, a column of headings, the command captions, two rules of
    // underscores and a credit line; a chart's title and its bar labels and values
    // are drawn unhinted, so some units and one heading are too.
    void addText()
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0, 128, 0));
        setPalette(p);
        setFont(face("DejaVu Sans", 11));

        const QFont text = face("Liberation Sans", 11);
        const QFont chartText = face("Liberation Sans", 11, false, false);
        for (int row = 0; row < 20; ++row) {
            const int top = 80 + 17 * row;
            label(QStringLiteral("Mesure numéro %1").arg(row + 1), QRect(16, top, 180, 16), text);
            auto* field = new QLineEdit(QString::number(37 + 11 * row), this);
            field->setFrame(false);
            field->setGeometry(196, top, 124, 16);
            label(QStringLiteral("kg/m2"), QRect(326, top, 60, 16), row < 12 ? text : chartText);
        }
        for (int heading = 0; heading < 8; ++heading)
            label(QStringLiteral("Indices nutritionnels %1").arg(heading + 1),
                  QRect(400, 80 + 40 * heading, 300, 16),
                  heading < 7 ? face("Liberation Sans", 11, true) : face("Liberation Sans", 13, true, false));
        for (int k = 0; k < 9; ++k)
            label(QStringLiteral("Commande"), QRect(132 + 56 * k, 476, 56, 18), text);
        for (int top : {53, 484})
            label(QString(80, QLatin1Char('_')), QRect(0, top, 769, 25), face("DejaVu Sans", 19));
        label(QStringLiteral("Logiciel d'évaluation nutritionnelle"),
              QRect(128, 512, 513, 25),
              face("Liberation Sans", 19));
    }

    void addPictures()
    {
#if FLOOR_LEVEL >= 2
        auto picture = [this](const char* name, const QRect& box) {
            auto* svg = new QSvgWidget(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name)), this);
            svg->setGeometry(box);
        };
        picture("banner", QRect(152, 8, 465, 60));
        picture("valdorane", QRect(16, 14, 48, 48));
        picture("chart-clinique", QRect(434, 146, 270, 270));
        const char* icons[] = {"icon-nouveau",
                               "icon-clinique",
                               "icon-biologie",
                               "icon-echelle",
                               "icon-imprimer",
                               "icon-formules",
                               "icon-apropos",
                               "icon-aide",
                               "icon-quitter"};
        int k = 0;
        for (const char* icon : icons)
            picture(icon, QRect(136 + 56 * k++, 428, 48, 48));
#endif
    }

    bool m_painted = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    probe::endWithInput(app);
    FloorWindow window;
    window.show();
    return QApplication::exec();
}
