#pragma once

#include <vector>

#include <QDialog>

#include "SequenciaDownload.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

// Shows a download sequence, a row per controller. Closes only with OK, once every download ended or
// the rest was cancelled.
class TFormStatusDownload : public QDialog {
public:
    // Not owned; the sequence starts here.
    TFormStatusDownload(QWidget* dono, SequenciaDownload& sequencia);
    ~TFormStatusDownload() override;

    void btCancelarClick();
    void AoProgresso(int linha, int percentual);
    void AoStatus(int linha, const QString& texto, int cor);
    void AoTerminar();

    QLabel* Status(int i) const { return status_[static_cast<std::size_t>(i)]; }
    QProgressBar* Progresso(int i) const { return progresso_[static_cast<std::size_t>(i)]; }
    QLabel* Endereco(int i) const { return enderecos_[static_cast<std::size_t>(i)]; }

    QScrollArea* sboxStatus = nullptr;
    QPushButton* btCancelar = nullptr;
    QPushButton* btOk = nullptr;

    // Esc: ignored.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CriarLinhas();

    SequenciaDownload& sequencia_;
    bool terminou_ = false;
    std::vector<QLabel*> status_;
    std::vector<QProgressBar*> progresso_;
    std::vector<QLabel*> enderecos_;
};
