/*
 * Turns a diagram of library blocks into assembler text in three passes: variables and imports, an
 * optional init routine, and the loop routine. The first pass also fills the library block,
 * instance name and connection tables, which the later ones read by block index, so the order is
 * fixed. Each block becomes a call: its frame slots are loaded in order, the frame is declared and
 * the library routine is called. Helpers throw ErroCodigo for bad names or values; each pass
 * catches it, keeps the text and the block for the caller, and returns false.
 */
#include "CompiladorGrafico.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include <QFileInfo>

#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Caminhos.h"
#include "FuncoesFormas.h"
#include "LigacaoCompilacao.h"
#include "ListaGlobalBPLs.h"
#include "Numeros.h"
#include "ObjCompilacao.h"
#include "QuadroBloco.h"
#include "Textos.h"
#include "VarBloco.h"
#include "VarObj.h"
#include "diagram/Bloco.h"
#include "diagram/Grupo.h"

namespace {

// A failure with the text that names its block, and the block when there is one.
class ErroCodigo : public std::runtime_error {
public:
    // The QString is kept beside the base class text so the message reaches erro_ without another
    // conversion. The block pointer is borrowed.
    explicit ErroCodigo(const QString& texto, const BlocoProjetoExe* bloco = nullptr)
        : std::runtime_error(texto.toStdString()), texto(texto), bloco(bloco) {}
    QString texto;
    const BlocoProjetoExe* bloco;
};

// ASCII only; QChar::isLetter would also accept accented letters, which the assembler's
// identifiers don't take.
bool EhLetra(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool EhDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A name the assembler reads as one identifier (ASCII letters, digits, "_"; no leading digit).
bool EhIdentificador(const QString& s) {
    if (s.isEmpty() || !EhLetra(s.front()))
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return EhLetra(c) || EhDigito(c); });
}

// Passes a valid name through and throws on a bad one, so it can wrap a name right where the code
// text is built.
QString Simbolo(const QString& s, const BlocoProjetoExe* bloco = nullptr) {
    if (!EhIdentificador(s))
        throw ErroCodigo(TextoF(textos::kNomeInvalidoCodigo, {s}), bloco);
    return s;
}

// Covers s[de] up to but not including s[ate]. An empty range is false, which is what makes ".5"
// and "5." fail as fractions.
bool SoDigitos(const QString& s, qsizetype de, qsizetype ate) {
    if (de >= ate)
        return false;
    for (qsizetype i = de; i < ate; ++i)
        if (!EhDigito(s[i]))
            return false;
    return true;
}

