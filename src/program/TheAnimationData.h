#pragma once

#include <QString>
#include <QVector>

// One item of a program (or one animation of the library table), with the
// fields of the item tables in their declaration order.
struct TheAnimationItem
{
    quint8 inmodeint = 0;     // entry effect code
    quint8 outmodeint = 0;    // exit effect code; a text item's bitmap number in program files
    quint8 inspeed = 0;       // 1, 2, 3, 5, 7; 1 is the fastest
    quint8 stoptime = 0;      // 1, 3, 5, 7, 9
    quint8 english_arabe = 0; // reserved
    quint8 outspeed = 0;
    quint8 nameint = 0;   // kind code
    quint8 showlab = 0;   // cross option (low nibble), size class (high nibble)
    quint8 showlab_1 = 0; // font code
    quint8 Check_BB = 0;  // static
    QString datastring;   // the text, or the label of other kinds
    QString dirstr;       // the item's base bitmap file
    qint32 fontItalic = 0;
    qint32 fontbold = 0; // bold (bits 0-3), invert (bit 4)
    qint32 fontunderline = 0;
    qint32 fontsize = 0;  // size code 8, 9, 12, 16, 17
    qint32 Font5x7 = 0;   // 1 for text2 items
    qint32 XBXCarray = 0; // sign class when the item was made

    // The invert option: bit 4 of fontbold (older files may set any bit
    // above the bold bits); setting it keeps the bold bits.
    bool inverted() const { return (fontbold & 0xF0) != 0; }
    void setInverted(bool on) { fontbold = (fontbold & 0x0F) | (on ? 0x10 : 0); }
    // The cross option: the low nibble of showlab is 1; setting it keeps the size class above.
    bool crossOption() const { return (showlab & 0x0F) == 1; }
    void setCrossOption(bool on) { showlab = quint8((showlab & 0xF0) | (on ? 1 : 0)); }

    bool operator==(const TheAnimationItem& other) const;
};

// An item table: `total` items in use out of a fixed number of slots (45 for
// a program, 101 for the animation library).
class TheAnimationData
{
public:
    static constexpr int kProgramSlots = 45;
    static constexpr int kLibrarySlots = 101;

    explicit TheAnimationData(int slots = kProgramSlots);

    qint32 total = 0;

    int slotCount() const { return int(m_slots.size()); }
    // Slots outside the table read as an empty item and are never written.
    const TheAnimationItem& slot(int index) const;
    TheAnimationItem* slotForWrite(int index);
    void clear();

private:
    QVector<TheAnimationItem> m_slots;
};
