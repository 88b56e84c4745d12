/*
 * Writes a drawing, or some of its controls, as JSON and reads it back, and builds loading,
 * copying and pasting on that. The writer compares each control with the default of its class and
 * leaves out what the reader would supply anyway. The reader works in passes: controls first, then
 * group membership, then link points with the line ends anchored at them, because the later parts
 * refer to controls by name. Loading reads into a temporary drawing and takes over its contents
 * only when everything succeeded; pasting loads the same way and then moves the controls across.
 */
#include "diagram/TextoDesenho.h"

#include "diagram/Desenho.h"
#include "diagram/EscritorJson.h"
#include "diagram/Grupo.h"
#include "diagram/LeitorJson.h"
#include "diagram/Linha.h"
#include "diagram/RegistroClasses.h"

#include <QSet>

namespace dgr {

const char* const TextoDesenho::Formato = "Dravik.Desenho";

namespace {

// True when both have the same number of link points with equal position and orientation at each
// index. A missing default counts as different, so the points get written.
bool MesmosPontos(const Controle& c, const Controle* p) {
    if (!p || c.NumPontos() != p->NumPontos())
        return false;
    for (int i = 0; i < c.NumPontos(); ++i)
        if (c.Ponto(i)->Posicao() != p->Ponto(i)->Posicao() ||
            c.Ponto(i)->Orientacao() != p->Ponto(i)->Orientacao())
            return false;
    return true;
}

} // namespace

QByteArray TextoDesenho::Escrever(const Desenho& d, const std::vector<const Controle*>* controles) {
    QSet<const Controle*> conjunto;
    if (controles) {
        for (const Controle* c : *controles) {
            std::vector<const Controle*> lista{c};
            if (auto* g = dynamic_cast<const Grupo*>(c))
                g->TodosMembros(lista);
            for (const Controle* x : lista)
                conjunto.insert(x);
        }
    }
    // With no list given the set stays empty and this accepts everything, so the whole drawing is
    // written.
    auto incluido = [&](const Controle* c) { return !controles || conjunto.contains(c); };

    QByteArray saida;
    saida.reserve(256 + d.NumControles() * 160);
    EscritorJson w(saida);
    const Grade& g = d.GradeDesenho();
    const Pagina& p = d.PaginaDesenho();
    w.AbrirObjeto().Chave("formato").Texto(QLatin1String(Formato)).Chave("versao").Inteiro(Versao);
    w.Chave("corFundo").Inteiro(d.CorFundo());
    w.Chave("grade").AbrirObjeto().Chave("x").Numero(g.x).Chave("y").Numero(g.y).Chave("visivel").Logico(
        g.visivel);
    w.Chave("alinhar")
        .Logico(g.alinhar)
        .Chave("estilo")
        .Inteiro(g.estilo)
        .Chave("cor")
        .Inteiro(g.cor)
        .FecharObjeto();
    w.Chave("pagina").AbrirObjeto().Chave("mostrar").Logico(p.mostrar).Chave("largura").Numero(p.largura);
    w.Chave("altura").Numero(p.altura).FecharObjeto();
    w.Chave("controles").AbrirLista();

    const RegistroClasses& registro = RegistroClasses::Instancia();
    // Controls go out in the drawing's own order, whatever the order of the pointers passed in.
    for (int i = 0; i < d.NumControles(); ++i) {
        const Controle* c = d.ControleIndice(i);
        if (!incluido(c))
            continue;
        const Controle* padrao = registro.Prototipo(c->NomeClasse());
        // A class the reader cannot recreate would come back without its geometry: refuse.
        if (!padrao)
            throw ErroTextoDesenho(QStringLiteral("Classe '%1' do controle '%2' não registrada")
                                       .arg(c->NomeClasse(), c->Nome()));
        w.AbrirObjeto().Chave("classe").Texto(c->NomeClasse()).Chave("nome").Texto(c->Nome());
        // Tag 0 and empty data are left out because the reader falls back to exactly these values.
        if (c->Tag() != 0)
            w.Chave("tag").Inteiro(c->Tag());
        if (!c->Dados().isEmpty())
            w.Chave("dados").Texto(c->Dados());
        {
            {
                // The inner braces end each ObjetoOpcional before the next one starts on the same
                // writer; without them the three would overlap.
                ObjetoOpcional geo(w, "geo");
                c->EscreverGeometria(geo, *padrao);
            }
            {
                ObjetoOpcional kit(w, "kit");
                c->EscreverEstilo(kit, *padrao);
            }
            {
                ObjetoOpcional props(w, "props");
                c->EscreverPropriedades(props, *padrao);
            }
        }
        if (auto* grupo = dynamic_cast<const Grupo*>(c)) {
            w.Chave("membros").AbrirLista();
            // Members are named, not nested: each one is also written as a control of its own, and
            // the reader joins them by name.
            for (const Controle* x : grupo->Membros())
                w.Texto(x->Nome());
            w.FecharLista();
        }
        // Link points are written if they differ from the class default or if a line being written
        // is anchored at one. A single reason is enough to write all of them, since the reader
        // matches them by position in the list.
        bool escrever = !MesmosPontos(*c, padrao);
        for (int k = 0; k < c->NumPontos() && !escrever; ++k)
            for (const LinhaAncorada& a : c->Ponto(k)->Ancoradas())
                escrever = escrever || incluido(a.linha.get());
        if (escrever) {
            w.Chave("pontosLigacao").AbrirLista();
            for (int k = 0; k < c->NumPontos(); ++k) {
                const PontoLigacao* pl = c->Ponto(k);
                w.AbrirObjeto()
                    .Chave("pos")
                    .Ponto(pl->Posicao())
                    .Chave("orientacao")
                    .Inteiro(pl->Orientacao());
                bool aberta = false;
                for (const LinhaAncorada& a : pl->Ancoradas()) {
                    // A line left out of a partial copy must not be named here: the reader rejects
                    // an anchor whose line it cannot find.
                    if (!incluido(a.linha.get()))
                        continue;
                    // The list is opened at the first line that is written, so a point without
                    // such lines gets no "linhas" key.
                    if (!aberta)
                        w.Chave("linhas").AbrirLista();
                    aberta = true;
                    w.AbrirLista().Texto(a.linha->Nome()).Inteiro(a.extremo).FecharLista();
                }
                if (aberta)
                    w.FecharLista();
                w.FecharObjeto();
            }
            w.FecharLista();
        }
        w.FecharObjeto();
    }
    w.FecharLista().FecharObjeto();
    return saida;
}

// Reads a text form into a fresh drawing; every check happens before the caller adopts it.
class LeitorTextoDesenho {
public:
    static void Ler(const QByteArray& texto, Desenho& d) {
        ArvoreJson arvore;
        QString erro;
        int posicao = 0;
        if (!arvore.Ler(texto, &erro, &posicao))
            throw ErroTextoDesenho(
                QStringLiteral("Texto do desenho inválido (posição %1): %2").arg(posicao).arg(erro));
        if (!arvore.Raiz().EhObjeto())
            throw ErroTextoDesenho(QStringLiteral("Texto do desenho inválido: não é um objeto JSON"));
        const LeitorJson raiz(arvore.Raiz(), QStringLiteral("desenho"));
        if (raiz.Texto("formato", {}) != QLatin1String(TextoDesenho::Formato))
            raiz.Falhar(QStringLiteral("não é um texto de desenho"));
        // A missing version reads as 0 and is refused along with versions newer than this
        // reader's.
        const int versao = raiz.Inteiro("versao", 0);
        if (versao < 1 || versao > TextoDesenho::Versao)
            raiz.Falhar(QStringLiteral("versão %1 do texto do desenho não suportada").arg(versao));

        // Stays set through all the passes, including the Carregado calls at the end. An error
        // thrown on the way leaves the drawing half filled with the flag still on, so the caller
        // must discard it, as CarregarTexto does.
        d.carregando_ = true;
        // The drawing's present value serves as the fallback here and for the grid and page, so a
        // missing key keeps the default.
        d.corFundo_ = raiz.Inteiro("corFundo", d.corFundo_);
        const LeitorJson g = raiz.Objeto("grade");
        d.grade_.x = g.Coordenada("x", d.grade_.x);
        d.grade_.y = g.Coordenada("y", d.grade_.y);
        d.grade_.visivel = g.Logico("visivel", d.grade_.visivel);
        d.grade_.alinhar = g.Logico("alinhar", d.grade_.alinhar);
        d.grade_.estilo = g.Inteiro("estilo", d.grade_.estilo);
        d.grade_.cor = g.Inteiro("cor", d.grade_.cor);
        const LeitorJson p = raiz.Objeto("pagina");
        d.pagina_.mostrar = p.Logico("mostrar", d.pagina_.mostrar);
        d.pagina_.largura = p.Coordenada("largura", d.pagina_.largura);
        d.pagina_.altura = p.Coordenada("altura", d.pagina_.altura);

        const ValorJson controles = raiz.Lista("controles");
        std::vector<LeitorJson> leitores;
        leitores.reserve(static_cast<std::size_t>(controles.Tamanho()));
        const RegistroClasses& registro = RegistroClasses::Instancia();
        int i = 0;
        for (const ValorJson json : controles) {
            if (!json.EhObjeto())
                throw ErroTextoDesenho(QStringLiteral("desenho: o controle %1 não é um objeto").arg(i));
            const QString nome = json.Membro("nome").Texto();
            // Carries the index and name of the control for error messages, and is kept in
            // leitores because the later passes read from it again.
            const LeitorJson o(json, QStringLiteral("controle"), i++, nome);
            const QString classe = o.Texto("classe", {});
            o.Texto("nome", {}); // a name of the wrong kind is an error, not an empty name
            if (!Controle::NomeValido(nome))
                o.Falhar(QStringLiteral("nome de componente ausente ou inválido"));
            // Names must be unique, since group members and anchored lines are found by name
            // alone.
            if (d.porNome_.contains(nome))
                o.Falhar(QStringLiteral("nome repetido"));
            auto c = registro.Criar(classe);
            if (!c)
                o.Falhar(QStringLiteral("classe desconhecida '%1'").arg(classe));
            c->nome_ = nome;
            c->tag_ = o.Inteiro("tag", 0);
            c->dados_ = o.Texto("dados", {});
            c->LerGeometria(o.Objeto("geo"));
            c->LerEstilo(o.Objeto("kit"));
            c->LerPropriedades(o.Objeto("props"));
            if (o.Tem("membros") && !dynamic_cast<Grupo*>(c.get()))
                o.Falhar(QStringLiteral("só grupos têm membros"));
            d.Adicionar(std::move(c));
            // Entry i of leitores belongs to d.controles_[i]. The later passes depend on this
            // pairing, which is why the drawing has to be empty at the start.
            leitores.push_back(o);
        }

        // Groups, once every control exists.
        for (std::size_t i = 0; i < leitores.size(); ++i) {
            auto* grupo = dynamic_cast<Grupo*>(d.controles_[i].get());
            if (!grupo)
                continue;
            const LeitorJson& o = leitores[i];
            const ValorJson membros = o.Lista("membros");
            if (membros.Tamanho() == 0)
                o.Falhar(QStringLiteral("grupo sem membros"));
            for (const ValorJson v : membros) {
                Controle* m = d.PorNome(v.Texto());
                if (!v.EhTexto() || !m)
                    o.Falhar(QStringLiteral("membro desconhecido '%1'").arg(v.Texto()));
                // A control belongs to at most one group, so naming it twice, even within the same
                // list, is an error.
                if (m->grupo_)
                    o.Falhar(QStringLiteral("'%1' já pertence a um grupo").arg(m->nome_));
                // Climbs from this group through its own groups. If A already contains B and B now
                // lists A, the walk goes B, then A, finds the member and fails. A group that lists
                // itself fails at the first step. Without this, any climb through grupo_ could go
                // on forever.
                for (Controle* a = grupo; a; a = a->grupo_)
                    if (a == m)
                        o.Falhar(QStringLiteral("grupo contido em si mesmo"));
                m->grupo_ = grupo;
                grupo->membros_.push_back(m);
            }
        }

        // Link points and the line ends anchored at them, in anchoring order.
        for (std::size_t i = 0; i < leitores.size(); ++i) {
            Controle* c = d.controles_[i].get();
            const LeitorJson& o = leitores[i];
            int k = 0;
            for (const ValorJson ponto : o.Lista("pontosLigacao")) {
                if (!ponto.EhObjeto())
                    o.Falhar(QStringLiteral("ponto de ligação %1 inválido").arg(k));
                const LeitorJson po(ponto, o.Contexto() + QStringLiteral(" ponto de ligação %1").arg(k));
                const QPointF pos = po.Ponto(ponto.Membro("pos"), "pos");
                const int orient = po.Inteiro("orientacao", OrientacaoNenhuma);
                PontoLigacao* pl = c->Ponto(k++);
                // Points the class already created are overwritten in order and further ones are
                // added. With four default points and six in the text, the first four are updated
                // and two are appended.
                if (pl) {
                    pl->pos_ = pos;
                    pl->orient_ = orient;
                } else {
                    pl = c->AddPonto(pos, orient);
                }
                for (const ValorJson a : po.Lista("linhas")) {
                    // An anchor is a pair of line name and end, such as ["L1", 0], where the end
                    // is 0 or 1. A line cannot be anchored at one of its own points.
                    const bool par = a.EhLista() && a.Tamanho() == 2;
                    Linha* l = par ? dynamic_cast<Linha*>(d.PorNome(a.Elemento(0).Texto())) : nullptr;
                    const ValorJson extremo = a.Elemento(1);
                    const int e = par ? extremo.Inteiro(-1) : -1;
                    if (!l || l == c || (e != 0 && e != 1) || !extremo.EhNumero())
                        po.Falhar(QStringLiteral("linha ancorada inválida"));
                    // Each end of a line holds one anchor at most, so a second mention in the text
                    // is refused instead of replacing the first.
                    if (l->ancora_[e])
                        po.Falhar(
                            QStringLiteral("a ponta da linha '%1' está ancorada duas vezes").arg(l->Nome()));
                    l->AncorarSemSeguir(static_cast<Extremo>(e), pl);
                }
            }
        }
        // Runs last, when groups and anchors are complete, so a control's Carregado can rely on
        // them.
        for (auto& c : d.controles_)
            c->Carregado();
        d.carregando_ = false;
    }
};

void TextoDesenho::Ler(const QByteArray& texto, Desenho& vazio) {
    LeitorTextoDesenho::Ler(texto, vazio);
}

QByteArray Desenho::ParaTexto() const {
    return TextoDesenho::Escrever(*this);
}

QByteArray Desenho::SelecaoParaTexto() const {
    const std::vector<const Controle*> sel = Selecionados();
    return TextoDesenho::Escrever(*this, &sel);
}

// Replaces the whole contents with those of the text. On failure it returns false with this
// drawing untouched, because the reading happens in novo.
bool Desenho::CarregarTexto(const QByteArray& texto, QString* erro) {
    Desenho novo;
    try {
        TextoDesenho::Ler(texto, novo);
    } catch (const ErroTextoDesenho& e) {
        if (erro)
            *erro = e.texto;
        return false;
    }
    // The swap below moves the old controls into novo, where they stay alive until this method
    // returns. Observers are told before that, so the pointers they still hold are valid while
    // they let go of them.
    for (auto& c : controles_)
        c->desenho_ = nullptr;
    std::swap(controles_, novo.controles_);
    std::swap(porNome_, novo.porNome_);
    proximoNumero_.clear();
    // The count belonged to the controls swapped out, and the loader selects nothing.
    numSel_ = 0;
    grade_ = novo.grade_;
    pagina_ = novo.pagina_;
    corFundo_ = novo.corFundo_;
    // Without this the new controls would go on pointing to novo, which dies on return.
    for (auto& c : controles_)
        c->desenho_ = this;
    for (ObservadorDesenho* o : observadores_)
        o->DesenhoRecarregado();
    return true;
}

// Adds the controls of the text to this drawing, shifted and selected, and returns what MoverPara
// gave back. Text that cannot be read gives an empty list before anything here has changed, the
// selection included.
std::vector<Controle*> Desenho::ColarTexto(const QByteArray& texto, QPointF deslocamento, QString* erro) {
    Desenho temp;
    if (!temp.CarregarTexto(texto, erro))
        return {};
    std::vector<Controle*> raizes;
    // Only controls outside any group are handed to MoverPara and shifted afterwards; a group
    // stands for its members.
    for (int i = 0; i < temp.NumControles(); ++i)
        if (!temp.ControleIndice(i)->GrupoMestre())
            raizes.push_back(temp.ControleIndice(i));
    const std::vector<Controle*> novos = temp.MoverPara(raizes, *this);
    // The old selection is cleared before the loop, so that the pasted controls alone end up
    // selected.
    DesselecionarTudo();
    for (Controle* c : novos) {
        c->MoverPor(deslocamento.x(), deslocamento.y());
        Selecionar(c);
    }
    NotificarModificacao();
    return novos;
}

} // namespace dgr
