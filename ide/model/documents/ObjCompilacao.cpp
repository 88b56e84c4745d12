/*
 * Flattens a diagram into a block list and one LigacaoCompilacao per input. The constructor walks
 * the blocks and, for an input, tries a direct link, then a label, then the block's default value;
 * LigarVar turns the first two into the symbol of the source variable. Label sources come from the
 * lists that Projeto fills, so the labels must be refreshed before. The first problem throws and
 * no object results.
 */
#include "ObjCompilacao.h"

#include "ArquivoXml.h"

#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "ListaLabels.h"
#include "OziLabel.h"
#include "OziLink.h"
#include "Projeto.h"
#include "Textos.h"
#include "VarBloco.h"
#include "diagram/Grupo.h"

namespace {

const BlocoLib* Resolver(const Biblioteca* bib, const BlocoProjetoExe* b) {
    const BlocoLib* lib = bib->GetBlocoPorArquivo(b->GetCaminho());
    if (!lib)
        throw ErroObjCompilacao(TextoF(textos::kBlocoNoEnderecoNaoEncontrado, {b->GetCaminho()}));
    return lib;
}

// The diagram of the project whose drawing holds the control.
const Diagrama* DiagramaDe(const Diagrama* base, const dgr::Controle* c) {
    // The starting diagram is tried first, which also serves a diagram without a project; null
    // means that no diagram of the project holds the control.
    if (base->GetDesenho() == c->DesenhoDono())
        return base;
    const Projeto* p = base->GetProjeto();
    for (int i = 0; p && i < p->GetNumDiagramas(); ++i)
        if (p->GetDiagrama(i)->GetDesenho() == c->DesenhoDono())
            return p->GetDiagrama(i);
    return nullptr;
}

} // namespace

ObjCompilacao::ObjCompilacao(const Diagrama* diagrama) : nome_(diagrama->GetNome()) {
    const Biblioteca* bib = diagrama->GetProjeto()->GetBiblioteca();
    for (int i = 0; i < diagrama->GetNumBlocos(); ++i) {
        const BlocoProjetoExe* b = diagrama->GetBloco(i);
        blocos_.push_back(b);
        // Resolved before the inputs are looked at, so a block missing from the library stops the
        // flattening even when it has no inputs.
        const BlocoLib* lib = Resolver(bib, b);
        // Library name and block id make the instance unique: a block AND with id 3 becomes AND_3.
        const QString instancia = lib->nome + u'_' + QString::number(b->GetId());
        if (!b->GetDefVars())
            continue;
        for (const VarBloco* v : b->GetDefVars()->Itens()) {
            if (v->tipo_var_bloco != tvbEntrada)
                continue;
            const OziLink* link = b->GetLinkPorVar(v->nome);
            // The error carries the block's group as its place, since there is no link to point
            // at.
            if (!link)
                throw ErroObjCompilacao(TextoF(textos::kEntradaSemLink, {instancia, v->nome}), b->GetGrupo());
            if (auto* origem = dynamic_cast<const OziLink*>(link->GetLinkConectado())) {
                LigarVar(instancia, v->nome, v->tipo_var, origem, false, link);
            } else if (const OziLabel* label = link->GetLabelConectado()) {
                // The label's namesakes name their source; it must lead to a block's output link.
                const ListaLabels* grupo = label->GetListaLabels();
                // This is the label's own list of namesakes, which leaves the label itself out;
                // its source is set by Projeto::AtualizarConexoesLabels.
                const OziLabel* fonte = grupo ? grupo->GetLabelOrigem() : nullptr;
                auto* origemLabel = fonte && !fonte->GetConectados().empty()
                                        ? dynamic_cast<const OziLink*>(fonte->GetConectados().front())
                                        : nullptr;
                if (!origemLabel)
                    throw ErroObjCompilacao(TextoF(textos::kLabelSemOrigem, {label->nomeLabel()}), label);
                LigarVar(instancia, v->nome, v->tipo_var, origemLabel, true, link);
            } else {
                QString valor = b->GetVarDefault(v->nome);
                // The link's own variable wins over the library definition for both name and type;
                // the definition serves when the link is bound to none.
                const VarBloco* var = link->GetVar() ? link->GetVar() : v;
                // A boolean constant becomes a full 32-bit mask: "1" gives 0xffffffff, "0" gives
                // 0x00000000, and other text gives an empty value.
                if (link->formato() == lktBool)
                    valor = valor == u"1"   ? QStringLiteral("0xffffffff")
                            : valor == u"0" ? QStringLiteral("0x00000000")
                                            : QString();
                ligacoes_.push_back(std::make_unique<LigacaoCompilacao>(
                    instancia, var->nome, valor, var->tipo_var, LigacaoCompilacao::kDefault));
            }
        }
    }
}

void ObjCompilacao::LigarVar(const QString& instancia, const QString& entrada, std::uint8_t tipoEntrada,
                             const OziLink* origem, bool porLabel, const OziLink* linkEntrada) {
    // The constructor adds the current block to blocos_ before it calls here, so back() is the
    // block being wired and its owner the diagram to search first.
    const Diagrama* d = DiagramaDe(blocos_.back()->GetDono(), origem);
    const dgr::Controle* raiz = origem->Raiz();
    // The root of a link inside a block is the block's group, whose tag is the block id. A link
    // that is its own root stands alone and has no block.
    const BlocoProjetoExe* fonte = d && raiz != origem ? d->GetBlocoPorId(raiz->Tag()) : nullptr;
    if (!fonte || !origem->GetVar())
        throw ErroObjCompilacao(TextoF(textos::kLinkForaDeBloco, {origem->nomeVar()}), origem);
    const BlocoLib* lib = Resolver(d->GetProjeto()->GetBiblioteca(), fonte);
    // Same pattern as the instance names plus the output: output S of block OR with id 1 gives
    // OR_1_S.
    const QString valor = lib->nome + u'_' + QString::number(fonte->GetId()) + u'_' + origem->GetVar()->nome;
    // A label joining two points of one drawing counts as a plain variable; only a source in
    // another drawing makes the link external, and then the source's type is kept instead of the
    // input's.
    const bool externo = porLabel && origem->DesenhoDono() != linkEntrada->DesenhoDono();
    ligacoes_.push_back(std::make_unique<LigacaoCompilacao>(
        instancia, entrada, valor, externo ? origem->GetVar()->tipo_var : tipoEntrada,
        externo ? LigacaoCompilacao::kLabel : LigacaoCompilacao::kVar));
}

QString ObjCompilacao::TextoTXT() const {
    QString t = Texto(textos::kDiagramaDoisPontos) + nome_ + QStringLiteral(".kyobj\n\n");
    t += QStringLiteral("Var entrada ---> Tipo elemento | Valor/var (Tipo)\n\n");
    // A line reads, for example, "AND_3_E1 ---> Var | OR_1_S (bit)".
    for (const auto& l : ligacoes_)
        t += l->bloco + u'_' + l->variavel + QStringLiteral(" ---> ") + l->GetNomeLigacao() +
             QStringLiteral(" | ") + l->valor + QStringLiteral(" (") + l->GetNomeTipo() +
             QStringLiteral(")\n");
    return t;
}

bool ObjCompilacao::SalvarTXT(const QString& arquivo) const {
    return GravarArquivoDocumento(arquivo, TextoTXT().toUtf8());
}
