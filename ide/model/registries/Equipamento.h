#pragma once

#include <cstdint>
#include <mutex>
#include <stdexcept>

#include <QSet>
#include <QString>
#include <QStringList>

#include "EquipLista.h"
#include "ListaGenerica.h"

class QWidget;

class ErroEquipamento : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One controller model, read from its description file "<name>.equip". Its package is loaded from
// the "Equipamentos" folder at the first call and stays loaded until the program ends.
class Equipamento {
public:
    QString nome;
    QString arquivo; // description file name without folder: the key projects store
    QString bpl;     // package name as the description gives it
    int id = 0;
    int dmem = 0;
    int pmem = 0;
    int rstack = 0;
    int dstack = 0;
    int configs = 0;
    int acumuls = 0;
    int configsUsadas = 0; // written by the last build, read by the linker's report
    int acumulsUsados = 0;
    QStringList modulos; // look-ups without regard to case through SuportaModulo
    ListaGenerica<EquipLista> listas;

    Equipamento() = default;
    Equipamento(const Equipamento&) = delete;
    Equipamento& operator=(const Equipamento&) = delete;

    // Reads the description; raises ErroEquipamento on a missing or malformed file.
    void Carregar(const QString& caminho);

    bool GetLista(const QString& nome, EquipLista** lista) const;
    bool SuportaModulo(const QString& id) const { return modulos.contains(id, Qt::CaseInsensitive); }

    // Calls into the package; failures are shown as modal errors and answered with 0 / false.
    int GetVersaoEquip();
    int GetTamanhoConfig(int versao);
    bool GetDefaults(int versao, std::uint8_t* dados, int tamanho);
    bool EditarConfigs(QWidget* janela, int versao, std::uint8_t* dados, int tamanho);
    bool MudarVersao(int versaoAtual, const std::uint8_t* dadosAtuais, int tamanhoAtual, int novaVersao,
                     std::uint8_t* novosDados, int tamanhoNovo);

    // The folder the package is loaded from (default: "Equipamentos" beside the program).
    void DefinirPastaPacotes(const QString& pasta) { pastaPacotes_ = pasta; }
    QString PastaPacotes() const;
    // The package's file name on this platform, for messages.
    QString NomePacote() const;

    // True the first time the package of that path is found missing or damaged: opening a group
    // asks the package several times, and the user hears of it once.
    bool PrimeiraFalhaDeCarga(const QString& caminho);

private:
    QString pastaPacotes_;
    std::mutex mutexFalhas_;
    QSet<QString> falhasAvisadas_;
};
