#pragma once

// The library blocks and controller descriptions the program ships (data/blocos, data/Equipamentos),
// read from their sources, and a fake block placed from one of them on one of them as the program
// places it: the library's module values as the definition's, every parameter and configuration at
// its default, the block's variables and the controller's lists.

#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "BlocoFalso.h"

namespace kit {

struct BlocoEnviado {
    QString categoria;
    QString nome;
    // "nome" -> default text, in the definition's order.
    std::vector<std::pair<QString, QString>> params;
    std::vector<std::pair<QString, QString>> configs;
    // Variables, configurations and accumulators: every name the block can bind.
    QStringList variaveis;
    // The sizes of its dynamic arrays, which the program gives a block as it places it.
    std::vector<std::pair<QString, int>> arrays;
    struct ValorModulo {
        QString modulo, nome, valor;
    };
    std::vector<ValorModulo> modulos;
    // The modules it lists, in order (a module may list no value).
    QStringList nomesModulos;

    QStringList Modulos() const { return nomesModulos; }
    // "Comunicacao/SmsMensagem".
    QString Chave() const { return categoria + u'/' + nome; }
    bool TemParam(const QString& nome) const;
};

struct EquipamentoEnviado {
    QString nome;
    QStringList modulos;
    std::vector<std::pair<QString, QStringList>> listas;

    QStringList Lista(const QString& nome) const;
};

// Sorted by category and name.
const std::vector<BlocoEnviado>& BlocosEnviados();
const BlocoEnviado& BlocoEnviadoDe(const QString& chave);
// Sorted by name.
const std::vector<EquipamentoEnviado>& EquipamentosEnviados();
const EquipamentoEnviado& EquipamentoEnviadoDe(const QString& nome);
// The shipped controller that runs `modulo` with the most list items (the most choices on a page);
// null when none does.
const EquipamentoEnviado* EquipamentoQueRoda(const QString& modulo);

// `bloco` as placed from `definicao` on `equipamento`, before any package wrote into it.
void Colocar(BlocoFalso& bloco, const BlocoEnviado& definicao, const EquipamentoEnviado& equipamento);

} // namespace kit
