#pragma once

#include "ProgramTransfer.h"

#include <QHash>
#include <functional>

class IniFile;

// The transfer's source in a home folder: the rendered bitmaps beside each
// text item's base file; the animation codes and random lists as they were
// taken when the send started; the history and the progress through the caller.
class HomeTransferSource : public TransferSource
{
public:
    HomeTransferSource(QHash<int, quint8> animationCodes, QHash<int, QByteArray> randomLists);

    std::function<void(const QString& serial)> onBeforeSign;
    std::function<bool(QString* error)> onRecordHistory;
    std::function<void(const QString& serial, const QString& step, int attempt)> onStep;
    std::function<void(int percent)> onProgress;
    // Bitmap files given as their bytes, by path, read instead of the disk:
    // a program checked before it is taken into the home.
    QHash<QString, QByteArray> pictures;
    // False: only the pictures above are read, never a file (a send's snapshot).
    bool readsDisk = true;

    std::optional<quint8> animationCode(quint8 kindCode) override;
    std::optional<QByteArray> signBytes(const TheAnimationItem& item, const QString& family, QString* error) override;
    int pageSize(const QString& family) override;
    QByteArray randomList(int signClass) override;
    void beforeSign(const QString& serial) override;
    bool recordHistory(QString* error) override;
    void stepStarted(const QString& serial, const QString& step, int attempt) override;
    void progress(int percent) override;

    // The key of section "AnimationList" a sign class reads its random list from; empty for class 3.
    static QString randomListKey(int signClass);
    // The random-play list of a sign class as the configuration holds it; empty for class 3.
    static QByteArray randomListOf(const IniFile& ini, int signClass);

private:
    QHash<int, quint8> m_animationCodes;
    QHash<int, QByteArray> m_randomLists;
};
