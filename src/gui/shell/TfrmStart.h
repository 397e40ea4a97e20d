#pragma once

#include <QWidget>

class QTimer;

// The splash window (objectName "frmStart"): the product label over a
// pulsing LED cross, borderless and centred on the screen.
class TfrmStart : public QWidget
{
    Q_OBJECT
public:
    TfrmStart(const QString& productLabel, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QTimer* m_timer;
    int m_phase = 0;
};
