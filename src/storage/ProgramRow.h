#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <array>
#include <optional>

// One row of a program file: one item with the settings every row repeats,
// in the file's own terms (texts where the file keeps texts).
struct ProgramRow
{
    static constexpr int kPictures = 12;
    static constexpr int kColumns = 38;

    struct Column
    {
        const char* name;
        const char* declaration; // SQL type with the declared length
    };
    // The 38 columns in file order.
    static const std::array<Column, kColumns>& columns();
    // The picture columns' sign families, in column order.
    static const std::array<const char*, kPictures>& pictureFamilies();

    QString index;
    QString caption;
    QString text;
    QString dirtext;
    qint64 inmode = 0;
    qint64 outmode = 0;
    qint64 inspeed = 0;
    qint64 stoptime = 0;
    qint64 outspeed = 0;
    QString time;
    QString name;
    qint64 showlab = 0;
    qint64 fontsize = 0;
    qint64 fontbold = 0;
    qint64 fontitalic = 0;
    qint64 fontunderline = 0;
    qint64 Font5x7 = 0;
    std::array<QByteArray, kPictures> pictures;
    QString TimeSect;
    qint64 Bright = 0;
    qint64 flag = 0;
    QString date_time;
    QString dates;
    QString datee;
    qint64 Ctimeflag = 0;
    bool isyesorno = false;
    qint64 XB_XCID = 0;

    // The values in column order, for binding.
    QVariantList values() const;
    // A row from values in column order; nothing, with a message naming the
    // column, when a value is missing or out of range.
    static std::optional<ProgramRow> fromValues(const QVariantList& values, QString* error);
};
