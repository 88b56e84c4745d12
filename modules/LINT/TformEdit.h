#pragma once

#include <QDialog>

namespace kit {
class CampoReal;
}

namespace lint {

// The pair dialog of the linearization page: one IN and one OUT, one decimal place each.
class TformEdit : public QDialog {
public:
    explicit TformEdit(QWidget* dono);

    // The fields as stored: one decimal place, "," as separator.
    QString TextoIN() const;
    QString TextoOUT() const;

    kit::CampoReal* editIN;
    kit::CampoReal* editOUT;
};

} // namespace lint
