#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The picture viewer (objectName "frmImageViewer"): a maximised window
// without a close box that shows one picture until "Valider".
class TfrmImageViewer : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmImageViewer(QWidget* parent = nullptr);

    // Shows the picture (empty when it cannot be read) and waits; true when
    // the user left with "Valider".
    bool showPicture(const QString& path);

    // The pictures are drawn for a screen 3558 pixels high.
    static double zoomPercent(int screenHeight);

    QLabel* picture() const { return m_picture; }
    QPushButton* validateButton() const { return m_valider; }

private:
    QLabel* m_picture;
    QPushButton* m_valider;
};
