/*
 * Reads one object block into the fields that the module table is written from. The constructor
 * does all the reading, in order: kind, variable symbols, texts, OID, version and range. Reading
 * stops at the first fault, so later fields keep their defaults and the object is usable only
 * while `erro` is false.
 */
#include "SNMS_Bloco.h"

#include "EmissorTabela.h"
#include "NumerosModulo.h"

namespace snms {

namespace {
const QString kModulo = QString::fromLatin1(kId);
} // namespace

// The block reference and the error list are set before Ler runs, because Erro uses both. The list
// is held by reference and must outlive this object.
SNMS_Bloco::SNMS_Bloco(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo& erros)
    : blocoRef(bloco.GetBloco()), erros_(erros) {
    erro = !Ler(bloco);
}

// Also called from outside after a good read, when CompiladorSNMS finds the OID already taken.
void SNMS_Bloco::Erro(const QString& texto) {
    erro = true;
    erros_.push_back(LinhaErroModulo{texto, blocoRef});
}

bool SNMS_Bloco::Ler(LeituraEscritaModuloGenerica& bloco) {
    tipo = TipoPorTexto(TipoDoBloco(bloco));
    if (tipo == nullptr) {
        Erro(QStringLiteral("Tipo de bloco invalido"));
        return false;
    }
    QString var;
    // Two steps: the library's parameter names a variable of the block, and GetNomeVar turns that
    // into the symbol the table imports.
    if (!bloco.GetDefaultParamModulo(kModulo, QStringLiteral("var_value"), var) ||
        !bloco.GetNomeVar(var, simboloValor)) {
        Erro(QStringLiteral("SNMS: variável de valor '%1' não existe no bloco!").arg(var));
        return false;
    }
    // The update variable is optional: without the parameter the symbol stays empty and the table
    // holds 0. Naming a variable that the block lacks is a fault.
    if (bloco.GetDefaultParamModulo(kModulo, QStringLiteral("var_update"), var) &&
        !bloco.GetNomeVar(var, simboloUpdate)) {
        Erro(QStringLiteral("SNMS: variável de atualização '%1' não existe no bloco!").arg(var));
        return false;
    }
    nome = ValorModulo(bloco, "NAME");
    descricao = ValorModulo(bloco, "DESCR");
    // Numbers the table carries are checked as numbers of their width, never cut.
    const QString textoOid = ValorModulo(bloco, "OID");
    qint64 v = 0;
    if (!kit::TextoParaInteiroEntre(textoOid, 0, 0xFFFFFFFFLL, v)) {
        Erro(QStringLiteral("SNMS: OID '%1' inválido!").arg(textoOid));
        return false;
    }
    oid = static_cast<quint32>(v);
    QString textoVersao;
    bloco.GetDefaultParamModulo(kModulo, QStringLiteral("version"), textoVersao);
    // The table stores the version in one byte, hence the limit of 255.
    if (!kit::TextoParaInteiroEntre(textoVersao, 0, 255, v)) {
        Erro(QStringLiteral("SNMS: versão '%1' inválida! Use de 0 a 255.").arg(textoVersao));
        return false;
    }
    versao = static_cast<qint32>(v);
    if (TemFaixa(*tipo)) {
        for (auto [nomeValor, destino] : {std::pair{"MIN", &minimo}, std::pair{"MAX", &maximo}}) {
            QString texto = ValorModulo(bloco, nomeValor);
            // The range goes into the table as written: it must be a number the assembler takes.
            if (!LerFaixa(*tipo, texto, *destino)) {
                // LerFaixa changed only its own copy, so the comma is replaced again here and the
                // message shows the text as it was judged: "1,x" appears as '1.x'.
                const qsizetype virgula = texto.indexOf(u',');
                if (virgula >= 0)
                    texto[virgula] = u'.';
                Erro(QStringLiteral("SNMS: valor '%1' de %2 inválido!")
                         .arg(texto, QString::fromLatin1(nomeValor)));
                return false;
            }
        }
    }
    return true;
}

} // namespace snms
