#pragma once

#include "ProgramStore.h"
#include "TheAnimationData.h"

#include <QString>
#include <QStringList>
#include <optional>

class IniFile;

// How a new item comes into a program: the defaults of each kind, the label
// its caption shows, the black bitmap file a text item starts with, and the
// rules the kind buttons add (their extra values, the animation limit).
//
// The bitmap counter that makes the text items' file names unique belongs
// to the store (ProgramStore::bitmapCounter): program files restore it, and
// deleting items never takes it back.
class NewItemFactory
{
public:
    // Positions of the chooser's kind list, the same in every language.
    enum KindPosition { Texte = 0, Text2 = 1, Animation = 2, Date = 3, Heure = 4, Temperature = 5 };
    static constexpr int kKindCount = 6;
    // An animation item stores its list position plus one, and codes above 200 are other kinds.
    static constexpr int kAnimationPositions = 200;
    // The black picture a new text item's bitmap file starts with.
    static constexpr int kBitmapWidth = 48;
    static constexpr int kBitmapHeight = 16;

    // What the chooser's controls hold when its "OK" is pressed.
    struct Choice
    {
        int kindPosition = Texte;
        int animationPosition = 0;
        QString animationName;
        // The kind list's entries, translated; a missing one reads as its default.
        QStringList kindNames;
        // The sign class of the current target sign, stored in the item.
        int signClass = 3;
    };

    struct Result
    {
        TheAnimationItem item;
        // The caption's part after "N:".
        QString label;
        // Why a text item's bitmap file could not be written; the item is made anyway.
        QString bitmapError;
    };

    // `homeDir`: where the text items' bitmap files are written.
    explicit NewItemFactory(QString homeDir);

    // The kind list's untranslated entries, in the order of the positions.
    static const QStringList& defaultKindNames();
    // "Texte." or "Text2." and the number of entries before the new item;
    // with "_" in place of "." for the special program. Empty for other kinds.
    static QString baseName(ProgramKind program, int kindPosition, int entriesBefore);

    // The new item of `program`, whose working list holds `entriesBefore`
    // entries. A text item first increments `bitmapCounter` and gets its
    // bitmap file. Nothing, and no change, for a kind or animation position
    // outside the lists.
    std::optional<Result> make(ProgramKind program, int entriesBefore, const Choice& choice, int& bitmapCounter) const;
    // The chooser's "OK": the new item becomes the pending item of the
    // editing program and its current item. Nothing, and no change, when
    // the program is full or the choice lies outside the lists.
    std::optional<Result> addPending(ProgramStore& store, const Choice& choice) const;

    // What a kind button sets after the creation: the medium size and the
    // inversion for Date, Heure and Temperature; no inversion and the
    // effect shown first for Texte and Text2.
    static void applyKindButton(TheAnimationItem& item, int kindPosition);

    // The committed animation items of a program.
    static int animationCount(const ProgramStore& store, ProgramKind program);
    // Whether one more animation may join the program: fewer than its
    // limit ([system] AniTotal or SpeAniTotal) are there.
    static bool animationAllowed(const ProgramStore& store, ProgramKind program, const IniFile& config);

private:
    QString m_homeDir;
};
