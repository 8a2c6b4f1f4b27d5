// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the application icon: a dark screen in a light frame with a green
// prompt, at the sizes the desktop's icon theme asks for.
//   zelicon --out FOLDER --sizes 48,128,256
// writes FOLDER/<n>x<n>/zelterminal.png for each size.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

void draw(QImage& image) {
    const double s = image.width() / 64.0;  // drawn on a 64-unit grid
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    // The case and the screen.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD8, 0xD4, 0xC8));
    p.drawRoundedRect(QRectF(3, 5, 58, 50), 7, 7);
    p.setBrush(QColor(0x12, 0x16, 0x14));
    p.drawRoundedRect(QRectF(8, 10, 48, 36), 3, 3);
    // The stand.
    p.setBrush(QColor(0xA8, 0xA4, 0x98));
    p.drawRect(QRectF(24, 55, 16, 4));
    // The prompt: a chevron and a block cursor.
    const QColor green(0x39, 0xFF, 0x6A);
    QPen pen(green, 4.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath chevron;
    chevron.moveTo(15, 19);
    chevron.lineTo(24, 27);
    chevron.lineTo(15, 35);
    p.drawPath(chevron);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawRect(QRectF(29, 33, 13, 4));
}

}  // namespace

int main(int argc, char** argv) {
    QString out;
    QStringList sizes{QStringLiteral("48"), QStringLiteral("128"), QStringLiteral("256")};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--out") == 0)
            out = QString::fromLocal8Bit(argv[i + 1]);
        else if (std::strcmp(argv[i], "--sizes") == 0)
            sizes = QString::fromLocal8Bit(argv[i + 1]).split(',');
    }
    if (out.isEmpty()) {
        std::fprintf(stderr, "usage: zelicon --out FOLDER [--sizes 48,128,256]\n");
        return 2;
    }
    for (const QString& text : sizes) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok || n < 16 || n > 1024) {
            std::fprintf(stderr, "zelicon: bad size %s\n", qPrintable(text));
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2").arg(out).arg(n);
        QImage image(n, n, QImage::Format_ARGB32_Premultiplied);
        draw(image);
        if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/zelterminal.png"), "PNG")) {
            std::fprintf(stderr, "zelicon: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
