/*
 * Upgrades every listed sign while holding the sign port. For each compatible row whose package
 * version is not older, it sends firmware, then system options, then animations, each as numbered
 * blocks retried up to three times. On the way it installs the animation names and players in the
 * home folder. Progress is split evenly: each sign owns a span of 2p percent, half for firmware
 * and half for animations. Cancellation is checked between blocks, after waits and after failed
 * exchanges. A failure or cancel on one sign ends the whole run.
 */
#include "UpgradeRun.h"

#include "AtomicFile.h"

#include "IniFile.h"
#include "PackageCheck.h"
#include "SignLink.h"
#include "StuffedFrame.h"
#include "SystemOptionsStep.h"
#include "TransferFile.h"
#include "UpgradeVersion.h"

#include "UpgradeLogging.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

// Tries per block; the same count is reported in a block's error text.
constexpr int kTries = 3;
// Above this comparable value a sign takes a package's options without its firmware.
constexpr int kOptionsWithoutFirmware = 6219;
const QByteArray kAnimationMark = QByteArray::fromHex("1312068D");

// Writes the low size bytes of value, most significant first: 0x00012345 with size 2 appends 0x23
// then 0x45.
void appendBigEndian(QByteArray* bytes, quint32 value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes->append(char((value >> shift) & 0xFF));
}

QString hex(quint8 command)
{
    return QStringLiteral("%1").arg(command, 2, 16, QLatin1Char('0')).toUpper();
}

// Copies from to to, replacing what is there only once the whole file is written.
bool copyReplacing(const QString& from, const QString& to, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(from), in.errorString());
        return false;
    }
    // The target folder is created first, so a copy into a subfolder of video that does not exist
    // yet can still be written.
    QDir().mkpath(QFileInfo(to).absolutePath());
    const QByteArray bytes = in.readAll();
    QString why;
    // readAll returns whatever it got even on a read error, so the error is checked before
    // anything is written.
    if (in.error() != QFileDevice::NoError) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(from), in.errorString());
        return false;
    }
    if (!AtomicFile::write(to, bytes, &why)) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(to), why);
        return false;
    }
    return true;
}

} // namespace

QString UpgradeRun::messageKey(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Complete:
        return QStringLiteral("UpgradeComplete");
    case Outcome::Restart:
        return QStringLiteral("UpgradeRestart");
    case Outcome::Latest:
        return QStringLiteral("UpgradeLatest");
    case Outcome::Incompatible:
        return QStringLiteral("UpgradeIncompatible");
    case Outcome::Failed:
        return QStringLiteral("UpgradeFailed");
    case Outcome::AnimationFailed:
        return QStringLiteral("UpgradeAnimationFailed");
    case Outcome::Cancelled:
        return QStringLiteral("UpgradeCancelled");
    }
    return {};
}

QString UpgradeRun::message(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Complete:
        return QStringLiteral("THE UPGRADE IS COMPLETE!");
    case Outcome::Restart:
        return QStringLiteral("TO TURN OFF THE SOFTWARE IN ORDER TO CONTINUE THE UPGRADE.");
    case Outcome::Latest:
        return QStringLiteral("THE CURRENT VERSION IS THE LATEST VERSION . ");
    case Outcome::Incompatible:
        return QStringLiteral("INCOMPATIBLE VERSION . UPGRADE FAILED.");
    case Outcome::Failed:
        return QStringLiteral("UPGRADE FAILED. PLEASE TRY AGAIN!");
    case Outcome::AnimationFailed:
        return QStringLiteral("UPGRADE ANIMATION FAILED. PLEASE TRY AGAIN!");
    case Outcome::Cancelled:
        return QStringLiteral("THE UPGRADE WAS CANCELLED.");
    }
    return {};
}

UpgradeRun::UpgradeRun(SignLink& link, QString homeDir, UpgradePackage package)
    : m_link(link)
    , m_homeDir(std::move(homeDir))
    , m_package(std::move(package))
{
}

