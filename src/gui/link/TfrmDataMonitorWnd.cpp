/*
 * Logs outgoing upgrade frames in a read-only dark text view, one hex line per frame, clearing the
 * view when it grows too long and keeping the newest line in sight; placeUnder docks the window
 * below another.
 */
#include "TfrmDataMonitorWnd.h"

#include "StuffedFrame.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

TfrmDataMonitorWnd::TfrmDataMonitorWnd(QWidget* parent)
    : QDialog(parent)
    , m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmDataMonitorWnd"));
    setWindowTitle(QStringLiteral("Data monitor"));
    m_text->setObjectName(QStringLiteral("RichEdit1"));
    m_text->setReadOnly(true);
    m_text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #101010; color: #90ee90; }"));
    m_text->setFont(QFont(QStringLiteral("Monospace")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(600, 200);
}

QString TfrmDataMonitorWnd::frameLine(const QByteArray& frame)
{
    QString line = QStringLiteral("Send===>> ");
    // Three characters per byte, a space and two hex digits: bytes 0x7E 0xFE give "Send===>>  7E
    // FE". The quint8 cast keeps 0xFE from printing as a negative number.
    line.reserve(line.size() + frame.size() * 3);
    for (const char byte : frame)
        line += QLatin1Char(' ') + QStringLiteral("%1").arg(quint8(byte), 2, 16, QLatin1Char('0')).toUpper();
    return line;
}

void TfrmDataMonitorWnd::addFrame(quint8 command, const QByteArray& frame)
{
    const int limit = command == StuffedFrame::kUpgradeE7 ? kAnimationLines : kFirmwareLines;
    // Checked before adding: for E7 frames, once more than 100 blocks are held the next frame
    // starts on an empty view; other commands allow 2000.
    if (m_text->blockCount() > limit)
        m_text->clear();
    if (frame.size() >= kOverSize)
        addLine(QStringLiteral("OVER "));
    addLine(frameLine(frame));
}

void TfrmDataMonitorWnd::addLine(const QString& line)
{
    m_text->appendPlainText(line);
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
}

void TfrmDataMonitorWnd::placeUnder(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    // QRect::bottom is the last pixel row, so +1 puts the top edge just below the other window's
    // frame.
    move(frame.left(), frame.bottom() + 1);
    resize(frame.width(), height());
}
