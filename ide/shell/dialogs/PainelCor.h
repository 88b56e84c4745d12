#pragma once

#include <QPushButton>

// A colour panel: shows a platform colour (0x00BBGGRR); a click opens the colour dialog at it and, when
// confirmed, takes the chosen colour.
class PainelCor : public QPushButton {
public:
    explicit PainelCor(QWidget* pai = nullptr);
    int Cor() const { return cor_; }
    void SetCor(int cor);
    void pfCorClick();

private:
    int cor_ = 0;
};
