/*
 * Turns another program's copied-data block into a command. textFromBlock checks the block's size
 * and copies its UTF-16 units up to the first NUL, and parse matches that text against the three
 * command words. blockFromText builds the block a sender passes.
 */
#include "CopyDataCommand.h"

#include <cstring>

CopyDataCommand CopyDataCommand::parse(const QString& text)
{
    static const QString programShow = QStringLiteral("ProgramShow");
    static const QString currenShow = QStringLiteral("CurrenShow");
    static const QString historyShow = QStringLiteral("HistoryShow");

    if (text == programShow)
        return {ProgramShow, 0};
    if (text.contains(currenShow)) {
        QString rest = text;
        rest.remove(currenShow);
        bool ok = false;
        // Every occurrence of the word is removed first, so "CurrenShow1" gives number 1, while a
        // bare "CurrenShow" leaves an empty rest that toInt refuses.
        const int number = rest.toInt(&ok);
        if (!ok)
            return {};
        return {CurrenShow, number};
    }
    if (text.contains(historyShow))
        return {HistoryShow, 0};
    return {};
}

std::optional<QString> CopyDataCommand::textFromBlock(const void* data, qint64 size)
{
    if (size < 0 || size > kMaxBytes || size % 2 != 0 || (size > 0 && !data))
        return std::nullopt;
    // Copied, not cast: the sender chose the alignment.
    QString text(int(size / 2), Qt::Uninitialized);
    if (size > 0)
        std::memcpy(text.data(), data, size_t(size));
    const qsizetype end = text.indexOf(QChar(u'\0'));
    if (end >= 0)
        text.truncate(end);
    return text;
}

QByteArray CopyDataCommand::blockFromText(const QString& text)
{
    QByteArray block(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    block.append(2, '\0');
    return block;
}
