#pragma once

#include <cstdint>

#include <QWidget>

#include "Removivel.h"

class ProjetoBloco;
class QPushButton;
class QTreeWidget;
class VarBloco;

// The editor of a block project's five lists of definitions: inputs, internal variables,
// parameters, configurations and accumulators, one category at a time. One per project; once the
// project is removed the editor shows and changes nothing, and no look-up finds it.
class TFormVarsConfig : public QWidget {
public:
    TFormVarsConfig(QWidget* dono, ProjetoBloco* projeto);
    ~TFormVarsConfig() override;

    // The project's open editor brought to the front, or a new one.
    static TFormVarsConfig* Abrir(QWidget* dono, ProjetoBloco* projeto);
    // The project's open editor; null when there is none.
    static TFormVarsConfig* GetAberto(const ProjetoBloco* projeto);

    void MostrarCategoria(std::uint8_t categoria);
    std::uint8_t GetCategoria() const { return categoria_; }
    void Adicionar();
    void Editar();
    void Remover();
    // The definition of a row of the current category; null outside the list.
    const VarBloco* GetDefinicao(int linha) const;

    QPushButton* pCategorias[5] = {};
    QTreeWidget* lista = nullptr;
    QPushButton* btAdicionar = nullptr;
    QPushButton* btEditar = nullptr;
    QPushButton* btRemover = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    int NumDefinicoes() const;

    RefRemovivel<ProjetoBloco> projeto_;
    std::uint8_t categoria_ = 0;
};