// The value as an operand of `load`: "," becomes "."; it must then be an integer as the dialogs
// read it, within 32 bits signed or unsigned, or a fraction the assembler reads exactly. Integers
// are written in decimal, a short "0x" text as it stands; whole numbers beyond the signed 32-bit
// range (U32 values) in hexadecimal, which the assembler takes as the same 32 bits. Empty when it
// is none of these.
QString Operando(QString v) {
    v.replace(u',', u'.');
    qint64 n = 0;
    if (TextoParaInteiro64(v, n)) {
        // The range joins the signed and unsigned 32-bit ones: -2147483648 and 4294967295 pass,
        // while -2147483649 and 4294967296 give an empty result.
        if (n < -2147483648LL || n > 4294967295LL)
            return QString();
        // Ten characters are "0x" plus eight hex digits, the most 32 bits need. A longer text
        // padded with zeros is rewritten from n instead.
        if (v.size() <= 10 && v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            return v;
        // 4294967295 is above the signed limit and becomes 0xFFFFFFFF; 2147483647 stays decimal.
        return n > 2147483647LL ? QStringLiteral("0x") + QString::number(n, 16).toUpper()
                                : QString::number(n);
    }
    // A fraction: digits on both sides of the point, "0" or no leading zero before it.
    const qsizetype ini = v.startsWith(u'-') ? 1 : 0;
    const qsizetype ponto = v.indexOf(u'.');
    if (ponto < 0 || !SoDigitos(v, ini, ponto) || !SoDigitos(v, ponto + 1, v.size()))
        return QString();
    // "0.5" passes with one digit before the point; "00.5" and "01.5" are refused.
    if (v[ini] == u'0' && ponto - ini > 1)
        return QString();
    return v;
}

// A Float value read as the property dialog reads it ("1e3", "2,5"), written as the shortest
// fraction the assembler reads back as the same single; a whole value gets ".0", or it would load
// as an integer. Empty when the dialog would refuse it.
QString OperandoReal(const QString& v) {
    float f = 0;
    if (!TryStrToFloatQualquerSeparador(v, f))
        return QString();
    // Fixed notation never uses an exponent. The longest finite singles need well under 128
    // characters, even the smallest, with their dozens of zeros after the point.
    char texto[128];
    const auto r = std::to_chars(texto, texto + sizeof texto, f, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QString();
    QString op = QString::fromLatin1(texto, r.ptr - texto);
    // "1e3" comes out as "1000" and becomes "1000.0", while "2,5" is already "2.5".
    if (!op.contains(u'.'))
        op += QStringLiteral(".0");
    return op;
}

// A stored parameter lies within the limits its library block declares, as the property dialog
// asks; a limit that is no number counts as none.
void ConferirFaixa(const ParamBloco& p, const QString& valor, const BlocoProjetoExe* bloco) {
    bool valido = true;
    try {
        valido = p.ValorValido(valor);
    } catch (const ErroConversao&) {
        // The limits can't be compared as numbers, so the value is accepted without a range.
        return;
    }
    if (valido)
        return;
    // The message shows only the limits that exist: with max 10 alone it reads "máximo 10", with 0
    // and 10 it reads "0 a 10".
    const QString faixa = p.min.isEmpty()   ? QStringLiteral("máximo ") + p.max
                          : p.max.isEmpty() ? QStringLiteral("mínimo ") + p.min
                                            : p.min + QStringLiteral(" a ") + p.max;
    throw ErroCodigo(TextoF(textos::kParametroForaDaFaixaBloco,
                            {valor, p.nome, CompiladorGrafico::NomeExibido(bloco), faixa}),
                     bloco);
}

// The declared type picks the reader, not the look of the value: "5" gives "load 5.0" for a Float
// and "load 5" for another type. An empty operand becomes an error naming the variable and the
// block.
QString Load(const QString& valor, std::uint8_t tipo, const QString& onde, const BlocoProjetoExe* bloco) {
    const QString op = tipo == tvFloat ? OperandoReal(valor) : Operando(valor);
    if (op.isEmpty())
        throw ErroCodigo(
            TextoF(textos::kValorInvalidoBloco, {valor, onde, CompiladorGrafico::NomeExibido(bloco)}), bloco);
    return QStringLiteral("load ") + op;
}

// The type text of a `.var` line: DynArray is declared as an array, in the given case. An array
// needs a size: the assembler declares none of 0 bytes.
QString TextoTipo(const BlocoProjetoExe* bloco, const VarBloco* v, bool minusculo) {
    int tamanho = v->tam_array;
    // A DynArray takes its size from the placed block; tam_array is only the starting value handed
    // to the lookup.
    if (v->tipo_var == tvDynArray)
        bloco->GetTamanhoArray(v->nome, tamanho);
    // Also refuses type numbers above tvDynArray, so the cast to TipoVar below gets none of them.
    if (v->tipo_var > tvDynArray || (v->EhArray() && tamanho < 1))
        throw ErroCodigo(
            TextoF(textos::kDefinicaoInvalidaBloco, {v->nome, CompiladorGrafico::NomeExibido(bloco)}), bloco);
    if (!v->EhArray())
        return QString::fromStdString(VarObj::GetNomePorTipo(static_cast<TipoVar>(v->tipo_var), false));
    return (minusculo ? QStringLiteral("array(") : QStringLiteral("Array(")) + QString::number(tamanho) +
           u')';
}

// The line break keeps the two parts apart: without it, "ab" with "c" and "a" with "bc" would
// share one key.
QString ChaveLigacao(const QString& bloco, const QString& variavel) {
    return bloco + u'\n' + variavel;
}

} // namespace

CompiladorGrafico::CompiladorGrafico(const ObjCompilacao* obj, const Biblioteca* biblioteca,
                                     const ListaGlobalBPLs* modulos)
    : obj(obj), biblioteca_(biblioteca), modulos_(modulos) {}

// Used in error messages, so it accepts null. It joins the non-blank cell texts of every member of
// the block's group, with inner line breaks and repeated spaces reduced to single spaces.
QString CompiladorGrafico::NomeExibido(const BlocoProjetoExe* bloco) {
    QStringList textos;
    if (const dgr::Grupo* g = bloco ? bloco->GetGrupo() : nullptr) {
        std::vector<const dgr::Controle*> membros;
        g->TodosMembros(membros);
        for (const dgr::Controle* c : membros)
            if (const auto* b = dynamic_cast<const dgr::Bloco*>(c))
                for (const dgr::CelulaTexto& t : b->Celulas())
                    if (!t.texto.trimmed().isEmpty())
                        textos << t.texto.simplified();
    }
    if (!textos.isEmpty())
        return textos.join(u' ');
    // A block that shows no text: the library block's name, as the block order dialog shows it.
    const QString caminho = bloco ? ChaveParaCaminho(bloco->GetCaminho()) : QString();
    return QFileInfo(caminho).completeBaseName();
}

// Stops at the first pass that fails, so the error kept is the first one found and codigo may hold
// partial text.
bool CompiladorGrafico::Compilar() {
    erro_.clear();
    blocoErro_ = nullptr;
    return GerarVariaveis() && GerarInit() && GerarLoop();
}

bool CompiladorGrafico::GerarVariaveis() {
    codigo.clear();
    modulosUsados.clear();
    libs_.clear();
    instancias_.clear();
    ligacoes_.clear();
    try {
        if (!biblioteca_)
            biblioteca_ = Biblioteca::GetInstancia();
        const int n = obj->GetNumBlocos();
        // libs_ and instancias_ get one entry per block, in the order of obj, so one index serves
        // all three.
        libs_.reserve(static_cast<std::size_t>(n));
        instancias_.reserve(static_cast<std::size_t>(n));
        codigo.reserve(n * 6 + 16);
        std::vector<QString> nomes; // distinct library block names, in order of first appearance
        QSet<QString> vistos;
        for (int i = 0; i < n; ++i) {
            const BlocoProjetoExe* b = obj->GetBloco(i);
            const BlocoLib* lib = biblioteca_->GetBlocoPorArquivo(b->GetCaminho());
            if (!lib)
                throw ErroCodigo(TextoF(textos::kBlocoNoEnderecoNaoEncontrado, {b->GetCaminho()}), b);
            // A library block Soma placed with id 7 becomes Soma_7. The id keeps two copies of the
            // same block apart, and the name is checked here once for its later uses.
            const QString inst = Simbolo(lib->nome + u'_' + QString::number(b->GetId()), b);
            libs_.push_back(lib);
            instancias_.push_back(inst);

            for (const ModuloProjeto* m : lib->modulos.Itens()) {
                // Versions are stored in one byte: 300 becomes 255 and -1 becomes 0 instead of
                // wrapping round.
                const auto versao = static_cast<std::uint8_t>(std::clamp(m->GetVersao(), 0, 255));
                const auto it = modulosUsados.find(m->GetNome());
                if (it != modulosUsados.end()) {
                    // Blocks may ask for different versions of one module; with 2 and 5, the 5 is
                    // kept.
                    it->second = std::max(it->second, versao);
                    continue;
                }
                if (!modulos_)
                    modulos_ = ListaGlobalBPLs::GetInstancia();
                // A module whose package is gone stays: the build names it and stops.
                const ModuloInfo* info = modulos_->GetModulo(m->GetNome());
                // A module that serves only the IDE is left out of the modules used by the
                // generated program.
                if (!info || !info->SomenteIDE)
                    modulosUsados.emplace(m->GetNome(), versao);
            }

            // Only internal variables get storage of their own here; the configurations and
            // accumulators below are all declared.
            for (const VarBloco* v : lib->vars.Itens())
                if (v->tipo_var_bloco == tvbInterna)
                    GerarDeclaracao(inst, b, v, false);
            for (const ConfigBloco* v : lib->configs.Itens())
                GerarDeclaracao(inst, b, v, true);
            for (const AcumuladorBloco* v : lib->acumuladores.Itens())
                GerarDeclaracao(inst, b, v, true);
            // Two Soma blocks share the same library routines, so the name is listed once and
            // gives one pair of imports.
            if (!vistos.contains(lib->nome)) {
                vistos.insert(lib->nome);
                nomes.push_back(lib->nome);
            }
        }
        for (const QString& nome : nomes) {
            codigo << QStringLiteral(".import label ") + nome + QStringLiteral("_init")
                   << QStringLiteral(".import label ") + nome + QStringLiteral("_exec");
        }
        // Walked backwards so that an input's first connection is the one kept.
        for (int i = obj->GetNumLigacoes() - 1; i >= 0; --i) {
            const LigacaoCompilacao* l = obj->GetLigacao(i);
            // A later write replaces an earlier one under the same key, which is why the loop's
            // direction decides the connection kept. The table borrows the pointers from obj.
            ligacoes_[ChaveLigacao(l->bloco, l->variavel)] = l;
        }
        return true;
    } catch (const ErroCodigo& e) {
        erro_ = e.texto;
        blocoErro_ = e.bloco;
    } catch (const std::exception& e) {
        // Other exceptions carry no block, so only the text is set.
        erro_ = QString::fromStdString(e.what());
    }
    return false;
}

// An accumulator hist of 10 elements in Soma_7 gives ".var Soma_7_hist array(10)". The joined name
// is checked again, because the variable's part has not been checked yet.
void CompiladorGrafico::GerarDeclaracao(const QString& instancia, const BlocoProjetoExe* bloco,
                                        const VarBloco* v, bool minusculo) {
    codigo << QStringLiteral(".var ") + Simbolo(instancia + u'_' + v->nome, bloco) + u' ' +
                  TextoTipo(bloco, v, minusculo);
}

bool CompiladorGrafico::GerarInit() {
    try {
        // Only spaces are replaced: "Meu bloco" gives Meu_bloco_dgrinit, while any other character
        // outside the identifier set makes Simbolo throw.
        const QString d = Simbolo(QString(obj->GetNome()).replace(u' ', u'_') + QStringLiteral("_dgrinit"));
        // Built apart from codigo, so nothing of the routine is added when no block has an init or
        // when a call fails halfway.
        QStringList rotina;
        rotina << QStringLiteral(".export label ") + d << d + u':';
        bool algum = false;
        for (int i = 0; i < obj->GetNumBlocos(); ++i) {
            if (!libs_[static_cast<std::size_t>(i)]->temInit)
                continue;
            algum = true;
            GerarChamada(rotina, i, true, QStringLiteral("_init"));
        }
        rotina << QStringLiteral("ret");
        // An empty label tells the caller there is no init routine to call.
        labelInit = algum ? d : QString();
        if (algum)
            codigo << rotina;
        return true;
    } catch (const ErroCodigo& e) {
        erro_ = e.texto;
        blocoErro_ = e.bloco;
    } catch (const std::exception& e) {
        erro_ = QString::fromStdString(e.what());
    }
    return false;
}

bool CompiladorGrafico::GerarLoop() {
    try {
        labelLoop = Simbolo(QString(obj->GetNome()).replace(u' ', u'_') + QStringLiteral("_dgrloop"));
        // Unlike the init routine, the loop is written even for a diagram without blocks; it is
        // then just the label and "ret".
        codigo << QStringLiteral(".export label ") + labelLoop;
        // The imports and exports must come before the loop's label, so that only the calls stand
        // between it and "ret".
        GerarImportsExports();
        codigo << labelLoop + u':';
        for (int i = 0; i < obj->GetNumBlocos(); ++i)
            GerarChamada(codigo, i, false, QStringLiteral("_exec"));
        codigo << QStringLiteral("ret");
        return true;
    } catch (const ErroCodigo& e) {
        erro_ = e.texto;
        blocoErro_ = e.bloco;
    } catch (const std::exception& e) {
        erro_ = QString::fromStdString(e.what());
    }
    return false;
}

// Connections know their block only by instance name, so this searches back to the index shared
// with obj. Null when no instance has that name.
const BlocoProjetoExe* CompiladorGrafico::BlocoDaInstancia(const QString& instancia) const {
    const auto it = std::find(instancias_.begin(), instancias_.end(), instancia);
    return it == instancias_.end() ? nullptr : obj->GetBloco(static_cast<int>(it - instancias_.begin()));
}

void CompiladorGrafico::GerarImportsExports() {
    for (int i = 0; i < obj->GetNumLigacoes(); ++i) {
        const LigacaoCompilacao* l = obj->GetLigacao(i);
        // Constants need no import; they are loaded directly where the input is used.
        if (l->tipoLigacao != LigacaoCompilacao::kLabel)
            continue;
        // Names are compared without case, so Nivel and NIVEL are imported once, in the spelling
        // found first.
        const QString chave = l->valor.toLower();
        if (varsImportadas.contains(chave))
            continue;
        const QString tipo = l->GetNomeTipo();
        // Without a type the import line can't be written; the error points at the block whose
        // input uses the variable.
        if (tipo.isEmpty())
            throw ErroCodigo(TextoF(textos::kDefinicaoInvalidaBloco,
                                    {l->variavel, NomeExibido(BlocoDaInstancia(l->bloco))}),
                             BlocoDaInstancia(l->bloco));
        varsImportadas.insert(chave);
        codigo << QStringLiteral(".import var ") + Simbolo(l->valor) + u' ' + tipo;
    }
    // Exports the same names that GerarVariaveis declared, with the same tvbInterna filter; a
    // change to one loop must be made in the other, or a name without a declaration would be
    // exported.
    for (std::size_t i = 0; i < libs_.size(); ++i) {
        const BlocoLib* lib = libs_[i];
        const QString prefixo = QStringLiteral(".export var ") + instancias_[i] + u'_';
        for (const VarBloco* v : lib->vars.Itens())
            if (v->tipo_var_bloco == tvbInterna)
                codigo << prefixo + v->nome;
        for (const ConfigBloco* v : lib->configs.Itens())
            codigo << prefixo + v->nome;
        for (const AcumuladorBloco* v : lib->acumuladores.Itens())
            codigo << prefixo + v->nome;
    }
}

// Writes one load for each slot, in slot order, then "cframe" with the slot count and the call.
// The order comes from QuadroBloco, so init and loop calls have the same frame layout.
void CompiladorGrafico::GerarChamada(QStringList& destino, int indice, bool init, const QString& rotina) {
    const auto i = static_cast<std::size_t>(indice);
    const BlocoLib* lib = libs_[i];
    const BlocoProjetoExe* b = obj->GetBloco(indice);
    const QString& inst = instancias_[i];
    const QuadroBloco quadro(lib->vars, lib->params, lib->configs, lib->acumuladores);
    for (const QuadroBloco::Slot& s : quadro.GetSlots()) {
        switch (s.tipo) {
        case QuadroBloco::kBase:
            destino << QStringLiteral("load &") + inst + u'_' + quadro.GetBase()->nome;
            break;
        case QuadroBloco::kVazio:
            // An unused slot is still loaded, or the values after it would shift and the count
            // given to cframe would be wrong.
            destino << QStringLiteral("load 0");
            break;
        case QuadroBloco::kEntrada: {
            const LigacaoCompilacao* l = ligacoes_.value(ChaveLigacao(inst, s.var->nome), nullptr);
            // Checked in the init routine too, so a missing connection is reported there first
            // when the block has an init.
            if (!l)
                throw ErroCodigo(TextoF(textos::kEntradaSemLigacao, {s.var->nome, NomeExibido(b)}), b);
            // Tested before init, because a constant is known before the first cycle and the init
            // routine gets its real value.
            if (l->tipoLigacao == LigacaoCompilacao::kDefault)
                destino << Load(l->valor, s.var->tipo_var, s.var->nome, b);
            else if (init) // a wired input carries no value before the first cycle
                destino << QStringLiteral("load 0");
            else
                destino << QStringLiteral("load [") + Simbolo(l->valor) + u']';
            break;
        }
        case QuadroBloco::kParametro: {
            QString valor = s.var->vdefault;
            // Starts from the library's default, which the lookup can replace with the value
            // stored in the placed block.
            b->GetParamDefault(s.var->nome, valor);
            destino << Load(valor, s.var->tipo_var, s.var->nome, b);
            // Runs after Load, so text that is no valid number is reported as such before any
            // range is compared.
            if (const ParamBloco* p = lib->params.GetParam(s.var->nome))
                ConferirFaixa(*p, valor, b);
            break;
        }
        }
    }
    destino << QStringLiteral("cframe ") + QString::number(quadro.GetNumSlots())
            << QStringLiteral("call ") + lib->nome + rotina;
}
