#pragma once

#include <QString>
#include <QtGlobal>

#include "ContratoModulo.h"
#include "SNMPObject.h"

namespace snmc {

// One block as read for the build; its first fault is one error line on the block.
class KyBlocoSNMC {
public:
    KyBlocoSNMC(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo& erros);

    quint8 tipo = 0;
    quint8 formato = 0;
    quint32 enderecoAgente = 0;
    qint32 portaAgente = 0;
    QString descricao;
    QString simboloEstado;
    QString simboloValor;
    QString simboloErro;
    QString community;
    bool erro = true;
    BlocoProjetoExe* blocoRef;
    quint8 versao = 1;
    SNMPObject objeto;
    QString labelCommunity;

private:
    bool Ler(LeituraEscritaModuloGenerica& bloco);
    bool Falha(const char* texto);

    ListaErrosModulo& erros_;
};

} // namespace snmc
