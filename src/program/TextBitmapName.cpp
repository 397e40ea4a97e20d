#include "TextBitmapName.h"

#include <QRegularExpression>

namespace TextBitmapName {

bool isValid(const QString& fileName)
{
    // Letters and digits, one separator, the item number, the counter: no
    // folder part, no leading dot, nothing a file system reads specially.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
                                                "[A-Za-z][A-Za-z0-9]{0,15}[._][0-9]{1,5}_[0-9]{1,10}\\.bmp")),
                                            QRegularExpression::CaseInsensitiveOption);
    return fileName.size() <= kMaxLength && pattern.match(fileName).hasMatch();
}

std::optional<int> counterOf(const QString& fileName)
{
    if (!isValid(fileName))
        return std::nullopt;
    const int separator = int(fileName.lastIndexOf(QLatin1Char('_')));
    bool ok = false;
    const int counter = fileName.mid(separator + 1, fileName.size() - separator - 5).toInt(&ok);
    return ok ? std::optional<int>(counter) : std::nullopt;
}

QString invalidMessage(const QString& fileName)
{
    return QStringLiteral("the bitmap file name \"%1\" is not a text item's bitmap name (as Texte.0_5.bmp)")
        .arg(fileName.left(kMaxLength * 2));
}

} // namespace TextBitmapName
