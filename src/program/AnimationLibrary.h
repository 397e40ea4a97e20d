#pragma once

#include "AnimationNumberList.h"
#include "ProgramStore.h"

#include <QLoggingCategory>
#include <QObject>
#include <QStringList>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcAnimation)

class IniFile;
class TranslationFile;

enum class AnimationVariant { Moving, Static };

// The animation library of the signs as the PC knows it: which animations
// the chosen signs can play, their names, their preview files, which of
// them may play at random, and the code an animation item travels with.
//
// The static functions are the rules, on the configuration given; an
// instance is the library of one run, rebuilt from the home's files when
// the target signs or the language change.
class AnimationLibrary : public QObject
{
    Q_OBJECT
public:
    explicit AnimationLibrary(QString homeDir, QObject* parent = nullptr);

    // --- Rules ---

    // Classes 2 and 3: "SpecilList" then "XAList", random list "RandomList".
    // Classes 0 and 1 with an XD sign among the targets: "XBList" alone,
    // random list "RandomList_XB". Otherwise "SpecilList" then "XBList",
    // random list "RandomList_XB".
    static AnimationNumberList GetAnimationList(const IniFile& config, int signClass, bool xdTarget);
    // Until a sign is chosen: every "Animation<n>" entry of "Animination"
    // whose value ends in "1", in the order of the section.
    static AnimationNumberList startupList(const IniFile& config);
    // "LanguageAni": the animations drawn once per language.
    static QVector<quint8> languageAnimations(const IniFile& config);

    // Membership by number, whatever the zero padding of the list: "007",
    // "07" and "7" all name animation 7, and "010" does not name 1.
    static bool isRandomCapable(quint8 number, const QVector<quint8>& randomList);
    static bool isLanguageDependent(quint8 number, const QVector<quint8>& languageAnimations);

    // The translation key of a name: French files are keyed by the position
    // in the list, the others by the animation number.
    static QString nameKey(const QString& language, int index, quint8 number);
    // One name per position; the start-up list shows "Animination <position>".
    static QStringList names(const TranslationFile& file, const AnimationNumberList& list);

    // The animation's file relative to the home ("video/..." with ".swf"),
    // empty when a language-dependent animation has no version for the language.
    static QString animationPath(quint8 number, bool languageDependent, const QString& language,
                                 AnimationVariant variant);
    // The preview of an animation file: ".swf" becomes ".gif".
    static QString gifTwin(const QString& animationPath);
    // QMovie speed in percent for a speed code; 100 for a code no slider gives.
    static int gifSpeed(int speedCode);

    // 0 French, 2 English, 3 Dutch, 1 Italian and every other language.
    static int languageIndex(const QString& language);
    // The sign keeps one version per language of some animations under other codes.
    static quint8 codeForLanguage(quint8 number, int languageIndex);
    // The code an animation item is sent with: with an XD sign among the
    // targets the kind code itself, otherwise the number at that position
    // adjusted for the language; nothing for a code outside the list.
    static std::optional<quint8> animationCode(const AnimationNumberList& list, int kindCode, const QString& language,
                                               bool xdTarget);
    // What an animation item plays and sends, by the one rule every send and
    // every preview follows: its kind code is a position in the list of the
    // sign class (with an XD sign among the targets, the animation number
    // itself), in the home's language. Nothing for a code outside the list.
    struct ItemAnimation
    {
        quint8 number = 0;
        quint8 code = 0; // what the sign is sent
        QString gifFile; // absolute; empty when the language has no version
    };
    static std::optional<ItemAnimation> itemAnimation(const QString& homeDir, int signClass, bool xdTarget,
                                                      int kindCode, AnimationVariant variant);
    // "AniTotal" (15) for the normal program, "SpeAniTotal" (2) for the special one.
    static int animationLimit(const IniFile& config, ProgramKind kind);

    // --- The library of this run ---

    // Rebuilds the list for the chosen signs, in the configured language.
    void rebuild(int signClass, bool xdTarget);
    // The list before any sign was chosen.
    void useStartupList();
    // Again with the same signs, after a change of language.
    void refresh();

    const QString& homeDir() const { return m_homeDir; }
    const AnimationNumberList& list() const { return m_list; }
    const QString& language() const { return m_language; }
    int signClass() const { return m_signClass; }
    bool xdTarget() const { return m_xdTarget; }
    const QStringList& names() const { return m_names; }
    QString nameAt(int index) const { return m_names.value(index); }
    bool isRandomAt(int index) const;
    // Absolute paths under the home; empty when there is none.
    QString animationFileAt(int index, AnimationVariant variant) const;
    QString gifFileAt(int index, AnimationVariant variant) const;
    int limitOf(ProgramKind kind) const;

Q_SIGNALS:
    void listChanged();

private:
    QString configPath() const;
    QString relativePathAt(int index, AnimationVariant variant) const;
    void adopt(AnimationNumberList list);

    QString m_homeDir;
    AnimationNumberList m_list;
    QVector<quint8> m_languageAnimations;
    QString m_language;
    QStringList m_names;
    int m_signClass = 3;
    bool m_xdTarget = false;
    bool m_signChosen = false;
};
