/*
 * Builds a shared benchmark fixture: threePageText searches for a text that draws exactly three
 * pages wide on the XA0 family. ProgramHome::build seeds a temporary home and writes a placeholder
 * 1.bmp into it. It then fills the normal program, alternating rendered text items with other
 * kinds, and checks each text bitmap's page count. programFile calls build itself, while iniPath
 * and context only read from the home and fall back to defaults until build has run.
 */
#pragma once

// The 44-item normal program the send, program-file and history benchmarks
// share: 22 text items of three pages with their bitmaps in a seeded home,
// the rest animations, dates, clocks and temperatures.

#include "BitmapFile.h"
#include "Home.h"
#include "IniFile.h"
#include "ItemCodes.h"
#include "ItemRenderer.h"
#include "ProgramFile.h"
#include "ProgramStore.h"
#include "RenderFamily.h"
#include "SignBitmap.h"
#include "SignClass.h"
#include "TLedProgram.h"
#include "TextRenderer.h"
#include "WorkingHours.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {

const QString kSerial = QStringLiteral("XA010-0006");
constexpr int kTextPages = 3;

inline QString threePageText(int item)
{
    static const QString words =
        QStringLiteral("Pharmacie de garde ouverte jour et nuit Garde de nuit Pharmacie du centre Ouvert dimanche ");
    // One page is three panel heights wide, so three pages need 9 × panelHeight dots.
    const RenderFamily& family = *RenderFamily::find(QStringLiteral("XA0"));
    const int pageWidth = 3 * family.panelHeight;
    TextRenderer renderer;
    // Each item starts the words at its own offset so the texts differ; build passes only even
    // items, so i = 42 gives offset 2, the same text as i = 2.
    const QString source = words.mid(item % 40) + words;
    QString best;
    // Grows the prefix one character at a time and keeps the last one whose drawn width equals
    // three pages exactly, stopping at the first wider one; if no prefix lands on that width, the
    // result is empty.
    for (int length = 1; length <= source.size(); ++length) {
        const QString text = source.left(length).trimmed();
        const int width = renderer.draw(text, TextStyle{}, family).image.width();
        if (width > kTextPages * pageWidth)
            break;
        if (width == kTextPages * pageWidth)
            best = text;
    }
    return best;
}

// A seeded home with the 44-item normal program in its store and the text items' bitmaps beside it.
struct ProgramHome
{
    // Holds the whole home, so it is removed together with the fixture.
    QTemporaryDir dir;
    ProgramStore store;
    // Numbers the Texte.0_N.bmp files in order and ends as the store's bitmapCounter.
    int textItems = 0;
    QString error;

    bool build()
    {
        const Home home(dir.path());
        if (!home.seed(QStringLiteral(CROSS_SHARE_DIR), &error))
            return false;
        QImage placeholder(1, 1, QImage::Format_RGB32);
        placeholder.fill(Qt::black);
        if (!BitmapFile::write4Bit(home.file(QStringLiteral("1.bmp")), placeholder, &error))
            return false;

        ItemRenderer renderer;
        // Sixteen animations, then dates, clocks and temperatures in turn.
        constexpr int kAnimations = 16;
        const quint8 others[] = {KindCode::kDate, KindCode::kClock, KindCode::kTemperature};
        int other = 0;
        for (int i = 0; i < ProgramStore::kNormalLimit; ++i) {
            TheAnimationItem item;
            // Effects cycle through the 16 positions, while speed and pause cycle through sliders
            // 1 to 5: i = 7 gives position 7 and slider 3.
            item.inmodeint = item.outmodeint = ItemCodes::effectCodeOfPosition(i % 16);
            item.inspeed = ItemCodes::speedCodeOfSlider(1 + i % 5);
            item.stoptime = ItemCodes::pauseCodeOfSlider(1 + i % 5);
            item.XBXCarray = 2;
            // Even slots are text items and odd slots take the other kinds.
            if (i % 2 == 0) {
                item.nameint = KindCode::kText;
                item.fontsize = RenderFamily::kSmall;
                item.dirstr = home.file(QStringLiteral("Texte.0_%1.bmp").arg(textItems));
                const QString text = threePageText(i);
                if (!renderer.render(item, text, TextStyle{}, &error))
                    return false;
                QString why;
                // Reads back the XA0 bitmap the renderer wrote beside dirstr and fails the build
                // unless it holds exactly kTextPages pages; why carries the reader's reason into
                // the error.
                const QByteArray bytes =
                    SignBitmap::fromFile(RenderFamily::bitmapPath(item.dirstr, QStringLiteral("XA0")), &why);
                if (SignBitmap::pageCount(bytes) != kTextPages) {
                    error = QStringLiteral("\"%1\" draws %2 pages, not %3 (%4)")
                                .arg(text)
                                .arg(SignBitmap::pageCount(bytes))
                                .arg(kTextPages)
                                .arg(why);
                    return false;
                }
                ++textItems;
            } else {
                // The first 16 odd slots get kind codes 1 to 16, then date, clock and temperature
                // repeat: other = 17 picks others[1], the clock.
                item.nameint = other < kAnimations ? quint8(other + 1) : others[(other - kAnimations) % 3];
                ++other;
                item.datastring = QStringLiteral("Item %1").arg(i + 1);
            }
            // An item counts only once it is both created and committed; either refusal stops the
            // build.
            if (!store.createPending(ProgramKind::Normal, item, item.datastring) ||
                !store.commitPending(ProgramKind::Normal)) {
                error = QStringLiteral("the store refused item %1").arg(i + 1);
                return false;
            }
        }
        store.bitmapCounter = textItems;
        return true;
    }

    QString iniPath() const { return Home(dir.path()).iniPath(); }

    // Builds the home; the path a program file of it goes to, empty when it cannot be built.
    QString programFile()
    {
        if (!build())
            return QString();
        // Only the folder is created; the file itself is left for the caller to write.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Data1/XC/program.db"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        return path;
    }

    ProgramFileContext context() const
    {
        ProgramFileContext context;
        context.home = dir.path();
        // Reads the working hours from the home's ini at each call.
        context.hoursSnapshot = WorkingHours::load(IniFile(iniPath())).snapshot();
        context.signClass = SignClass::of(kSerial);
        return context;
    }
};

} // namespace
