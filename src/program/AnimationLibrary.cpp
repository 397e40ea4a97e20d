/*
 * Builds the animation numbers offered for a sign class from the ini file and names them through
 * the translation file. It also maps each number to its relative .swf path, that path's GIF twin
 * and the code sent for the current language. The static functions are lookups over what they are
 * given. The object keeps the current list, language and names, which rebuild, useStartupList and
 * refresh replace through adopt, each ending in listChanged. itemAnimation repeats the lookup from
 * a home folder alone.
 */
#include "AnimationLibrary.h"

#include "Home.h"
#include "IniFile.h"
#include "ShellSettings.h"
#include "Translation.h"

#include <QDir>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcAnimation, "cross.animation", QtInfoMsg)

namespace {

const QString kAnimationList = QStringLiteral("AnimationList");
const QString kFrench = QStringLiteral("FRANCAIS");
const QString kEnglish = QStringLiteral("ENGLISH");
const QString kItalian = QStringLiteral("ITALIANO");
const QString kDutch = QStringLiteral("NEDERLANDS");

QVector<quint8> readList(const IniFile& config, const char* key)
{
    // Parses the value of the key in the AnimationList section into animation numbers.
    return AnimationNumberList::parse(config.readString(kAnimationList, QLatin1String(key)));
}

// The folder of a language's own versions of the language-dependent animations.
QString languageFolder(const QString& language)
{
    // French has no folder here because animationPath uses the plain video folders for it; a
    // language outside these three gets none, and so no path.
    if (language == kEnglish)
        return QStringLiteral("video/SAnimination/English/");
    if (language == kDutch)
        return QStringLiteral("video/SAnimination/Belgium/");
    if (language == kItalian)
        return QStringLiteral("video/SAnimination/Italian/");
    return {};
}

} // namespace

AnimationLibrary::AnimationLibrary(QString homeDir, QObject* parent)
    : QObject(parent)
    , m_homeDir(std::move(homeDir))
{
}

AnimationNumberList AnimationLibrary::GetAnimationList(const IniFile& config, int signClass, bool xdTarget)
{
    // Classes above 1 use SpecilList then XAList with RandomList. Classes 0 and 1 use
    // RandomList_XB, with XBList alone for an xd target, or SpecilList then XBList otherwise.
    if (signClass > 1) {
        return AnimationNumberList(readList(config, "SpecilList") + readList(config, "XAList"),
                                   readList(config, "RandomList"), false);
    }
    const QVector<quint8> random = readList(config, "RandomList_XB");
    if (xdTarget)
        return AnimationNumberList(readList(config, "XBList"), random, false);
    return AnimationNumberList(readList(config, "SpecilList") + readList(config, "XBList"), random, false);
}