void UpgradeRun::progress(int percent)
{
    if (onProgress)
        onProgress(qBound(0, percent, 100));
}

bool UpgradeRun::cancelled() const
{
    return m_link.cancelRequested() || (isCancelled && isCancelled());
}

bool UpgradeRun::wait(int ms)
{
    // A zero or negative wait skips the pause but still reports a pending cancel.
    if (ms > 0)
        m_link.PauseWithMessages(ms);
    return !cancelled();
}

UpgradeRun::Result UpgradeRun::load(const QList<UpgradeRow>& rows)
{
    Result result;
    // Every sign starts as NotReached, so rows after a failure or cancel keep that outcome.
    for (int i = 0; i < rows.size(); ++i)
        result.signs << SignOutcome::NotReached;
    // Judged again here, as the folder may have changed since it was chosen:
    // a refused package reaches no sign and changes nothing on the PC.
    const PackageCheck::Judgement judgement = PackageCheck::judge(m_package);
    if (!judgement) {
        result.outcome = Outcome::Failed;
        result.error = QStringLiteral("upgrade package %1: %2")
                           .arg(QDir::toNativeSeparators(m_package.folder()), judgement.message);
        return result;
    }
    // With no rows the outcome stays Latest, the default of Result.
    if (rows.isEmpty())
        return result;
    // The whole run keeps the port: no other program's frame comes between the blocks.
    const SignLink::PortHold hold(m_link);
    // A port that cannot be held fails the run before any sign is touched.
    if (!hold) {
        result.outcome = Outcome::Failed;
        result.error = hold.result().message();
        return result;
    }
    // Each sign gets 2p percent, half per phase: with 3 rows p = (100 / 3) / 2 = 16, so the sign
    // at index 1 spans 32 to 64. With more than 50 rows p is 0, and the bar stays still until the
    // final 100.
    const int p = (100 / int(rows.size())) / 2;
    const bool hasConfig = m_package.hasConfig();
    int upgraded = 0;
    bool incompatible = false;
    // Records the outcome and forces the bar to 100. A cancel leaves the sign's outcome as it was;
    // any other outcome marks the sign Failed.
    const auto end = [&](Outcome outcome, int row, const QString& error) {
        result.outcome = outcome;
        result.error = error;
        if (outcome != Outcome::Cancelled)
            result.signs[row] = SignOutcome::Failed;
        progress(100);
        return result;
    };

    for (int q = 0; q < rows.size(); ++q) {
        const UpgradeRow& row = rows.at(q);
        if (onSign)
            onSign(q);
        const std::optional<double> version = UpgradeVersion::comparable(row.version);
        const std::optional<double> upgrade = UpgradeVersion::comparable(row.upgrade);
        // A label that is not comparable, or a package older than the sign, counts as current;
        // equal versions are still upgraded.
        if (!version || !upgrade || *upgrade < *version) {
            result.signs[q] = SignOutcome::Current;
            progress((q + 2) * p);
            continue;
        }
        // An empty compatibility also fails this test. Incompatible rows neither stop the run nor
        // move the progress bar, unlike current ones.
        if (row.compatibility != UpgradeVersion::kYes) {
            incompatible = true;
            result.signs[q] = SignOutcome::Incompatible;
            continue;
        }
        ++upgraded;
        if (beforeSign)
            beforeSign(row.serial);
        // base is where this sign's span begins; the firmware phase ends at base + p.
        const int base = 2 * p * q;
        QString error;

        // Firmware, unless the sign is recent enough to take the options alone.
        const QString firmwarePath = m_package.firmwarePath(row.serial);
        // Firmware is skipped when the package has none for the family, or when the package has
        // options and the sign's whole version exceeds the threshold. For example, 6219.7 floors
        // to 6219, which is not above it, so that sign still gets firmware.
        const bool skipFirmware =
            firmwarePath.isEmpty() || (hasConfig && std::floor(*version) > kOptionsWithoutFirmware);
        if (skipFirmware) {
            progress(p + base);
        } else {
            TransferFile firmware;
            if (!TransferFile::load(firmwarePath, TransferFile::kFirmwareBlock, &firmware, &error))
                return end(Outcome::Failed, q, row.serial + QStringLiteral(": ") + error);
            const Step step = sendFirmware(row.serial, firmware, base, p, &error);
            if (step == Step::Cancelled)
                return end(Outcome::Cancelled, q, {});
            if (step == Step::Failed)
                return end(Outcome::Failed, q, error);
        }

        if (hasConfig) {
            // The settling wait follows only a firmware transfer; a sign that got no firmware is
            // sent its options at once.
            if (!skipFirmware && !wait(m_waits.beforeOptions))
                return end(Outcome::Cancelled, q, {});
            const SystemOptionsStep::Result options =
                SystemOptionsStep::run(m_link, row.serial, m_package.configPath());
            // A failure that coincides with a cancel is reported as Cancelled, not as a failure.
            if (options.outcome == SystemOptionsStep::Outcome::Failed && cancelled())
                return end(Outcome::Cancelled, q, {});
            if (options.outcome == SystemOptionsStep::Outcome::Failed)
                return end(Outcome::Failed, q,
                           QStringLiteral("%1: system options (A8, A9 read-back) failed: %2")
                               .arg(row.serial, options.link.message()));
        }

        if (!skipFirmware && !wait(m_waits.beforeAnimations))
            return end(Outcome::Cancelled, q, {});
        QList<UpgradePackage::Animation> animations;
        QList<TransferFile> files;
        // An animation with no folder or data file for this sign's family is skipped without
        // error.
        for (const int number : m_package.animationNumbers()) {
            UpgradePackage::Animation animation;
            if (!m_package.animation(number, row.serial, &animation))
                continue;
            // Read whole before anything is installed or sent.
            TransferFile file;
            // An unreadable file ends the run as AnimationFailed, after the firmware and options
            // have already gone to the sign.
            if (!TransferFile::load(animation.dataPath, TransferFile::kAnimationBlock, &file, &error))
                return end(Outcome::AnimationFailed, q, row.serial + QStringLiteral(": ") + error);
            animations << animation;
            files << file;
        }
        // Installing comes before sending, so the PC gets the names and players even when the
        // transfer then fails; install problems only add warnings.
        for (const UpgradePackage::Animation& animation : animations)
            install(animation, row.upgrade, &result.warnings);
        const Step step = sendAnimations(row.serial, animations, files, base, p, &error);
        if (step == Step::Cancelled)
            return end(Outcome::Cancelled, q, {});
        if (step == Step::Failed)
            return end(Outcome::AnimationFailed, q, error);
        // The final wait runs even when the package had no animations for this sign.
        if (!wait(m_waits.afterAnimations))
            return end(Outcome::Cancelled, q, {});
        result.signs[q] = SignOutcome::Upgraded;
        // Where the next sign starts, so that the bar never runs backwards.
        progress(q + 1 == rows.size() ? 100 : base + 2 * p);
    }

    progress(100);
    // Restart only when at least one sign was upgraded and Change.ini asks for it; otherwise
    // Incompatible wins over Latest if any row was incompatible.
    if (upgraded > 0)
        result.outcome = m_package.willUpdate() ? Outcome::Restart : Outcome::Complete;
    else
        result.outcome = incompatible ? Outcome::Incompatible : Outcome::Latest;
    return result;
}

