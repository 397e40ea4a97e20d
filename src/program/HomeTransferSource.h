#pragma once

#include "ProgramTransfer.h"

#include <functional>

class AnimationLibrary;

// The transfer's source in a home folder: animation codes from the
// animation library, the rendered bitmaps beside each text item's base file,
// the random lists of vivizudu.ini; the question and the history through the
// caller (a window, or crossctl's options).
class HomeTransferSource : public TransferSource
{
public:
    HomeTransferSource(const AnimationLibrary& animations, QString iniPath);

    std::function<bool()> onAskRandom; // no answer given: random off
    std::function<void(const QString& serial)> onBeforeSign;
    std::function<bool(QString* error)> onRecordHistory;
    std::function<void(const QString& serial, const QString& step, int attempt)> onStep;

    std::optional<quint8> animationCode(quint8 kindCode) override;
    std::optional<QByteArray> signBytes(const TheAnimationItem& item, const QString& family, QString* error) override;
    int pageSize(const QString& family) override;
    QByteArray randomList(int signClass) override;
    bool askRandom() override;
    void beforeSign(const QString& serial) override;
    bool recordHistory(QString* error) override;
    void stepStarted(const QString& serial, const QString& step, int attempt) override;

    // The key of section "AnimationList" a sign class reads its random list from; empty for class 3.
    static QString randomListKey(int signClass);

private:
    const AnimationLibrary& m_animations;
    QString m_iniPath;
};
