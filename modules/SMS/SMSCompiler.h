#pragma once

// Turns the SMS blocks of a project into __module_sms1_table: messages in block order, tags in
// ordinal order of their keys, each tag checked against the tag rules.

#include <memory>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "KyBloco_Base.h"

namespace sms {

class SMSCompiler {
public:
    // Label counters that outlive one compile.
    struct Contadores {
        int string = 0;
        int param = 0;
    };

    explicit SMSCompiler(Contadores& contadores) : contadores_(contadores) {}

    // Every block checked; the table of the accepted ones into `codigo`; true when all were.
    bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

    static std::unique_ptr<KyBloco_Base> CriarBlocoTag(const QString& tipo, const QString& subtipo);

private:
    bool GerarTabela(QStringList& codigo, ListaErrosModulo& erros);

    Contadores& contadores_;
    std::vector<std::pair<QString, std::unique_ptr<KyBloco_Base>>> tags_;
    std::vector<std::unique_ptr<KyBloco_Base>> mensagens_;
};

} // namespace sms