UpgradeRun::Step UpgradeRun::sendBlocks(LinkTransaction& t, quint8 command, const QString& what, int count,
                                        const std::function<QByteArray(int)>& frameOf,
                                        const std::function<void(int)>& sent, QString* error)
{
    // Blocks go in order, and the sent callback runs only after a block's exchange succeeds, so
    // progress counts confirmed blocks.
    for (int i = 0; i < count; ++i) {
        if (cancelled())
            return Step::Cancelled;
        const QByteArray frame = frameOf(i);
        // The frame is built once per block; onFrame is told on every call of the exchange, so a
        // retried block is reported again.
        const LinkResult result = t.retry(kTries, [&](int) {
            if (onFrame)
                onFrame(command, frame);
            return t.exchangeStuffed(frame, command);
        });
        if (!result && cancelled())
            return Step::Cancelled;
        // The message numbers blocks from 1: index 2 of 40 reads as block 3 of 40.
        if (!result) {
            *error = QStringLiteral("%1 block %2 of %3 (%4) failed %5 times: %6")
                         .arg(what)
                         .arg(i + 1)
                         .arg(count)
                         .arg(hex(command))
                         .arg(kTries)
                         .arg(result.message());
            return Step::Failed;
        }
        sent(i);
    }
    return Step::Done;
}

