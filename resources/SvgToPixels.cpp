// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: draws an SVG at a square size into raw pixels (premultiplied ARGB32,
// this machine's byte order, row after row), so that the program takes a finished
// picture where an SVG, or even a PNG, would cost a parser and a plugin scan at
// every start.
//   valdorane_svg_pixels SOURCE.svg SIZE TARGET
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE.svg SIZE TARGET\n", argv[0]);
        return 2;
    }
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    QSvgRenderer picture(QString::fromLocal8Bit(argv[1]));
    if (!picture.isValid() || size <= 0) {
        std::fprintf(stderr, "%s: cannot draw %s at %s pixels\n", argv[0], argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.render(&painter, QRectF(0, 0, size, size));
    }
    QFile target(QString::fromLocal8Bit(argv[3]));
    const auto bytes = static_cast<qint64>(image.sizeInBytes());
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        target.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes || !target.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
