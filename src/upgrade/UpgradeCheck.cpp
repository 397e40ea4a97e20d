/*
 * Fills an UpgradeRow in two steps. queryVersion asks the sign for its version and sets the
 * answered flag and the version label. compare then labels the package firmware and, from both
 * labels, the compatibility. compare reads answered, so it must follow queryVersion.
 */
#include "UpgradeCheck.h"

#include "SignLink.h"
#include "StuffedFrame.h"
#include "TransferFile.h"
#include "UpgradePackage.h"
#include "UpgradeVersion.h"

namespace UpgradeCheck {

LinkResult queryVersion(SignLink& link, UpgradeRow* row, double* version)
{
    using namespace StuffedFrame;
    double number = 0;
    const QByteArray frame = BuildStuffedFrame(kFromPc, row->serial.toLatin1(), kVersion);
    const LinkResult result = link.QueryVersion(frame, &number);
    // A version of 0 counts as no answer, so the row stays blank even when the exchange itself
    // succeeded.
    row->answered = bool(result) && number != 0;
    row->version = row->answered ? UpgradeVersion::label(number, row->serial) : QString();
    if (version)
        *version = result ? number : 0;
    return result;
}

bool compare(UpgradeRow* row, const UpgradePackage& package, QString* error)
{
    double fileVersion = 0;
    const QString path = package.firmwarePath(row->serial);
    if (!path.isEmpty()) {
        TransferFile file;
        if (!TransferFile::load(path, TransferFile::kFirmwareBlock, &file, error))
            return false;
        fileVersion = UpgradeVersion::fileVersion(file.data());
    }
    row->upgrade = UpgradeVersion::label(fileVersion, row->serial);
    row->compatibility = UpgradeVersion::isBc(row->serial) || !row->answered
                             ? QString()
                             : UpgradeVersion::compatibility(row->version, row->upgrade);
    return true;
}

} // namespace UpgradeCheck