UpgradeRun::Step UpgradeRun::sendFirmware(const QString& serial, const TransferFile& firmware, int base, int p,
                                          QString* error)
{
    using namespace StuffedFrame;
    const QByteArray address = serial.toLatin1();
    Step step = Step::Done;
    // run's own result covers the transaction itself; the lambda always returns ok and reports its
    // outcome through step and error.
    const LinkResult link = m_link.run(SignLink::Clear::Once, [&](LinkTransaction& t) {
        const LinkResult started = t.exchangeStuffed(BuildStuffedFrame(kFromPc, address, kUpgradeStart), kUpgradeStart);
        if (!started && cancelled()) {
            step = Step::Cancelled;
        } else if (!started) {
            step = Step::Failed;
            *error = QStringLiteral("start of the firmware transfer (E1) failed: %1").arg(started.message());
        } else {
            const int count = firmware.blockCount();
            // Each payload is the four-byte big-endian offset followed by the block: block 2 of a
            // firmware file starts at offset 2040.
            step = sendBlocks(
                t, kUpgradeData, QStringLiteral("firmware"), count,
                [&](int i) {
                    QByteArray payload;
                    appendBigEndian(&payload, firmware.offsetOf(i), 4);
                    payload += firmware.block(i);
                    return BuildStuffedFrame(kFromPc, address, kUpgradeData, payload);
                },
                [&](int i) { progress(p * (i + 1) / count + base); }, error);
        }
        // The end of the transfer goes in every case, a cancelled one too; its answer does not count.
        const QByteArray endFrame = BuildStuffedFrame(kFromPc, address, kUpgradeEnd);
        if (step == Step::Cancelled) {
            // At once, without the wait for an answer the user no longer wants.
            const std::atomic_bool* flag = m_link.cancelFlag();
            // The flag is detached only around this write and then put back, so later waits still
            // see the cancel.
            m_link.setCancelFlag(nullptr);
            t.write(endFrame, false);
            m_link.setCancelFlag(flag);
        } else {
            t.exchangeStuffed(endFrame, kUpgradeEnd);
        }
        return LinkResult::ok();
    });
    if (!link && cancelled()) {
        step = Step::Cancelled;
    } else if (!link) {
        step = Step::Failed;
        *error = QStringLiteral("firmware transfer: %1").arg(link.message());
    }
    if (step == Step::Failed)
        *error = serial + QStringLiteral(": ") + *error;
    return step;
}

