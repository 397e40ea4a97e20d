#pragma once

#include "PortChoice.h"
#include "ProgramStore.h"
#include "ProgramTransfer.h"
#include "SendHistory.h"
#include "SendSettings.h"
#include "SendType.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class SignChoice;

// Everything a send carries, captured once when it starts: a copy of the
// program, the signs, the settings and the answers to every question. The
// send reads nothing else, so editing the program meanwhile changes nothing
// of what the signs, the history or the outcome get.
struct SendRequest
{
    QString home;
    ProgramKind program = ProgramKind::Normal;
    SendType type = SendType::ProgramWithSettings;
    SendSettings settings;
    // What the history keeps of the settings.
    SendHistory::Settings kept;
    QStringList targets;
    QString masterPayload;
    bool xdTarget = false;
    // 1 when the signs may play their animations at random; asked before the send.
    int randomAnswer = 0;
    // The program as it was; null for a send of settings alone.
    std::shared_ptr<const ProgramStore> snapshot;
    // The code each animation kind travels with (kinds outside the animation list are absent).
    QHash<int, quint8> animationCodes;
    // The text items' bitmap files as they were, by the path the items name,
    // for every family the targets need: the send never reads the disk for
    // them, so nothing the editor writes meanwhile changes what goes out. A
    // file that could not be read is absent, and the send's check refuses it.
    QHash<QString, QByteArray> pictures;
    // The random-play list of each sign class among the targets.
    QHash<int, QByteArray> randomLists;
    // The port the send starts on; discovery may move it per sign.
    PortChoice port;

    // The request of a send of `type` to the signs `choice` confirmed: a copy
    // of the program of `kind` when the type carries it, the animation codes
    // of its items for those signs and the random lists of the home. The
    // settings, what the history keeps of them and the random answer are the caller's.
    static SendRequest make(const QString& home, const ProgramStore& store, ProgramKind kind, SendType type,
                            const SignChoice& choice);

    // The transfer's view of it.
    ProgramTransfer::Request transferRequest() const;
};
