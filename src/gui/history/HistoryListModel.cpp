/*
 * Holds the history rows and the translatable texts of a read-only table. setRows replaces every
 * row through a model reset; setTexts announces new headers and a changed Result column, the one
 * column built from the texts. data gives each field of a row by column, and result turns the
 * outcome into text.
 */
#include "HistoryListModel.h"

void HistoryListModel::setRows(QVector<HistoryListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void HistoryListModel::setTexts(const Texts& texts)
{
    m_texts = texts;
    // Only the Result cells are built from the texts, so only that column is announced as changed.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, Result), index(m_rows.size() - 1, Result));
}

int HistoryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int HistoryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString HistoryListModel::result(const HistoryListRow& row) const
{
    switch (row.outcome) {
    case HistoryOutcome::Unknown:
        return m_texts.unknown;
    case HistoryOutcome::Ok:
        return m_texts.ok;
    case HistoryOutcome::Cancelled:
        return m_texts.cancelled;
    case HistoryOutcome::Failed:
        break;
    }
    // The failures, one per line, are joined into the %1 of the failed text: "A\nB" gives "Failed:
    // A; B" with the default text.
    return m_texts.failed.arg(row.failures.split(QLatin1Char('\n')).join(QStringLiteral("; ")));
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const HistoryListRow& row = m_rows.at(index.row());
    // The tooltip keeps the failures with their line breaks.
    if (role == Qt::ToolTipRole && index.column() == Result && !row.failures.isEmpty())
        return row.failures;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Bianhao:
        return row.Bianhao;
    case ID:
        return row.ID;
    case Datatime:
        return row.Datatime;
    case Name:
        return row.Name;
    case Signs:
        return row.signs.join(QLatin1Char(' '));
    case Result:
        return result(row);
    default:
        return {};
    }
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    // These two captions are fixed, not taken from the texts.
    case Bianhao:
        return QStringLiteral("Bianhao");
    case ID:
        return QStringLiteral("ID");
    case Datatime:
        return m_texts.time;
    case Name:
        return m_texts.name;
    case Signs:
        return m_texts.signs;
    case Result:
        return m_texts.result;
    default:
        return {};
    }
}
