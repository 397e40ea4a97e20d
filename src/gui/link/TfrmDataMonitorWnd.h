#pragma once

#include <QDialog>

class QPlainTextEdit;

// The data monitor of the upgrade (objectName "frmDataMonitorWnd"): every
// firmware and animation frame sent, as the hexadecimal pairs of its bytes,
// light green on a dark background, placed under the upgrade window.
class TfrmDataMonitorWnd : public QDialog
{
    Q_OBJECT
public:
    // Frames of 2048 bytes or more go all the same, with a note.
    static constexpr int kOverSize = 2048;
    // The text is cleared before it grows beyond these many lines.
    static constexpr int kFirmwareLines = 2000;
    static constexpr int kAnimationLines = 100;

    explicit TfrmDataMonitorWnd(QWidget* parent = nullptr);

    QPlainTextEdit* text() const { return m_text; }
    // "Send===>> " and the frame's bytes as they went on the line, " 7E 01 58 ...".
    static QString frameLine(const QByteArray& frame);
    // A firmware (E2) or animation (E7) frame as it is sent.
    void addFrame(quint8 command, const QByteArray& frame);
    void addLine(const QString& line);
    // Directly under window, as wide as it.
    void placeUnder(const QWidget* window);

private:
    QPlainTextEdit* m_text;
};
