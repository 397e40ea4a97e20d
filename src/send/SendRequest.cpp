/*
 * Builds a self-contained send request from the store and the confirmed sign choice, and converts
 * it to the transfer's request. make copies the program snapshot only for program-with-settings
 * sends. It then collects each item's animation code, the text items' bitmap bytes for every
 * bitmap family the targets need, and the random list of each target sign class. transferRequest
 * passes on the snapshot pointer and the scalar fields, but not the pictures or codes.
 */
#include "SendRequest.h"

#include "AnimationLibrary.h"
#include "BitmapFile.h"
#include "Home.h"
#include "HomeTransferSource.h"
#include "IniFile.h"
#include "RenderFamily.h"
#include "SignChoice.h"
#include "SignClass.h"
#include "TLedProgram.h"

#include <QDir>

SendRequest SendRequest::make(const QString& home, const ProgramStore& store, ProgramKind kind, SendType type,
                              const SignChoice& choice)
{
    SendRequest request;
    request.home = home;
    request.program = kind;
    request.type = type;
    request.targets = choice.targetList;
    request.masterPayload = choice.masterPayload();
    request.xdTarget = choice.xdTarget;
    // Any other send type returns here with a null snapshot and empty animation, picture and
    // random-list tables.
    if (type != SendType::ProgramWithSettings)
        return request;

    request.snapshot = store.snapshot(kind);
    const TheAnimationData& table = request.snapshot->table(kind);
    for (int i = 0; i < request.snapshot->itemCount(kind); ++i) {
        const int code = table.slot(i).nameint;
        // Only codes inside the animation range are looked up, each once; a code with no moving
        // animation in the library stays absent.
        if (code >= KindCode::kFirstAnimation && code <= KindCode::kLastAnimation &&
            !request.animationCodes.contains(code)) {
            if (const auto animation = AnimationLibrary::itemAnimation(home, choice.currentClass, choice.xdTarget, code,
                                                                       AnimationVariant::Moving))
                request.animationCodes.insert(code, animation->code);
        }
    }
    QStringList families;
    for (const QString& serial : std::as_const(request.targets)) {
        // The first three characters of each target's family alias pick a bitmap family;
        // duplicates are dropped so each picture is read once per family.
        const QString family = RenderFamily::bitmapFamilyOf(SignClass::familyAlias(serial).left(3));
        if (!families.contains(family))
            families << family;
    }
    for (int i = 0; i < request.snapshot->itemCount(kind); ++i) {
        const TheAnimationItem& item = table.slot(i);
        if (!KindCode::isText(item.nameint))
            continue;
        for (const QString& family : std::as_const(families)) {
            const QString path = RenderFamily::bitmapPath(item.dirstr, family);
            // Two items that name the same bitmap in the same family share one entry.
            if (request.pictures.contains(path))
                continue;
            QString error;
            // A name relative to the home, as the editor's items have.
            const QByteArray bytes = BitmapFile::readBytes(QDir(home).filePath(path), &error);
            // A file that could not be read, or is empty, is left out rather than stored empty.
            if (!bytes.isEmpty())
                request.pictures.insert(path, bytes);
        }
    }
    const IniFile ini(Home(home).iniPath());
    for (const QString& serial : std::as_const(request.targets)) {
        const int signClass = SignClass::of(serial);
        // One list per sign class, even when several targets share that class.
        if (!request.randomLists.contains(signClass))
            request.randomLists.insert(signClass, HomeTransferSource::randomListOf(ini, signClass));
    }
    return request;
}

ProgramTransfer::Request SendRequest::transferRequest() const
{
    ProgramTransfer::Request request;
    // The transfer gets a raw pointer, so this request must stay alive while the transfer uses it.
    request.store = snapshot.get();
    request.program = program;
    request.type = type;
    request.settings = settings;
    request.targets = targets;
    request.masterPayload = masterPayload;
    request.xdTarget = xdTarget;
    request.randomAnswer = randomAnswer;
    return request;
}
