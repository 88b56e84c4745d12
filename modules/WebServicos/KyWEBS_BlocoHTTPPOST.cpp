/*
 * Reads an http_post block in the constructor and later writes its table entry from the values
 * kept. Ler stops at the first fault with one line on the block, and the flag it leaves makes the
 * compiler give up before GerarEntrada could use half-read fields. The order of the calls in
 * GerarEntrada is the layout of the entry.
 */
#include "KyWEBS_BlocoHTTPPOST.h"

#include "EmissorTabela.h"
#include "ModuloWEBS.h"
#include "Payload.h"
#include "RepositorioPayload.h"
#include "TextoEquipamento.h"

namespace webs {

KyWEBS_BlocoHTTPPOST::KyWEBS_BlocoHTTPPOST(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros)
    : KyWEBS_BlocoBase(bloco, erros, QStringLiteral("http_post")) {
    // A version already refused by the base skips the reading, since Marcar would clear that flag
    // if the rest read well.
    if (!Erro())
        Marcar(!Ler());
}

bool KyWEBS_BlocoHTTPPOST::Ler() {
    QString var;
    if (!Bloco()->GetDefaultParamModulo(Modulo(), QStringLiteral("var"), var)) {
        Falha(QStringLiteral("Bloco sem parâmetro 'var' definido!"));
        return false;
    }
    // A name the block does not know would make a table the assembler refuses.
    if (!Bloco()->GetNomeVar(var, nomeVM_) || !kit::EmissorTabela::NomeValido(nomeVM_)) {
        Falha(QStringLiteral("Variável '%1' não existe no bloco!").arg(var));
        return false;
    }
    if (!LerTexto("URL", url_) || !LerByte("TRANSPORT", transporte_) ||
        !LerTexto("CONTENT_TYPE", contentType_) || !LerTexto("HEADERS", headers_))
        return false;
    QString naoLido;
    if (payload::LerPayload(*Bloco(), Modulo(), payload_, &naoLido) != payload::LeituraPayload::Lido) {
        Falha(naoLido.isEmpty() ? QStringLiteral("Payload inválido!")
                                : QStringLiteral("Payload inválido! ") + naoLido);
        return false;
    }
    if (const QString erro = kit::RecusaTexto(QStringLiteral("Payload"), payload_); !erro.isEmpty()) {
        Falha(erro);
        return false;
    }
    QString parametros;
    if (!LerByte("AUTH_TYPE", autenticacao_) || !LerTexto("AUTH_PARAMS", parametros))
        return false;
    parametrosAuth_ = payload::RepositorioPayload::Linhas(parametros);
    // The count goes into the entry as one Db value, so 256 lines are refused here.
    if (parametrosAuth_.size() > 255) {
        Falha(ValorInvalido(QStringLiteral("AUTH_PARAMS"), QString::number(parametrosAuth_.size())));
        return false;
    }
    return true;
}

void KyWEBS_BlocoHTTPPOST::GerarImports(QStringList& codigo) {
    kit::EmissorTabela(codigo).ImportVar(nomeVM_, QStringLiteral("u8"));
}

void KyWEBS_BlocoHTTPPOST::GerarEntrada(QStringList& codigo, QStringList& strings, QStringList& payloads,
                                        ContadoresTabela& contadores) {
    kit::EmissorTabela t(codigo);
    // A blank text becomes a zero where the label's address would stand, and adds no string.
    const auto textoOuZero = [&](const QString& texto) {
        if (kit::EmissorTabela::Aparar(texto).isEmpty())
            t.Dd(0);
        else
            AddString(codigo, strings, contadores, texto);
    };
    t.Db(Versao());
    t.Endereco(nomeVM_);
    AddString(codigo, strings, contadores, url_);
    t.Db(transporte_);
    textoOuZero(contentType_);
    textoOuZero(headers_);
    AddPayload(codigo, payloads, contadores, payload_);
    t.Db(autenticacao_);
    t.Db(parametrosAuth_.size());
    for (const QString& linha : parametrosAuth_) {
        // Only what follows the first '=' is written: "Password=s=3" gives "s=3". A line without
        // '=' gives an empty string, so the entries still match the count.
        const qsizetype igual = linha.indexOf(u'=');
        AddString(codigo, strings, contadores, igual < 0 ? QString() : linha.mid(igual + 1));
    }
}

} // namespace webs
