#pragma once

#include <vector>

#include <QDialog>

class DebugExe;
class GrupoProjetos;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

// The download of a group's compiled equipment projects, one after the other through one
// controller link, a row per project. Closes only with OK, once every download ended or the rest
// was cancelled.
class TFormStatusDownload : public QDialog {
public:
    // Neither is owned; the first download starts here.
    TFormStatusDownload(QWidget* dono, GrupoProjetos* grupo, DebugExe* link);
    ~TFormStatusDownload() override;

    // The address as the project's interface package writes it, else in decimal.
    static QString FormatarEndereco(const QString& nomeInterface, unsigned endereco);

    void btCancelarClick();
    void AoProgresso(int percentual);
    void AoStatus(const QString& texto, int cor);
    void AoTerminar(const QString& texto);

    QLabel* Status(int i) const { return status_[static_cast<std::size_t>(i)]; }
    QProgressBar* Progresso(int i) const { return progresso_[static_cast<std::size_t>(i)]; }
    QLabel* Endereco(int i) const { return enderecos_[static_cast<std::size_t>(i)]; }
    int GetAtual() const { return atual_; }

    QScrollArea* sboxStatus = nullptr;
    QPushButton* btCancelar = nullptr;
    QPushButton* btOk = nullptr;

    // Esc: ignored.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CriarLinhas();
    void IniciarProximo();

    GrupoProjetos* grupo_;
    DebugExe* link_;
    int atual_ = 0;
    bool cancelar_ = false;
    bool terminou_ = false;
    std::vector<QLabel*> status_;
    std::vector<QProgressBar*> progresso_;
    std::vector<QLabel*> enderecos_;
};
