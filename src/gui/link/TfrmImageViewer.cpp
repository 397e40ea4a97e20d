/*
 * Shows one picture, scaled to the primary screen's height, in a maximised modal window with a
 * scroll area, and waits until the user leaves. showPicture returns whether the exit was through
 * Valider.
 */
#include "TfrmImageViewer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

TfrmImageViewer::TfrmImageViewer(QWidget* parent)
    : QDialog(parent)
    , m_picture(new QLabel)
    , m_valider(new QPushButton(QStringLiteral("Valider"), this))
{
    setObjectName(QStringLiteral("frmImageViewer"));
    setWindowTitle(QStringLiteral("Image"));
    // No close box: the way out is "Valider".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);

    m_picture->setObjectName(QStringLiteral("ImageEnView1"));
    m_picture->setProperty("crossLiteral", true);
    m_picture->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_picture);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignCenter);
    m_valider->setObjectName(QStringLiteral("btnValider"));
    connect(m_valider, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_valider, 0, Qt::AlignHCenter);
}

double TfrmImageViewer::zoomPercent(int screenHeight)
{
    // Example: a 1080-pixel screen gives 1080 × 100 / 3558 ≈ 30.35 percent.
    return screenHeight * 100.0 / 3558.0;
}

bool TfrmImageViewer::showPicture(const QString& path)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the height is 0, so the zoom is 0 and the target size is 0×0.
    const int screenHeight = screen ? screen->geometry().height() : 0;
    const QPixmap pixmap(path);
    if (pixmap.isNull()) {
        m_picture->clear();
    } else {
        const QSize zoomed = (QSizeF(pixmap.size()) * zoomPercent(screenHeight) / 100.0).toSize();
        m_picture->setPixmap(
            pixmap.scaled(zoomed.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    // exec blocks until the dialog ends; Escape rejects it, which gives false.
    return exec() == QDialog::Accepted;
}