UpgradeRun::Step UpgradeRun::sendAnimations(const QString& serial, const QList<UpgradePackage::Animation>& animations,
                                            const QList<TransferFile>& files, int base, int p, QString* error)
{
    using namespace StuffedFrame;
    // The total over all files lets one span cover every animation: files of 10, 5 and 5 blocks
    // give 20, and each block adds p / 20 in integer steps.
    int totalBlocks = 0;
    for (const TransferFile& file : files)
        totalBlocks += file.blockCount();
    // With no files nothing is sent and no transaction is opened.
    if (files.isEmpty())
        return Step::Done;
    const QByteArray address = serial.toLatin1();
    Step step = Step::Done;
    int sentBlocks = 0;
    const LinkResult link = m_link.run(SignLink::Clear::Once, [&](LinkTransaction& t) {
        // The loop stops at the first animation that does not finish, and step keeps that
        // animation's outcome.
        for (int a = 0; a < files.size() && step == Step::Done; ++a) {
            const UpgradePackage::Animation& animation = animations.at(a);
            const TransferFile& file = files.at(a);
            QByteArray header;
            // The header is repeated in every block: a two-byte number, the fixed four-byte mark,
            // the two-byte static frame and mirror id clamped to 0 to 65535, then the four-byte
            // file size. Each block then adds its own four-byte offset.
            appendBigEndian(&header, quint32(animation.number), 2);
            header += kAnimationMark;
            appendBigEndian(&header, quint32(qBound(0, animation.staticFrame, 0xFFFF)), 2);
            appendBigEndian(&header, quint32(qBound(0, animation.mirrorId, 0xFFFF)), 2);
            appendBigEndian(&header, quint32(file.size()), 4);
            step = sendBlocks(
                t, kUpgradeE7, QStringLiteral("animation %1").arg(animation.number), file.blockCount(),
                [&](int i) {
                    QByteArray payload = header;
                    appendBigEndian(&payload, file.offsetOf(i), 4);
                    payload += file.block(i);
                    return BuildStuffedFrame(kFromPc, address, kUpgradeE7, payload);
                },
                [&](int) { progress(base + p + p * ++sentBlocks / totalBlocks); }, error);
        }
        return LinkResult::ok();
    });
    if (!link && cancelled()) {
        step = Step::Cancelled;
    } else if (!link) {
        step = Step::Failed;
        *error = QStringLiteral("animation transfer: %1").arg(link.message());
    }
    if (step == Step::Failed)
        *error = serial + QStringLiteral(": ") + *error;
    return step;
}

void UpgradeRun::install(const UpgradePackage::Animation& animation, const QString& upgradeLabel, QStringList* warnings)
{
    const QDir home(m_homeDir);
    // Translation keys count from 0, so animation 1 is written under index 0.
    const QString key = QStringLiteral("filetypeForm.ComboBox2Items.%1").arg(animation.number - 1);
    QString error;
    for (int i = 0; i < UpgradePackage::languages().size(); ++i) {
        const QString file = home.filePath(QStringLiteral("language/%1.ini").arg(UpgradePackage::languages().at(i)));
        // A missing language file gets a warning and is skipped, not created.
        if (!QFileInfo(file).isFile()) {
            warnings->append(QStringLiteral("%1 is missing: the name of animation %2 is not in it")
                                 .arg(QDir::toNativeSeparators(file))
                                 .arg(animation.number));
            continue;
        }
        // value(i) gives an empty name if the animation has fewer names than there are languages.
        if (!IniFile(file).writeString(QStringLiteral("Translations"), key, animation.names.value(i), &error))
            warnings->append(error);
    }
    // The caption is rewritten for each installed animation, each time with the same upgrade
    // label.
    if (!IniFile(home.filePath(QStringLiteral("vivizudu.ini")))
             .writeString(QStringLiteral("system"), QStringLiteral("Caption"), QStringLiteral("TARVO ") + upgradeLabel,
                          &error))
        warnings->append(error);
    const QString n = QString::number(animation.number);
    const std::pair<QString, QString> players[] = {
        {animation.player, QStringLiteral("video/%1.swf").arg(n)},
        {animation.staticPlayer, QStringLiteral("video/Ani_Static/%1.swf").arg(n)},
        {animation.gif, QStringLiteral("video/%1.gif").arg(n)},
        {animation.staticGif, QStringLiteral("video/Ani_Static/%1.gif").arg(n)},
    };
    // Only the files the package carries are copied, each into video or video/Ani_Static under the
    // animation's number; a failed copy adds a warning.
    for (const auto& [from, to] : players) {
        if (from.isEmpty())
            continue;
        if (!copyReplacing(from, home.filePath(to), &error))
            warnings->append(error);
    }
    qCInfo(lcUpgrade).noquote() << "installed animation" << animation.number << "from" << m_package.name();
}
