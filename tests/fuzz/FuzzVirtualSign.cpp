// The virtual sign on hostile bytes from the line, as a PC or a stranger on
// the pseudo-terminal might send them, in any chunks.
//
// Input: a fault byte, then chunks: a length byte and that many bytes;
// length 0 means the line went quiet.

#include "FuzzSupport.h"
#include "VirtualSign.h"

#include <QJsonDocument>

namespace {

VirtualSign::Options optionsOf(quint8 byte)
{
    VirtualSign::Options options;
    constexpr VirtualSign::Fault kFaults[] = {
        VirtualSign::Fault::None,        VirtualSign::Fault::Silent,  VirtualSign::Fault::WrongEcho,
        VirtualSign::Fault::Late,        VirtualSign::Fault::Garbage, VirtualSign::Fault::DropAfter,
        VirtualSign::Fault::WrongEchoAt,
    };
    options.fault = kFaults[(byte & 0x0F) % std::size(kFaults)];
    options.dropAfter = byte >> 4;
    options.wrongEchoAt = (byte >> 4) + 1;
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Input input(Fuzz::bytesOf(data, size));
    VirtualSign sign({QStringLiteral("XA010-0006"), QStringLiteral("XC010-0001")}, optionsOf(input.byte()));
    qsizetype fed = 0;
    qsizetype logged = 0;
    const auto takeRecords = [&] {
        for (const VirtualSign::Record& record : sign.takeRecords()) {
            logged += record.bytes.size();
            FUZZ_CHECK(!QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact).contains('\n'));
        }
    };
    while (!input.atEnd()) {
        const QByteArray chunk = input.bytes(input.byte());
        if (chunk.isEmpty()) {
            sign.lineIdle();
            FUZZ_CHECK(!sign.hasPendingInput());
        } else {
            fed += chunk.size();
            for (const VirtualSign::Answer& answer : sign.feed(chunk))
                FUZZ_CHECK(!answer.bytes.isEmpty() && answer.delayMs >= 0);
        }
        takeRecords();
    }
    sign.lineIdle();
    takeRecords();
    // Every byte received is in the log, once.
    FUZZ_CHECK(logged == fed);
    return 0;
}
