/*
 * Reads one block's parameters and turns texts into table entries. The constructor reads the
 * version; a derived class then reads its own values through LerTexto and LerByte, which report a
 * failure themselves and return false, so the caller only has to stop and leave the block flagged.
 * AddString and AddPayload put an address in the code list and the text in a separate list under
 * the same label.
 */
#include "KyWEBS_BlocoBase.h"

#include <utility>

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "ModuloWEBS.h"
#include "NumerosModulo.h"
#include "Payload.h"

namespace webs {

QString ValorInvalido(const QString& nome, const QString& valor) {
    return QStringLiteral("Parâmetro '%1' com valor inválido ('%2')!").arg(nome, valor);
}

KyWEBS_BlocoBase::KyWEBS_BlocoBase(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros, QString tipo)
    : bloco_(bloco), erros_(erros), tipo_(std::move(tipo)) {
    QString versao;
    // An absent version is no fault and leaves 0; one outside 0 to 255, such as "256", flags the
    // block.
    if (bloco_->GetDefaultParamModulo(Modulo(), QStringLiteral("version"), versao) &&
        !kit::TextoParaInteiroEntre(versao, 0, 255, versao_)) {
        Falha(ValorInvalido(QStringLiteral("version"), versao));
        erro_ = true;
    }
}

void KyWEBS_BlocoBase::GerarImports(QStringList&) {}

void KyWEBS_BlocoBase::Falha(const QString& texto) {
    kit::ErroBloco(&erros_, texto, bloco_);
}

bool KyWEBS_BlocoBase::LerTexto(const char* nome, QString& valor) {
    if (bloco_->GetValorParamModulo(Modulo(), QLatin1String(nome), valor))
        return true;
    Falha(QStringLiteral("Bloco sem parâmetro '%1' definido").arg(QLatin1String(nome)));
    return false;
}

bool KyWEBS_BlocoBase::LerByte(const char* nome, qint64& valor) {
    QString texto;
    if (!LerTexto(nome, texto))
        return false;
    if (kit::TextoParaInteiroEntre(texto, 0, 255, valor))
        return true;
    Falha(ValorInvalido(QLatin1String(nome), texto));
    return false;
}

void KyWEBS_BlocoBase::AddString(QStringList& codigo, QStringList& strings, ContadoresTabela& contadores,
                                 const QString& texto) {
    // The increment comes first, so numbering starts at 1; sharing the counters between blocks
    // keeps labels unique in a table.
    const QString label = QStringLiteral("webs_string_%1").arg(++contadores.strings);
    kit::EmissorTabela(codigo).Endereco(label);
    kit::EmissorTabela(strings).EntradaTexto(label, texto);
}

void KyWEBS_BlocoBase::AddPayload(QStringList& codigo, QStringList& payloads, ContadoresTabela& contadores,
                                  const QString& texto) {
    const QString label = QStringLiteral("__module_webs_payload_%1").arg(++contadores.payloads);
    kit::EmissorTabela(codigo).Endereco(label);
    payload::GerarPayload(payloads, label, texto);
}

} // namespace webs
