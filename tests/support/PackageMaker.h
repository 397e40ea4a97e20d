#pragma once

#include "support/ZipBuilder.h"

// The upgrade packages of the end-to-end and window tests, as a package
// maker lays them out: firmware for the XA0 family, the options, two
// animations with their players.
namespace PackageMaker {

// size bytes of firmware carrying the version bytes at 4 to 7, stuffed bytes among the rest.
inline QByteArray firmware(const char* versionHex, int size)
{
    QByteArray data;
    for (int i = 0; i < size; ++i)
        data.append(char((i * 7 + 0x7D) & 0xFF));
    data.replace(4, 4, QByteArray::fromHex(versionHex));
    return data;
}

inline QByteArray animation(int size, char seed)
{
    QByteArray data;
    for (int i = 0; i < size; ++i)
        data.append(char(seed + i * 13));
    return data;
}

// Animations 7 and 12 for XA0 of animationSize bytes each, with their names
// and players; firmware when firmwareSize is above 0; "Config.ini" with
// summer time on and 80 % brightness.
inline QList<ZipBuilder::Member> members(const char* firmwareVersion, int firmwareSize, int animationSize)
{
    QList<ZipBuilder::Member> list;
    if (firmwareSize > 0)
        list.append(ZipBuilder::Member{"bin\\XA0_new.bin", firmware(firmwareVersion, firmwareSize)});
    list.append(ZipBuilder::Member{"Config.ini", "[System]\r\nSummerTime=1\r\nMaxBright=80\r\n"});
    for (const int n : {7, 12}) {
        const QByteArray folder = "AnimData\\" + QByteArray::number(n) + "\\XA0\\";
        const QByteArray name = QByteArray::number(n);
        list.append(ZipBuilder::Member{folder + name + ".txtbin", animation(animationSize, char(n))});
        list.append(ZipBuilder::Member{folder + "Config.ini", "[Country]\r\nENGLISH=Snow " + name +
                                                                  "\r\nFRANCAIS=Neige " + name + "\r\nITALIANO=Neve " +
                                                                  name + "\r\nNEDERLANDS=Sneeuw " + name + "\r\n"});
        list.append(ZipBuilder::Member{folder + "flash\\" + name + ".swf", "moving " + name});
        list.append(ZipBuilder::Member{folder + "flash\\Static\\" + name + ".swf", "still " + name});
        list.append(ZipBuilder::Member{folder + "flash\\" + name + ".gif", "gif " + name});
    }
    return list;
}

// members with the member named name holding data instead (added when there is none).
inline QList<ZipBuilder::Member> with(QList<ZipBuilder::Member> list, const QByteArray& name, const QByteArray& data)
{
    for (ZipBuilder::Member& member : list) {
        if (member.name == name) {
            member.data = data;
            return list;
        }
    }
    list.append(ZipBuilder::Member{name, data});
    return list;
}

// members without the member named name.
inline QList<ZipBuilder::Member> without(QList<ZipBuilder::Member> list, const QByteArray& name)
{
    list.removeIf([&](const ZipBuilder::Member& member) { return member.name == name; });
    return list;
}

} // namespace PackageMaker
