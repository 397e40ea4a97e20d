/*
 * Holds the rows of one program list: the committed captions followed by at most one pending row.
 * The rows are exposed directly and through a filter proxy that hides the pending row. A pending
 * row is appended, then either committed in place or discarded from the end; committed rows can be
 * removed, swapped, recaptioned or rechecked. The always-checked flag overrides every check
 * written through setChecked or appendPending.
 */
#include "ProgramListModel.h"

namespace {

// Hides the pending item: the screen shows committed items only.
class CommittedOnly : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override
    {
        // The constructor makes this model the proxy's source, which this cast relies on.
        const auto* model = static_cast<const ProgramListModel*>(sourceModel());
        // With three rows of which the last is pending, committedCount is 2 and row 2 is hidden.
        return row < model->committedCount();
    }
};

} // namespace

ProgramListModel::ProgramListModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_visible(new CommittedOnly(this))
{
    m_visible->setSourceModel(this);
}

int ProgramListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invalid root parent has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProgramListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return row.caption;
    if (role == Qt::CheckStateRole)
        return row.checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ProgramListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    // setChecked may force the state to checked, yet checkClicked is still emitted for the row.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    Q_EMIT checkClicked(index.row());
    return true;
}

Qt::ItemFlags ProgramListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable : Qt::NoItemFlags;
}

QString ProgramListModel::caption(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).caption : QString();
}

bool ProgramListModel::isChecked(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).checked;
}

void ProgramListModel::setCaption(int row, const QString& caption)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].caption = caption;
    Q_EMIT dataChanged(index(row), index(row), {Qt::DisplayRole});
}

void ProgramListModel::setChecked(int row, bool checked)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].checked = checked || m_alwaysChecked;
    Q_EMIT dataChanged(index(row), index(row), {Qt::CheckStateRole});
}

void ProgramListModel::appendPending(const QString& caption, bool checked)
{
    // Replacing any earlier pending row keeps at most one pending row, always the last.
    discardPending();
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append({caption, checked || m_alwaysChecked});
    m_pending = true;
    endInsertRows();
}

void ProgramListModel::commitPending()
{
    if (!m_pending)
        return;
    // The row stays where it is; only the visible list gains it.
    m_pending = false;
    // No rows are inserted or removed in the source, so the proxy must be told to run its filter
    // again.
    m_visible->invalidate();
}

void ProgramListModel::discardPending()
{
    if (!m_pending)
        return;
    const int row = int(m_rows.size()) - 1;
    beginRemoveRows({}, row, row);
    m_rows.removeLast();
    m_pending = false;
    endRemoveRows();
}

void ProgramListModel::removeItem(int row)
{
    if (row < 0 || row >= committedCount())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    // The filter depends on committedCount, which has shrunk, so the proxy filters again.
    m_visible->invalidate();
}

void ProgramListModel::swapItems(int a, int b)
{
    // Either row may be the pending one; the swap leaves m_pending as it is, so the last row stays
    // the hidden one.
    if (a < 0 || b < 0 || a >= m_rows.size() || b >= m_rows.size() || a == b)
        return;
    std::swap(m_rows[a], m_rows[b]);
    Q_EMIT dataChanged(index(qMin(a, b)), index(qMax(a, b)));
}

void ProgramListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_pending = false;
    endResetModel();
}
