/*
 * Answers the transfer's questions from data fixed at construction and from optional callbacks.
 * Animation codes and random lists come from the hashes passed to the constructor. Bitmaps come
 * from the pictures hash first, and from disk only when readsDisk allows it. Each notification
 * hook is skipped when unset, and history recording counts as success when it has no hook.
 */
#include "HomeTransferSource.h"

#include "AnimationNumberList.h"
#include "IniFile.h"
#include "RenderFamily.h"
#include "SignBitmap.h"

HomeTransferSource::HomeTransferSource(QHash<int, quint8> animationCodes, QHash<int, QByteArray> randomLists)
    : m_animationCodes(std::move(animationCodes))
    , m_randomLists(std::move(randomLists))
{
}

// A kind code missing from the hash gives nullopt rather than a zero code.
std::optional<quint8> HomeTransferSource::animationCode(quint8 kindCode)
{
    const auto code = m_animationCodes.constFind(kindCode);
    return code == m_animationCodes.constEnd() ? std::nullopt : std::optional<quint8>(*code);
}

std::optional<QByteArray> HomeTransferSource::signBytes(const TheAnimationItem& item, const QString& family,
                                                        QString* error)
{
    const QString path = RenderFamily::bitmapPath(item.dirstr, family);
    const auto given = pictures.constFind(path);
    // With readsDisk false, a path missing from pictures is an error instead of a disk read.
    if (given == pictures.constEnd() && !readsDisk) {
        if (error)
            *error = QStringLiteral("Cannot read the bitmap %1: it could not be read when the send started").arg(path);
        return std::nullopt;
    }
    const QByteArray bytes =
        given == pictures.constEnd() ? SignBitmap::fromFile(path, error) : SignBitmap::fromBytes(*given, path, error);
    // Empty bytes count as failure, so a bitmap that converts to nothing is never passed on.
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

int HomeTransferSource::pageSize(const QString& family)
{
    return RenderFamily::pageSizeOf(family);
}

QString HomeTransferSource::randomListKey(int signClass)
{
    switch (signClass) {
    case 0:
        return QStringLiteral("RandomList_XD");
    case 1:
        return QStringLiteral("RandomList_XB");
    case 2:
        return QStringLiteral("RandomList");
    default:
        return QString();
    }
}

// Reads the list text under the class's key in section AnimationList and packs each parsed number
// into one byte; an unknown class yields an empty list without reading.
QByteArray HomeTransferSource::randomListOf(const IniFile& ini, int signClass)
{
    const QString key = randomListKey(signClass);
    if (key.isEmpty())
        return {};
    const QVector<quint8> numbers = AnimationNumberList::parse(ini.readString(QStringLiteral("AnimationList"), key));
    QByteArray bytes;
    for (quint8 number : numbers)
        bytes.append(char(number));
    return bytes;
}

QByteArray HomeTransferSource::randomList(int signClass)
{
    return m_randomLists.value(signClass);
}

void HomeTransferSource::beforeSign(const QString& serial)
{
    if (onBeforeSign)
        onBeforeSign(serial);
}

void HomeTransferSource::stepStarted(const QString& serial, const QString& step, int attempt)
{
    if (onStep)
        onStep(serial, step, attempt);
}

bool HomeTransferSource::recordHistory(QString* error)
{
    return onRecordHistory ? onRecordHistory(error) : true;
}

void HomeTransferSource::progress(int percent)
{
    if (onProgress)
        onProgress(percent);
}
