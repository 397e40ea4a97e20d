#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The program copies of the history's sends: "<Bianhao>.db" at the top of
// the folder "temp", each written as "<Bianhao>.db.XXXXXX.tmp" (with the
// journal SQLite keeps beside it) and renamed into place. Other names there
// are no record's.
class HistoryCopies
{
public:
    // A copy or a temporary copy found in the folder.
    struct Entry
    {
        QString name;
        int number = 0; // the record it was written for
        bool temporary = false;
    };

    explicit HistoryCopies(QString folder);

    static QString fileName(int bianhao);
    const QString& folder() const { return m_folder; }

    // The copies and temporaries at the top of the folder, by name.
    QVector<Entry> entries() const;
    // The highest number a copy in the folder takes, complete or not; 0 when there is none.
    int highest() const;
    // True when the folder holds nothing at all, or is missing.
    bool isEmpty() const;
    // Removes `name` of the folder with its journal; false with a message naming the file.
    bool remove(const QString& name, QString* error) const;
    // Deletes every file below the folder, keeping the folders and the
    // copies and temporaries numbered above `highestCleared`.
    bool removeAllBut(int highestCleared, QString* error) const;

private:
    QString m_folder;
};
