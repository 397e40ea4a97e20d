// make-icon: draws the application icon, the pharmacy cross of the sign lit
// in green dots, as a scalable SVG and as PNG files in the hicolor sizes.
//
//   make-icon OUTDIR NAME
//
// writes OUTDIR/NAME.svg, OUTDIR/SIZExSIZE/NAME.png and OUTDIR/NAME.ico (the
// Windows program's and installer's icon).

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <cstdio>

namespace {

// The face on a 48-unit square: a cross whose arms are a third of it, as the sign's.
constexpr int kUnits = 48;
constexpr int kArm = 16;
constexpr int kDotPitch = 2;
constexpr double kDotRadius = 0.72;
const QColor kFace(0x1b, 0x26, 0x1d);
const QColor kLit(0x3c, 0xff, 0x3c);
// Below this size dots would blur into mud: the cross is drawn lit and whole.
constexpr int kSmallestDotted = 48;

bool inCross(double x, double y)
{
    return (x >= kArm && x < 2 * kArm) || (y >= kArm && y < 2 * kArm);
}

QPainterPath crossPath()
{
    QPainterPath vertical;
    vertical.addRoundedRect(QRectF(kArm, 0, kArm, kUnits), 2, 2);
    QPainterPath horizontal;
    horizontal.addRoundedRect(QRectF(0, kArm, kUnits, kArm), 2, 2);
    return vertical.united(horizontal);
}

QImage drawPng(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(double(size) / kUnits, double(size) / kUnits);
    painter.setPen(Qt::NoPen);
    if (size < kSmallestDotted) {
        painter.setBrush(kFace);
        painter.drawPath(crossPath());
        painter.setBrush(kLit);
        // The lit cross inside a dark rim.
        QTransform inset;
        inset.translate(kUnits / 2, kUnits / 2);
        inset.scale(0.8, 0.8);
        inset.translate(-kUnits / 2, -kUnits / 2);
        painter.drawPath(inset.map(crossPath()));
        return image;
    }
    painter.setBrush(kFace);
    painter.drawPath(crossPath());
    painter.setBrush(kLit);
    for (int y = 0; y < kUnits; y += kDotPitch)
        for (int x = 0; x < kUnits; x += kDotPitch)
            if (inCross(x, y))
                painter.drawEllipse(QPointF(x + 1.0, y + 1.0), kDotRadius, kDotRadius);
    return image;
}

QByteArray svg()
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">\n";
    out += "  <path fill=\"" + kFace.name().toLatin1() +
           "\" d=\"M18 0h12a2 2 0 0 1 2 2v14h14a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2h-14v14a2 2 0 0 1-2 2h-12a2 2 0 0 "
           "1-2-2v-14h-14a2 2 0 0 1-2-2v-12a2 2 0 0 1 2-2h14v-14a2 2 0 0 1 2-2z\"/>\n";
    out += "  <g fill=\"" + kLit.name().toLatin1() + "\">\n";
    for (int y = 0; y < kUnits; y += kDotPitch)
        for (int x = 0; x < kUnits; x += kDotPitch)
            if (inCross(x, y))
                out += "    <circle cx=\"" + QByteArray::number(x + 1) + "\" cy=\"" + QByteArray::number(y + 1) +
                       "\" r=\"" + QByteArray::number(kDotRadius) + "\"/>\n";
    out += "  </g>\n</svg>\n";
    return out;
}

// A Windows icon of uncompressed 32-bit images, which every reader of icons
// takes (the shell, the resource compiler, the installer builder): per
// image a bitmap header of twice the height, the colours bottom-up, then the
// transparency mask for readers without alpha.
QByteArray ico(const QList<QImage>& images)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << quint16(0) << quint16(1) << quint16(images.size());
    constexpr quint32 kDirectory = 6;
    constexpr quint32 kEntry = 16;
    constexpr quint32 kHeader = 40;
    quint32 offset = kDirectory + kEntry * quint32(images.size());
    QList<quint32> maskStrides;
    for (const QImage& image : images) {
        const int side = image.width();
        const quint32 maskStride = quint32((side + 31) / 32 * 4);
        const quint32 bytes = kHeader + quint32(side * side * 4) + maskStride * quint32(side);
        // 256 is written as 0: the field is a byte.
        stream << quint8(side & 0xff) << quint8(side & 0xff) << quint8(0) << quint8(0) << quint16(1) << quint16(32)
               << bytes << offset;
        offset += bytes;
        maskStrides << maskStride;
    }
    for (int i = 0; i < images.size(); ++i) {
        const QImage image = images.at(i).convertToFormat(QImage::Format_ARGB32);
        const int side = image.width();
        stream << kHeader << qint32(side) << qint32(2 * side) << quint16(1) << quint16(32) << quint32(0)
               << quint32(side * side * 4 + maskStrides.at(i) * side) << qint32(0) << qint32(0) << quint32(0)
               << quint32(0);
        for (int y = side - 1; y >= 0; --y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < side; ++x)
                stream << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x]))
                       << quint8(qAlpha(row[x]));
        }
        for (int y = side - 1; y >= 0; --y) {
            QByteArray mask(int(maskStrides.at(i)), '\0');
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < side; ++x)
                if (qAlpha(row[x]) == 0)
                    mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
            stream.writeRawData(mask.constData(), mask.size());
        }
    }
    return out;
}

bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make-icon OUTDIR NAME\n");
        return 2;
    }
    const QDir out(args.at(1));
    const QString name = args.at(2);
    if (!write(out.filePath(name + QStringLiteral(".svg")), svg())) {
        std::fprintf(stderr, "make-icon: cannot write the SVG icon\n");
        return 1;
    }
    QList<QImage> icoImages;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage image = drawPng(size);
        const QString path = out.filePath(QStringLiteral("%1x%1/%2.png").arg(size).arg(name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "make-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
        // The sizes the Windows shell shows; 128 it scales from 256.
        if (size != 128)
            icoImages << image;
    }
    if (!write(out.filePath(name + QStringLiteral(".ico")), ico(icoImages))) {
        std::fprintf(stderr, "make-icon: cannot write the Windows icon\n");
        return 1;
    }
    return 0;
}
