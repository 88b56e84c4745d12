/*
 * Reads what the SMS blocks have in common and writes the shared pieces of their table entries.
 * Ler must run before the writing methods, since it sets the block, tag and variable they use.
 * Entries, texts and parameters go to separate lists, tied together by numbered labels.
 */
#include "KyBloco_Base.h"

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "ModuloSMS.h"

namespace sms {

QString KyBloco_Base::Valor(const char* nome) const {
    return sms::Valor(*bloco_, QString::fromLatin1(nome));
}

bool KyBloco_Base::Ler(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo&) {
    // Set first because Valor and LerProprios read through this pointer.
    bloco_ = &bloco;
    tag_ = Valor("TAG").toUpper();
    const QString var = sms::Valor(bloco, QStringLiteral("var"), true);
    if (!var.isEmpty())
        bloco.GetNomeVar(var, nomeVM_);
    LerProprios();
    return true;
}

void KyBloco_Base::AddString(SaidaTabela& saida, QStringList& linhas, const QString& texto) const {
    // Incremented before use: a counter at 0 gives sms1_string_1.
    const QString label = QStringLiteral("sms1_string_%1").arg(++saida.contadorString);
    kit::EmissorTabela(linhas).Endereco(label);
    kit::EmissorTabela(saida.strings).EntradaTexto(label, texto);
}

// The caller must append its values to saida.params right after this, so that they fall under the
// new label.
void KyBloco_Base::AbrirParametros(SaidaTabela& saida) const {
    const QString label = QStringLiteral("sms1_param_%1").arg(++saida.contadorParam);
    kit::EmissorTabela(saida.codigo).Endereco(label);
    kit::EmissorTabela(saida.params).Label(label);
}

// The false result lets GerarEntrada report and leave in one return statement.
bool KyBloco_Base::Invalido(SaidaTabela& saida, const char* nome, const QString& valor) const {
    kit::ErroBloco(&saida.erros, Mensagem(34010).arg(QLatin1String(nome), valor), bloco_);
    return false;
}

bool KyBloco_Base::ForaDaFaixa(SaidaTabela& saida, const char* nome, const QString& valor, int minimo,
                               int maximo) const {
    kit::ErroBloco(&saida.erros,
                   Mensagem(34012).arg(kit::NomeBloco(*bloco_, QString::fromLatin1(kId)), valor,
                                       QLatin1String(nome), QString::number(minimo), QString::number(maximo)),
                   bloco_);
    return false;
}

void KyBloco_Base::CabecalhoTag(SaidaTabela& saida, int codigo) const {
    AddString(saida, saida.codigo, tag_);
    kit::EmissorTabela tabela(saida.codigo);
    tabela.Db(codigo);
    tabela.Endereco(nomeVM_);
}

} // namespace sms
