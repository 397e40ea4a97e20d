/*
 * Turns the rows read from a program file into an OpenedProgram without touching any file. Rows
 * arrive last position first, so row i lands at position count-1-i. Each row's settings are
 * narrowed into an animation item and its folder is re-rooted under `home`. Each text item queues
 * its twelve family pictures and its base file, with their bytes, for writing. The text items'
 * outmode values set the bitmap counter, and the last row, which is position 0, supplies the
 * program-wide settings.
 */
#include "ProgramRowMapping.h"

#include "ProgramFolders.h"
#include "RenderFamily.h"
#include "TLedProgram.h"

#include <QDir>

namespace {

// For text items only, and applied after fontCode, so `previous` is what fontCode chose. Sizes 14
// and 16 share one code, and any other size keeps `previous`; for example, size 12 becomes 48 in
// fontCode and then 128 here.
quint8 textFontCode(qint64 fontsize, quint8 previous)
{
    switch (fontsize) {
    case 8:
        return 80;
    case 9:
        return 96;
    case 10:
        return 112;
    case 12:
        return 128;
    case 14:
    case 16:
        return 144;
    case 17:
        return 160;
    default:
        return previous;
    }
}

// Only sizes 0, 9, 12 and 16 have a code here. Any other size keeps the code the replaced table
// held at the same position.
quint8 fontCode(qint64 fontsize, quint8 previous)
{
    switch (fontsize) {
    case 0:
        return 0;
    case 9:
        return 32;
    case 12:
        return 48;
    case 16:
        return 64;
    default:
        return previous;
    }
}

} // namespace

namespace ProgramRowMapping {

// True only for more than two bytes that begin with "BM"; the rest of the bytes are not examined
// here.
bool looksLikeBitmap(const QByteArray& bytes)
{
    return bytes.size() > 2 && bytes.startsWith("BM");
}

OpenedProgram fromRows(const QVector<ProgramRow>& rows, const QString& home, const TheAnimationData& current,
                       const QByteArray& placeholder, int bitmapCounter)
{
    OpenedProgram opened;
    const int count = int(rows.size());
    opened.items.resize(count);
    opened.bitmapCounter = bitmapCounter;
    // A value of -1 means no text item was seen, so the caller's counter stands.
    int highestBitmap = -1;
    for (int i = 0; i < count; ++i) {
        const ProgramRow& row = rows.at(i);
        // With three rows, row 0 goes to position 2 and row 2 goes to position 0.
        const int p = count - 1 - i;
        OpenedProgram::Item& loaded = opened.items[p];
        TheAnimationItem& item = loaded.item;
        loaded.caption = row.caption;
        // A stored text of "NULL" becomes a single space.
        item.datastring = row.text == QLatin1String("NULL") ? QStringLiteral(" ") : row.text;
        // The folder stored is that of the computer that wrote the file; the
        // name itself was checked when the table was read.
        item.dirstr = QDir(home).filePath(ProgramFolders::fileNamePart(row.dirtext));
        // The quint8 casts keep only the low eight bits, so 300 would become 44.
        item.inmodeint = quint8(row.inmode);
        item.outmodeint = quint8(row.outmode);
        // The high bit of inspeed carries Check_BB and the low seven bits carry the speed; 0x85
        // gives speed 5 with Check_BB set.
        item.inspeed = quint8(row.inspeed & 0x7F);
        item.Check_BB = (row.inspeed & 0x80) ? 1 : 0;
        item.stoptime = quint8(row.stoptime);
        item.outspeed = quint8(row.outspeed);
        item.showlab = quint8(row.showlab);
        item.fontsize = qint32(row.fontsize);
        item.fontbold = qint32(row.fontbold);
        item.fontItalic = qint32(row.fontitalic);
        item.fontunderline = qint32(row.fontunderline);
        item.Font5x7 = qint32(row.Font5x7);
        item.nameint = quint8(row.name.toInt());
        item.XBXCarray = qint32(row.XB_XCID);
        item.showlab_1 = fontCode(row.fontsize, current.slot(p).showlab_1);
        // The item is checked only when time is exactly "0".
        loaded.checked = row.time == QLatin1String("0");
        loaded.flag = quint8(row.flag);
        loaded.dateTime = QByteArray::fromHex(row.date_time.toLatin1());
        // "NO" stands for no date and becomes an empty string.
        loaded.dates = row.dates == QLatin1String("NO") ? QString() : row.dates;
        loaded.datee = row.datee == QLatin1String("NO") ? QString() : row.datee;
        if (KindCode::isText(item.nameint)) {
            item.showlab_1 = textFontCode(row.fontsize, item.showlab_1);
            // Restored from the file: its highest bitmap number, so that the
            // next text item's files are new ones.
            highestBitmap = qMax(highestBitmap, int(row.outmode));
            // One file per picture family, in column order; a picture that does not pass
            // looksLikeBitmap is written as `placeholder`.
            for (int f = 0; f < ProgramRow::kPictures; ++f) {
                const QByteArray& picture = row.pictures.at(size_t(f));
                opened.bitmapFiles.append(
                    {RenderFamily::bitmapPath(item.dirstr, QLatin1String(ProgramRow::pictureFamilies().at(size_t(f)))),
                     looksLikeBitmap(picture) ? picture : placeholder});
            }
            // The item's own base file, at dirstr itself, always gets the placeholder.
            opened.bitmapFiles.append({item.dirstr, placeholder});
        }
    }
    if (highestBitmap >= 0)
        opened.bitmapCounter = highestBitmap;
    // With no rows, these settings keep their defaults.
    if (count > 0) {
        const ProgramRow& last = rows.constLast();
        opened.timeSect = last.TimeSect;
        opened.bright = last.Bright;
        opened.ctimeflag = quint8(last.Ctimeflag);
        opened.signChoice = last.isyesorno;
    }
    return opened;
}

} // namespace ProgramRowMapping
