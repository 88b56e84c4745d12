#pragma once

#include <QString>
#include <QtGlobal>

#include "ModuloSNMS.h"

namespace snms {

// One object block as read for the build; a fault is one error line on the block.
class SNMS_Bloco {
public:
    SNMS_Bloco(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo& erros);

    void Erro(const QString& texto);

    const TipoObjeto* tipo = nullptr;
    QString simboloValor;
    QString simboloUpdate;
    QString nome;
    QString descricao;
    QString minimo;
    QString maximo;
    quint32 oid = 0;
    bool erro = false;
    BlocoProjetoExe* blocoRef;
    qint32 versao = 0;

private:
    bool Ler(LeituraEscritaModuloGenerica& bloco);

    ListaErrosModulo& erros_;
};

} // namespace snms
