#pragma once

// A placed block for the packages' tests: the library's module defaults, the instance's module
// values, parameters and configurations, the variables it names, the equipment's lists and the
// array sizes, with every write kept in order. Names compare as the program compares them:
// module ids exactly; instance module parameter names without regard to case on reading and
// exactly on writing.

#include <map>
#include <utility>
#include <vector>

#include <QMap>
#include <QString>
#include <QStringList>

#include "EquipLista.h"
#include "LeituraEscritaModuloGenerica.h"

namespace kit {

class BlocoFalso : public LeituraEscritaModuloGenerica {
public:
    // The VM names are nomeBloco + "_" + id + "_" + the variable's name.
    explicit BlocoFalso(QString nomeBloco = QStringLiteral("BLOCO"), int id = 1,
                        QString diagrama = QStringLiteral("Diagrama1"));

    // Setting up the block.
    BlocoFalso& Padrao(const QString& modulo, const QString& nome, const QString& valor);
    BlocoFalso& ValorModulo(const QString& modulo, const QString& nome, const QString& valor);
    BlocoFalso& Param(const QString& nome, const QString& valor);
    BlocoFalso& Config(const QString& nome, const QString& valor);
    BlocoFalso& Variavel(const QString& nome);
    BlocoFalso& Lista(const QString& nome, const QStringList& itens);

    // What the block holds now (empty when absent).
    QString ValorModuloAtual(const QString& modulo, const QString& nome) const;
    bool TemValorModulo(const QString& modulo, const QString& nome) const;
    QString ParamAtual(const QString& nome) const;
    int TamanhoArrayAtual(const QString& nome) const;
    QString NomeVM(const QString& variavel) const;
    // Every value the block stores, sorted: "modulo.nome=valor", "param nome=valor",
    // "config nome=valor", "array nome=n".
    QStringList Guardados() const;

    // Every write in order: "modulo.nome=valor", "param nome=valor", "config nome=valor",
    // "array nome=n".
    QStringList escritas;
    // Block parameters and configurations written that the block does not have: the program drops
    // such a write, so a page that makes one loses the value ("param NOME", "config NOME").
    QStringList ausentes;
    // Makes GetDefaultParamModulo throw, as a failing library lookup would.
    bool lancarEmPadrao = false;

    bool GetDefaultParamModulo(const QString& modulo, const QString& nome, QString& valor) override;
    bool GetValorParamModulo(const QString& modulo, const QString& nome, QString& valor) override;
    void SetValorParamModulo(const QString& modulo, const QString& nome, const QString& valor) override;
    bool GetValorParam(const QString& nome, QString& valor) override;
    void SetValorParam(const QString& nome, const QString& valor) override;
    bool GetValorConfig(const QString& nome, QString& valor) override;
    void SetValorConfig(const QString& nome, const QString& valor) override;
    bool GetNomeVar(const QString& nome, QString& nomeVM) override;
    bool GetListaEquipamento(const QString& nome, EquipLista*& lista) override;
    bool GetTamanhoArray(const QString& nome, int& tamanho) override;
    void SetTamanhoArray(const QString& nome, int tamanho) override;
    BlocoProjetoExe* GetBloco() override;
    ComponenteProjeto* GetDiagrama() override;
    QString GetNomeDiagrama() override;

private:
    struct Valor {
        QString modulo, nome, valor;
    };
    QString nomeBloco_;
    int id_;
    QString diagrama_;
    std::vector<Valor> padroes_;
    std::vector<Valor> valores_;
    QMap<QString, QString> params_;
    QMap<QString, QString> configs_;
    QStringList variaveis_;
    std::map<QString, EquipLista> listas_;
    QMap<QString, int> arrays_;
    char identidade_ = 0;
};

// The position in `blocos` of the one standing for `bloco` (an error line's block); -1 when none.
inline int Indice(const std::vector<BlocoFalso*>& blocos, const BlocoProjetoExe* bloco) {
    for (std::size_t i = 0; i < blocos.size(); ++i)
        if (blocos[i]->GetBloco() == bloco)
            return static_cast<int>(i);
    return -1;
}

} // namespace kit
