#pragma once

class OziGroupBox;
class OziLabel;
class OziLink;
class ProjetoBlocoFormas;
class ProjetoFormas;
class QWidget;

namespace dgr {
class Bloco;
class Linha;
} // namespace dgr

// The shapes' property dialogs, shown modally. The model knows no window: the shell installs the
// dialogs at start-up, tests install fakes. Each answers true when the dialog closed with OK.
class ServicoPropriedadesFormas {
public:
    virtual ~ServicoPropriedadesFormas() = default;
    // "Propriedades da Forma" of a block or text, or of a line.
    virtual bool EditarForma(QWidget* dono, dgr::Bloco* bloco, ProjetoFormas* projeto) = 0;
    virtual bool EditarFormaLinha(QWidget* dono, dgr::Linha* linha, ProjetoFormas* projeto) = 0;
    virtual bool EditarGrupo(QWidget* dono, OziGroupBox* grupo) = 0;
    virtual bool EditarLabel(QWidget* dono, OziLabel* label, ProjetoFormas* projeto) = 0;
    virtual bool EditarLink(QWidget* dono, OziLink* link, ProjetoBlocoFormas* projeto) = 0;
};

// Installs the service (not owned; null removes it) and answers the previous one.
ServicoPropriedadesFormas* DefinirServicoPropriedadesFormas(ServicoPropriedadesFormas* servico);
// The installed service, or null: without one no property dialog opens. On the user-interface
// thread only (debug builds stop elsewhere).
ServicoPropriedadesFormas* PropriedadesFormas();
