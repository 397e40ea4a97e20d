#pragma once

#include "LinkResult.h"
#include "UpgradeCheck.h"
#include "UpgradePackage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class LinkTransaction;
class SignLink;
class TransferFile;

// The "LOAD" run of an upgrade: for every listed sign that can take the
// package, the firmware blocks (E1, E2, E3), the system options (A8 and the
// A9 read-back) and the animations (E7), each block up to three times; the
// animations are installed on the PC on the way (their names in the four
// translation files, their players in "video"). Synchronous: the waits and
// the exchanges keep processing events, so a window stays responsive and
// can cancel between blocks.
class UpgradeRun
{
public:
    // The sign's settling waits in milliseconds, around the options and the animations.
    struct Waits
    {
        int beforeOptions = 5000;
        int beforeAnimations = 5000;
        int afterAnimations = 7000;
    };

    enum class Outcome {
        Complete,        // "THE UPGRADE IS COMPLETE!"
        Restart,         // complete, and the PC program must be replaced: end and start the upgrader
        Latest,          // nothing to do: "THE CURRENT VERSION IS THE LATEST VERSION . "
        Incompatible,    // "INCOMPATIBLE VERSION . UPGRADE FAILED."
        Failed,          // "UPGRADE FAILED. PLEASE TRY AGAIN!"
        AnimationFailed, // "UPGRADE ANIMATION FAILED. PLEASE TRY AGAIN!"
        Cancelled,
    };
    enum class SignOutcome { NotReached, Current, Incompatible, Upgraded, Failed };

    struct Result
    {
        Outcome outcome = Outcome::Latest;
        QList<SignOutcome> signs; // one per row
        QString error;            // the failure, naming the sign and the step
        QStringList warnings;     // what could not be installed on the PC
    };

    // The final message of an outcome, in the words the translation files key.
    static QString messageKey(Outcome outcome);
    static QString message(Outcome outcome);

    UpgradeRun(SignLink& link, QString homeDir, UpgradePackage package);

    void setWaits(const Waits& waits) { m_waits = waits; }
    // Told every time the progress (0 to 100) moves.
    std::function<void(int percent)> onProgress;
    // Told of every firmware (E2) or animation (E7) frame before it goes out.
    std::function<void(quint8 command, const QByteArray& frame)> onFrame;
    // Told when the run turns to a sign (its row).
    std::function<void(int row)> onSign;
    // Before the first block to a sign that takes the package: its port is found here.
    std::function<void(const QString& serial)> beforeSign;
    // Asked between blocks and after waits: true ends the run. The link's
    // cancel flag (SignLink::setCancelFlag) ends it too, and within its waits.
    std::function<bool()> isCancelled;

    // A package that PackageCheck refuses ends the run as Failed before
    // anything is sent or installed.
    Result load(const QList<UpgradeRow>& rows);

private:
    enum class Step { Done, Failed, Cancelled };
    Step sendFirmware(const QString& serial, const TransferFile& firmware, int base, int p, QString* error);
    // The animations with their data, one file per animation.
    Step sendAnimations(const QString& serial, const QList<UpgradePackage::Animation>& animations,
                        const QList<TransferFile>& files, int base, int p, QString* error);
    Step sendBlocks(LinkTransaction& t, quint8 command, const QString& what, int count,
                    const std::function<QByteArray(int)>& frameOf, const std::function<void(int)>& sent,
                    QString* error);
    void install(const UpgradePackage::Animation& animation, const QString& upgradeLabel, QStringList* warnings);
    bool cancelled() const;
    // False when the run was cancelled during the wait.
    bool wait(int ms);
    void progress(int percent);

    SignLink& m_link;
    QString m_homeDir;
    UpgradePackage m_package;
    Waits m_waits;
};
