#include "PreviewGif.h"

#include "AtomicFile.h"

#include "GifEncoder.h"
#include "LedImage.h"

#include <QDir>

#include <array>

namespace {

// Black, white, then the greens of a dot: lit and every fade level; then a
// cube of 6 x 6 x 6 colours for an animation shown beside the cross.
constexpr int kFadeStep = 15;
constexpr quint8 kBlack = 0;
constexpr quint8 kWhite = 1;
constexpr int kFirstGreen = 2;
constexpr int kFirstCube = kFirstGreen + 255 / kFadeStep;
constexpr int kCubeLevels = 6;

std::vector<GifEncoder::Colour> palette()
{
    std::vector<GifEncoder::Colour> colours = {{0, 0, 0}, {255, 255, 255}};
    for (int green = 255; green > 0; green -= kFadeStep)
        colours.push_back({0, std::uint8_t(green), 0});
    for (int r = 0; r < kCubeLevels; ++r)
        for (int g = 0; g < kCubeLevels; ++g)
            for (int b = 0; b < kCubeLevels; ++b)
                colours.push_back({std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51)});
    return colours;
}

int cubeLevel(int component)
{
    return (component * (kCubeLevels - 1) + 127) / 255;
}

// The palette index of each green level: the nearest green of the palette.
const std::array<quint8, 256>& greenIndex()
{
    static const std::array<quint8, 256> table = [] {
        std::array<quint8, 256> t{};
        for (int green = 0; green < 256; ++green) {
            const int step = (255 - green + kFadeStep / 2) / kFadeStep; // 0 for lit
            t[size_t(green)] = step >= 255 / kFadeStep ? kBlack : quint8(kFirstGreen + step);
        }
        return t;
    }();
    return table;
}

// The LED view's colours (black, white corners, greens) map exactly; any
// other colour, of an animation beside the cross, to the nearest of the cube.
std::uint8_t indexOf(QRgb c, const std::array<quint8, 256>& greens)
{
    const int r = qRed(c);
    const int g = qGreen(c);
    const int b = qBlue(c);
    if (r == 0 && b == 0)
        return greens[size_t(g)];
    if (r == 255 && g == 255 && b == 255)
        return kWhite;
    return std::uint8_t(kFirstCube + (cubeLevel(r) * kCubeLevels + cubeLevel(g)) * kCubeLevels + cubeLevel(b));
}

std::vector<std::uint8_t> indices(const QImage& picture, QSize canvas)
{
    const QImage image =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const std::array<quint8, 256>& greens = greenIndex();
    std::vector<std::uint8_t> out(size_t(canvas.width()) * size_t(canvas.height()), kBlack);
    for (int y = 0; y < canvas.height() && y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < canvas.width() && x < image.width(); ++x)
            out[size_t(y) * size_t(canvas.width()) + size_t(x)] = indexOf(line[x], greens);
    }
    return out;
}

} // namespace

PreviewGif::PreviewGif(bool everyTick, QSize canvas)
    : m_everyTick(everyTick)
    , m_canvas(canvas)
    , m_encoder(std::make_unique<GifEncoder>(canvas.width(), canvas.height(), palette()))
{
    m_encoder->setKeepRepeats(everyTick);
}

PreviewGif::~PreviewGif() = default;

void PreviewGif::addFrame(const QImage& picture, qint64 atMs)
{
    // Too soon after the frame waiting to be written: the newer picture takes
    // its place, so that what stands for a while (a still item after a
    // scroll) is never a picture that was replaced.
    if (m_pendingAt >= 0 && (atMs <= m_pendingAt || (!m_everyTick && atMs - m_pendingAt < kShortestDelayMs))) {
        m_pending = picture;
        return;
    }
    if (m_pendingAt >= 0)
        flush(atMs);
    m_pending = picture;
    m_pendingAt = qMax<qint64>(atMs, 0);
}

void PreviewGif::flush(qint64 untilMs)
{
    // Delays are rounded on the timeline, not one by one, so that rounding
    // does not add up over a long recording. Viewers show a delay under two
    // hundredths as ten, so none is written.
    const qint64 untilCs = (untilMs + 5) / 10;
    const int delay = int(qMax<qint64>(kShortestDelayMs / 10, untilCs - m_writtenCs));
    m_writtenCs += delay;
    m_encoder->addFrame(indices(m_pending, m_canvas), delay);
    ++m_frameCount;
    m_pending = QImage();
    m_pendingAt = -1;
}

int PreviewGif::frameCount() const
{
    return m_encoder ? m_encoder->frameCount() : 0;
}

bool PreviewGif::save(const QString& path, qint64 endMs, QString* error)
{
    // A last frame at the very end was never on the screen, unless it is the only one.
    if (m_pendingAt >= 0 && (m_pendingAt < endMs || m_frameCount == 0))
        flush(qMax(endMs, m_pendingAt + 1));
    if (m_frameCount == 0) {
        if (error)
            *error = QStringLiteral("Nothing to write into %1: the preview has no frame")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    const std::vector<std::uint8_t> bytes = m_encoder->bytes();
    QString why;
    if (!AtomicFile::write(path, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                           &why)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return true;
}
