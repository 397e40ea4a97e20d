#pragma once

#include "Home.h"

#include <QDialog>
#include <QList>

class LanguagePanel;
class QWidget;

// The port error window (objectName "frmPortErr"): the transmitter's driver
// is missing, in the user's language, with a link to the FAQ document. The
// window shows one panel; the others lie below its edge.
class TfrmPortErr : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPortErr(const Home& home, QWidget* parent = nullptr);

    // English, French, Dutch, Italian, top to bottom.
    QList<LanguagePanel*> languagePanels() const { return m_panels; }

Q_SIGNALS:
    // A "here" link was clicked: the FAQ document of the current language.
    void faqRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitTopPanel();

    Home m_home;
    QWidget* m_stack;
    QList<LanguagePanel*> m_panels;
};
