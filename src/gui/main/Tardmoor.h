#pragma once

#include <QDialog>

class Panel;
class SignLink;

// The contact window (objectName "ardmoor"): the distributor's details, and
// a small hidden panel whose double-click sends the radio service sequence.
class Tardmoor : public QDialog
{
    Q_OBJECT
public:
    // The distributor's name; other windows that send the user to the distributor name it too.
    static QString companyName();
    explicit Tardmoor(SignLink& link, QWidget* parent = nullptr);

    Panel* servicePanel() const { return m_pnl5; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pnl5DblClick();

    SignLink& m_link;
    Panel* m_pnl5;
};
