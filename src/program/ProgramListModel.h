#pragma once

#include <QAbstractListModel>
#include <QSortFilterProxyModel>

// The list of one program: each item's caption and check state (checked:
// plays during opening hours). Its rows are the working list: the committed
// items, then the pending item while one is being created. visibleModel()
// shows the committed items only, as the program list on screen does.
class ProgramListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ProgramListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int committedCount() const { return int(m_rows.size()) - (m_pending ? 1 : 0); }
    bool hasPending() const { return m_pending; }
    QString caption(int row) const;
    bool isChecked(int row) const;
    void setCaption(int row, const QString& caption);
    void setChecked(int row, bool checked);
    // Items whose check box cannot be cleared (the special program's).
    void setAlwaysChecked(bool always) { m_alwaysChecked = always; }

    void appendPending(const QString& caption, bool checked);
    void commitPending();
    void discardPending();
    void removeItem(int row);
    void swapItems(int a, int b);
    void clear();

    QAbstractItemModel* visibleModel() const { return m_visible; }

Q_SIGNALS:
    // The user clicked a row's check box (the view's path); the state has changed already.
    void checkClicked(int row);

private:
    struct Row
    {
        QString caption;
        bool checked = true;
    };
    QList<Row> m_rows;
    bool m_pending = false;
    bool m_alwaysChecked = false;
    QSortFilterProxyModel* m_visible;
};
