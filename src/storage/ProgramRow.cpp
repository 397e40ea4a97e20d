/*
 * Defines the column layout of a program row and converts a row to and from the values bound to or
 * read from its table. values() lists the fields in the order of columns(), and fromValues reads
 * them back in that same order through Reader. Reader stops at the first problem and keeps only
 * its message, checking NULLs, number ranges, positions, kind codes and the date_time format, so a
 * row comes back only when every column passed.
 */
#include "ProgramRow.h"

#include <limits>

namespace {

// A byte of the item table.
constexpr qint64 kByteMax = 255;
// The font columns and XB_XCID accept any 32-bit integer; the byte columns are limited to 0..255.
constexpr qint64 kInt32Min = std::numeric_limits<qint32>::min();
constexpr qint64 kInt32Max = std::numeric_limits<qint32>::max();

// Accepts ASCII hex digits in either case; an empty text passes, so length must be checked
// separately.
bool isHex(const QString& text)
{
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

// Reads the values in column order, m_next pointing at the next column; once a read failed, every
// later read returns a default and leaves the first message in place.
class Reader
{
public:
    Reader(const QVariantList& values, QString* error)
        : m_values(values)
        , m_error(error)
    {
    }

    bool ok() const { return m_ok; }

    // A NULL fails in next(); a byte array is refused as text even though it could be converted.
    QString text()
    {
        const QVariant v = next();
        if (!m_ok)
            return {};
        if (v.typeId() == QMetaType::QByteArray)
            return fail(QStringLiteral("holds bytes instead of a text")), QString();
        return v.toString();
    }

    // A byte array is never a number; text is trimmed and then parsed, so " 12 " gives 12 while
    // "1.5" or "" fail.
    qint64 integer(qint64 min, qint64 max)
    {
        const QVariant v = next();
        if (!m_ok)
            return 0;
        bool isNumber = false;
        const qint64 value = v.typeId() == QMetaType::QByteArray ? 0 : v.toString().trimmed().toLongLong(&isNumber);
        if (!isNumber)
            return fail(QStringLiteral("holds \"%1\" instead of a whole number").arg(v.toString().left(40))), 0;
        if (value < min || value > max)
            return fail(QStringLiteral("holds %1, outside %2 to %3").arg(value).arg(min).arg(max)), 0;
        return value;
    }

    // A number, or the words true and false that a table written by other
    // tools may hold in a Boolean column.
    bool boolean()
    {
        // The words are matched without going through next(), so they are consumed here; anything
        // else falls back to integer, where "2" gives true and NULL fails.
        if (m_next < m_values.size()) {
            const QString word = m_values.at(m_next).toString().trimmed();
            for (const bool value : {true, false}) {
                if (word.compare(value ? QLatin1String("true") : QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                    ++m_next;
                    return value;
                }
            }
        }
        return integer(kInt32Min, kInt32Max) != 0;
    }

    // Any value type is converted to bytes; a NULL still fails in next().
    QByteArray bytes()
    {
        const QVariant v = next();
        return m_ok ? v.toByteArray() : QByteArray();
    }

    // A message about the column just read.
    void fail(const QString& what)
    {
        // m_next-1 is the column just consumed, whose name goes into the message; only the first
        // failure writes it.
        if (m_ok && m_error)
            *m_error = QStringLiteral("the column \"%1\" %2")
                           .arg(QLatin1String(ProgramRow::columns().at(size_t(m_next - 1)).name), what);
        m_ok = false;
    }

private:
    QVariant next()
    {
        if (!m_ok)
            return {};
        // Too few values fail with both counts; values beyond the last column read are not looked
        // at.
        if (m_next >= m_values.size()) {
            m_ok = false;
            if (m_error)
                *m_error = QStringLiteral("the row has %1 values instead of %2")
                               .arg(m_values.size())
                               .arg(ProgramRow::kColumns);
            return {};
        }
        const QVariant v = m_values.at(m_next++);
        // Every column is required.
        if (v.isNull())
            fail(QStringLiteral("is empty (NULL)"));
        return v;
    }

    const QVariantList& m_values;
    QString* m_error;
    int m_next = 0;
    bool m_ok = true;
};

} // namespace

// The order of this list is the order of values() and fromValues, so all three change together.
const std::array<ProgramRow::Column, ProgramRow::kColumns>& ProgramRow::columns()
{
    // The declared lengths of the text columns are part of the format, so
    // they stay visible in the declarations (SQLite itself does not cut).
    static const std::array<Column, kColumns> list = {{
        {"index", "VARCHAR(2)"},      {"caption", "VARCHAR(50)"}, {"text", "VARCHAR(200)"},
        {"dirtext", "VARCHAR(200)"},  {"inmode", "INTEGER"},      {"outmode", "INTEGER"},
        {"inspeed", "INTEGER"},       {"stoptime", "INTEGER"},    {"outspeed", "INTEGER"},
        {"time", "VARCHAR(1)"},       {"name", "VARCHAR(4)"},     {"showlab", "INTEGER"},
        {"fontsize", "INTEGER"},      {"fontbold", "INTEGER"},    {"fontitalic", "INTEGER"},
        {"fontunderline", "INTEGER"}, {"Font5x7", "INTEGER"},     {"Picture1", "BLOB"},
        {"Picture2", "BLOB"},         {"Picture3", "BLOB"},       {"Picture4", "BLOB"},
        {"Picture5", "BLOB"},         {"Picture6", "BLOB"},       {"Picture7", "BLOB"},
        {"Picture8", "BLOB"},         {"Picture9", "BLOB"},       {"Picture10", "BLOB"},
        {"Picture11", "BLOB"},        {"Picture12", "BLOB"},      {"TimeSect", "VARCHAR(200)"},
        {"Bright", "INTEGER"},        {"flag", "INTEGER"},        {"date_time", "VARCHAR(200)"},
        {"dates", "VARCHAR(200)"},    {"datee", "VARCHAR(200)"},  {"Ctimeflag", "INTEGER"},
        {"isyesorno", "BOOLEAN"},     {"XB_XCID", "INTEGER"},
    }};
    return list;
}

const std::array<const char*, ProgramRow::kPictures>& ProgramRow::pictureFamilies()
{
    // The families in the order of Picture1 to Picture12: Picture1 holds XA0 and Picture12 XA7.
    static const std::array<const char*, kPictures> families = {"XA0", "XA1", "XB0", "XB1", "XC1", "XC2",
                                                                "XC3", "XC4", "XA5", "XD0", "XE0", "XA7"};
    return families;
}

QVariantList ProgramRow::values() const
{
    // A null text would be bound as NULL, which no column takes.
    auto t = [](const QString& text) { return text.isNull() ? QStringLiteral("") : text; };
    // Strings, then the numeric fields, then the pictures and the shared settings, exactly as
    // columns() lists them.
    QVariantList v{t(index), t(caption), t(text), t(dirtext), inmode,   outmode,    inspeed,       stoptime, outspeed,
                   t(time),  t(name),    showlab, fontsize,   fontbold, fontitalic, fontunderline, Font5x7};
    for (const QByteArray& picture : pictures)
        v.append(picture);
    v << t(TimeSect) << Bright << flag << t(date_time) << t(dates) << t(datee) << Ctimeflag << isyesorno << XB_XCID;
    return v;
}

std::optional<ProgramRow> ProgramRow::fromValues(const QVariantList& values, QString* error)
{
    Reader r(values, error);
    ProgramRow row;
    row.index = r.text();
    if (r.ok()) {
        bool isNumber = false;
        // The index must be a non-negative whole number: "3" passes, "-1" and "a" fail.
        const int position = row.index.toInt(&isNumber);
        if (!isNumber || position < 0)
            r.fail(QStringLiteral("holds \"%1\" instead of a position").arg(row.index));
    }
    row.caption = r.text();
    row.text = r.text();
    row.dirtext = r.text();
    row.inmode = r.integer(0, kByteMax);
    row.outmode = r.integer(0, kByteMax);
    row.inspeed = r.integer(0, kByteMax);
    row.stoptime = r.integer(0, kByteMax);
    row.outspeed = r.integer(0, kByteMax);
    row.time = r.text();
    row.name = r.text();
    if (r.ok()) {
        bool isNumber = false;
        // Accepted codes are 1 to 200, 238 to 241 and 246: 239 passes, while 220 and 245 fail.
        const int code = row.name.toInt(&isNumber);
        // Only these kind codes are ever stored.
        if (!isNumber || code < 1 || (code > 200 && code < 238) || (code > 241 && code != 246))
            r.fail(QStringLiteral("holds \"%1\" instead of a kind code").arg(row.name));
    }
    row.showlab = r.integer(0, kByteMax);
    row.fontsize = r.integer(kInt32Min, kInt32Max);
    row.fontbold = r.integer(kInt32Min, kInt32Max);
    row.fontitalic = r.integer(kInt32Min, kInt32Max);
    row.fontunderline = r.integer(kInt32Min, kInt32Max);
    row.Font5x7 = r.integer(kInt32Min, kInt32Max);
    for (QByteArray& picture : row.pictures)
        picture = r.bytes();
    row.TimeSect = r.text();
    row.Bright = r.integer(0, kByteMax);
    row.flag = r.integer(0, kByteMax);
    row.date_time = r.text();
    // date_time must be exactly 28 hexadecimal digits, as buildRows writes it.
    if (r.ok() && (row.date_time.size() != 28 || !isHex(row.date_time)))
        r.fail(QStringLiteral("holds \"%1\" instead of 28 hexadecimal digits").arg(row.date_time.left(40)));
    row.dates = r.text();
    row.datee = r.text();
    row.Ctimeflag = r.integer(0, kByteMax);
    row.isyesorno = r.boolean();
    row.XB_XCID = r.integer(kInt32Min, kInt32Max);
    // Any failed column gives no row; `error` then holds the message of the first one.
    if (!r.ok())
        return std::nullopt;
    return row;
}
