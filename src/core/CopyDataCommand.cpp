#include "CopyDataCommand.h"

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
        const int number = rest.toInt(&ok);
        if (!ok)
            return {};
        return {CurrenShow, number};
    }
    if (text.contains(historyShow))
        return {HistoryShow, 0};
    return {};
}
