#pragma once

#include "Brightness.h"

#include <QDialog>
#include <QString>

class ProgramStore;
class QPushButton;
class QRadioButton;

// The holder of the brightness setting (objectName "brightform"): radio
// buttons over the key pair of the program being edited. Never shown to the
// user; the brightness window and the program-file reader drive it.
class Tbrightform : public QDialog
{
    Q_OBJECT
public:
    Tbrightform(const QString& iniPath, ProgramStore& store, QWidget* parent = nullptr);

    // Reads the key pair of the editing program and shows it; values that
    // mean nothing leave the buttons as they are.
    void FormShow();
    // The buttons of a brightness index: 0 automatic, 1 to 3 the manual level.
    void setIndex(int index);
    // "Valider": writes the key pair from the buttons; false when the file refused.
    bool save();

    // The values read by the last FormShow.
    const Brightness& current() const { return m_current; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setLevelButtons(bool enabled, int checkedLevel);

    QString m_iniPath;
    ProgramStore& m_store;
    Brightness m_current;
    QRadioButton* m_automatic;
    QRadioButton* m_manual;
    QRadioButton* m_levels[3];
    QPushButton* m_valider;
    QPushButton* m_quit;
};
