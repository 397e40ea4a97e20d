#pragma once

#include <QString>

// The folder of the user's lock and socket files. Only its owner may enter
// it, so another user can neither plant a lock that stops the editor nor a
// socket that takes its commands; what is found in it is checked all the same.
class RuntimeFolder
{
public:
    // Why a folder or a file in it is not trusted, or cannot be used.
    struct Problem
    {
        enum Kind {
            None,
            ForeignOwner, // owned by another user
            OpenToOthers, // a folder that other users may enter or change
            Unusable,     // missing and cannot be created, or not a folder
        };
        Kind kind = None;
        QString path;
        QString owner;  // the other user, ForeignOwner
        QString detail; // the system's reason, Unusable

        bool ok() const { return kind == None; }
        bool untrusted() const { return kind == ForeignOwner || kind == OpenToOthers; }
        // English, naming the path and the owner.
        QString message() const;
    };

    // $XDG_RUNTIME_DIR; without it the system's /run/user/<uid> when there is
    // one (a scheduled job lacks the variable yet must find the editor of the
    // desktop session); else a folder of our own in the temporary folder.
    static QString location();
    // The folder of our own: named after the user id, so each user has one.
    static QString ownFolderPath();

    // Creates the folder with mode 0700 when it is missing, then checks it.
    static Problem prepare(const QString& folder);
    // The folder is a folder (not a link), ours, and closed to everybody else.
    static Problem checkFolder(const QString& folder);
    // A lock or socket in the folder: a missing one is fine, one owned by
    // another user is not.
    static Problem checkEntry(const QString& path);
};
