/*
 * Declares the table model of the history window: rows of HistoryListRow, set all at once, whose
 * captions and outcome words come from a Texts value that starts with English defaults. The order
 * of the Column enum is the order of the columns.
 */
#pragma once

#include "HistoryDatabase.h"

#include <QAbstractTableModel>
#include <QVector>

// The history window's grid: Bianhao, ID, Datatime, Name, the signs and the outcome,
// newest first, read-only.
class HistoryListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // ColumnCount must stay last: it is the column count and bounds the header range that setTexts
    // announces.
    enum Column { Bianhao, ID, Datatime, Name, Signs, Result, ColumnCount };

    struct Texts
    {
        QString time = QStringLiteral("Datatime");
        QString name = QStringLiteral("Name");
        QString signs = QStringLiteral("Signs");
        QString result = QStringLiteral("Result");
        QString ok = QStringLiteral("Sent");
        QString failed = QStringLiteral("Failed: %1"); // %1: the failed signs and steps
        QString unknown = QStringLiteral("Not finished");
        QString cancelled = QStringLiteral("Cancelled");
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QVector<HistoryListRow> rows);
    void setTexts(const Texts& texts);
    // Uses at(), so the index must be a valid row.
    const HistoryListRow& row(int index) const { return m_rows.at(index); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Chooses the text of the row's outcome; a failed row also lists its failures.
    QString result(const HistoryListRow& row) const;

    QVector<HistoryListRow> m_rows;
    Texts m_texts;
};