AnimationNumberList AnimationLibrary::startupList(const IniFile& config)
{
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression key(QStringLiteral("^Animation(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    QVector<quint8> numbers;
    const auto entries = config.entries(QStringLiteral("Animination"));
    for (const auto& [name, value] : entries) {
        // "total" (and anything else that is not an animation entry) is skipped.
        const QRegularExpressionMatch match = key.match(name.trimmed());
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const int number = match.captured(1).toInt(&ok);
        // Animation7=1 adds 7; Animation7=0 and Animation300=1 add nothing. Numbers keep the order
        // of the section's entries.
        if (ok && number >= 1 && number <= 255 && value.trimmed().endsWith(QLatin1Char('1')))
            numbers.append(quint8(number));
    }
    // The true flag marks a startup list, which names() labels by position.
    return AnimationNumberList(numbers, {}, true);
}

QVector<quint8> AnimationLibrary::languageAnimations(const IniFile& config)
{
    // The default list applies when the key is missing.
    return AnimationNumberList::parse(config.readString(QStringLiteral("XBAnimination"), QStringLiteral("LanguageAni"),
                                                        QStringLiteral("14,15,16,17,19,20,21,23,24,25")));
}

bool AnimationLibrary::isRandomCapable(quint8 number, const QVector<quint8>& randomList)
{
    return randomList.contains(number);
}

bool AnimationLibrary::isLanguageDependent(quint8 number, const QVector<quint8>& languageAnimations)
{
    return languageAnimations.contains(number);
}

QString AnimationLibrary::nameKey(const QString& language, int index, quint8 number)
{
    // French keys by list position, other languages by number minus one: number 14 at index 2
    // gives key 2 in French and 13 elsewhere.
    const int k = language == kFrench ? index : int(number) - 1;
    return QStringLiteral("filetypeForm.ComboBox2Items.") + QString::number(k);
}

QStringList AnimationLibrary::names(const TranslationFile& file, const AnimationNumberList& list)
{
    QStringList result;
    for (int i = 0; i < list.size(); ++i) {
        // Startup entries are named by their 1-based position, with no lookup.
        if (list.isStartupList()) {
            result << QStringLiteral("Animination ") + QString::number(i + 1);
            continue;
        }
        const quint8 number = list.numbers().at(i);
        // A language without a file (or a name) still shows which animation it is.
        result << file.translation(nameKey(file.language(), i, number),
                                   QStringLiteral("Animation ") + QString::number(number));
    }
    return result;
}

QString AnimationLibrary::animationPath(quint8 number, bool languageDependent, const QString& language,
                                        AnimationVariant variant)
{
    const QString file = QString::number(number) + QStringLiteral(".swf");
    // Number 20, language-dependent, still, in English: video/SAnimination/English/S/20.swf; in
    // French: video/Ani_Static/20.swf.
    if (!languageDependent || language == kFrench) {
        if (variant == AnimationVariant::Moving)
            return QStringLiteral("video/") + file;
        return QStringLiteral("video/Ani_Static/") + file;
    }
    const QString folder = languageFolder(language);
    if (folder.isEmpty())
        return {};
    if (variant == AnimationVariant::Moving)
        return folder + file;
    return folder + QStringLiteral("S/") + file;
}

QString AnimationLibrary::gifTwin(const QString& animationPath)
{
    QString twin = animationPath;
    // replace changes every occurrence of swf, not only the extension, so callers pass the
    // relative path.
    return twin.replace(QStringLiteral("swf"), QStringLiteral("gif"));
}

int AnimationLibrary::gifSpeed(int speedCode)
{
    // Only codes 1, 2, 3, 5 and 7 have their own value; any other, 4 and 6 included, gives 100.
    switch (speedCode) {
    case 1:
        return 305;
    case 2:
        return 203;
    case 3:
        return 153;
    case 5:
        return 101;
    case 7:
        return 70;
    default:
        return 100;
    }
}

// French 0, English 2, Dutch 3; any other language, Italian included, gives 1.
int AnimationLibrary::languageIndex(const QString& language)
{
    if (language == kFrench)
        return 0;
    if (language == kEnglish)
        return 2;
    if (language == kDutch)
        return 3;
    return 1;
}

quint8 AnimationLibrary::codeForLanguage(quint8 number, int languageIndex)
{
    const int l = languageIndex;
    // Numbers 127–142 shift by the index in every language. Index 0 leaves the rest unchanged.
    // Otherwise 6 goes to 80+l, 11 to 83+l, and 17–29 to blocks of three from 86. Number 20 in
    // Dutch gives 86+9+3 = 98; number 6 in English gives 82.
    if (number >= 127 && number <= 142)
        return quint8(number + l);
    if (l == 0)
        return number;
    if (number == 6)
        return quint8(80 + l);
    if (number == 11)
        return quint8(83 + l);
    if (number >= 17 && number <= 29)
        return quint8(86 + 3 * (number - 17) + l);
    return number;
}

std::optional<quint8> AnimationLibrary::animationCode(const AnimationNumberList& list, int kindCode,
                                                      const QString& language, bool xdTarget)
{
    // Kind codes outside 1–200 give no code; an xd target sends the kind code as it is, with no
    // list or language mapping.
    if (kindCode < 1 || kindCode > 200)
        return std::nullopt;
    if (xdTarget)
        return quint8(kindCode);
    const std::optional<quint8> number = list.numberOfKindCode(kindCode);
    // A kind code with no number in the list gives no code.
    if (!number)
        return std::nullopt;
    return codeForLanguage(*number, languageIndex(language));
}

std::optional<AnimationLibrary::ItemAnimation> AnimationLibrary::itemAnimation(const QString& homeDir, int signClass,
                                                                               bool xdTarget, int kindCode,
                                                                               AnimationVariant variant)
{
    // The ini file and the language are read afresh on each call.
    const Home home(homeDir);
    const IniFile config(home.iniPath());
    const QString language = ShellSettings::language(home);
    const AnimationNumberList list = GetAnimationList(config, signClass, xdTarget);
    const std::optional<quint8> code = animationCode(list, kindCode, language, xdTarget);
    if (!code)
        return std::nullopt;
    ItemAnimation animation;
    animation.code = *code;
    // For a non-xd target animationCode has just returned a value, so the list holds a number for
    // kindCode here.
    animation.number = xdTarget ? quint8(kindCode) : *list.numberOfKindCode(kindCode);
    const QString path = animationPath(
        animation.number, isLanguageDependent(animation.number, languageAnimations(config)), language, variant);
    // An empty path, a language-dependent animation in a language with no folder, leaves gifFile
    // empty.
    if (!path.isEmpty())
        animation.gifFile = QDir(homeDir).filePath(gifTwin(path));
    return animation;
}

int AnimationLibrary::animationLimit(const IniFile& config, ProgramKind kind)
{
    // The defaults are 15 for normal programs and 2 otherwise when the keys are missing.
    return kind == ProgramKind::Normal ? config.readInt(QStringLiteral("system"), QStringLiteral("AniTotal"), 15)
                                       : config.readInt(QStringLiteral("system"), QStringLiteral("SpeAniTotal"), 2);
}

QString AnimationLibrary::configPath() const
{
    return Home(m_homeDir).iniPath();
}

void AnimationLibrary::rebuild(int signClass, bool xdTarget)
{
    m_signClass = signClass;
    m_xdTarget = xdTarget;
    // The class and target are kept so that refresh can rebuild the same list.
    m_signChosen = true;
    adopt(GetAnimationList(IniFile(configPath()), signClass, xdTarget));
}

void AnimationLibrary::useStartupList()
{
    m_signChosen = false;
    adopt(startupList(IniFile(configPath())));
}

void AnimationLibrary::refresh()
{
    // Rebuilds whichever list was last chosen, re-reading the ini file and the language.
    if (m_signChosen)
        rebuild(m_signClass, m_xdTarget);
    else
        useStartupList();
}

void AnimationLibrary::adopt(AnimationNumberList list)
{
    const Home home(m_homeDir);
    const IniFile config(home.iniPath());
    // The language is read before the names, since nameKey depends on it.
    m_language = ShellSettings::language(home);
    m_languageAnimations = languageAnimations(config);
    m_list = std::move(list);
    m_names = names(TranslationFile(home.languageDir(), m_language), m_list);
    qCDebug(lcAnimation) << "animation list" << m_list.numbers() << "in" << m_language;
    Q_EMIT listChanged();
}

bool AnimationLibrary::isRandomAt(int index) const
{
    const std::optional<quint8> number = m_list.numberAt(index);
    // An index with no number gives false.
    return number && isRandomCapable(*number, m_list.randomList());
}

QString AnimationLibrary::relativePathAt(int index, AnimationVariant variant) const
{
    const std::optional<quint8> number = m_list.numberAt(index);
    // An index with no number gives an empty path.
    if (!number)
        return {};
    return animationPath(*number, isLanguageDependent(*number, m_languageAnimations), m_language, variant);
}

QString AnimationLibrary::animationFileAt(int index, AnimationVariant variant) const
{
    const QString path = relativePathAt(index, variant);
    return path.isEmpty() ? QString() : QDir(m_homeDir).filePath(path);
}

QString AnimationLibrary::gifFileAt(int index, AnimationVariant variant) const
{
    // Only the part below the home changes: a home folder named "swf" stays as it is.
    const QString path = relativePathAt(index, variant);
    return path.isEmpty() ? QString() : QDir(m_homeDir).filePath(gifTwin(path));
}

int AnimationLibrary::limitOf(ProgramKind kind) const
{
    // Reads the ini file on every call, so the limit follows edits to it.
    return animationLimit(IniFile(configPath()), kind);
}
