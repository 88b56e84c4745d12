#include "diagram/TextoDesenho.h"

#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/LeitorJson.h"
#include "diagram/Linha.h"
#include "diagram/RegistroClasses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cstdio>

namespace dgr {

const char* const TextoDesenho::Formato = "Dravik.Desenho";

namespace {

const char* const Partes[] = {"geo", "kit", "props"};

QJsonArray PontosSemLinhas(const Controle& c) {
    QJsonArray a;
    for (int i = 0; i < c.NumPontos(); ++i) {
        const PontoLigacao* p = c.Ponto(i);
        a.append(QJsonObject{{"pos", PontoParaJson(p->Posicao())}, {"orientacao", p->Orientacao()}});
    }
    return a;
}

QJsonObject Diferenca(const QJsonObject& o, const QJsonObject& padrao) {
    QJsonObject r;
    for (auto it = o.begin(); it != o.end(); ++it)
        if (padrao.value(it.key()) != it.value()) r.insert(it.key(), it.value());
    return r;
}

} // namespace

QJsonObject TextoDesenho::Completo(const Controle& c) {
    QJsonObject geo, kit, props;
    c.EscreverGeometria(geo);
    c.EscreverEstilo(kit);
    c.EscreverPropriedades(props);
    return QJsonObject{{"geo", geo}, {"kit", kit}, {"props", props}, {"pontosLigacao", PontosSemLinhas(c)}};
}

QByteArray TextoDesenho::ParaAscii(const QByteArray& utf8) {
    qsizetype i = 0;
    while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80)
        ++i;
    if (i == utf8.size()) return utf8;
    QByteArray r = utf8.left(i);
    r.reserve(utf8.size() + 64);
    const QString resto = QString::fromUtf8(utf8.mid(i));
    for (QChar ch : resto) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            r.append(static_cast<char>(u));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(u));
            r.append(buf, 6);
        }
    }
    return r;
}

QByteArray TextoDesenho::Escrever(const Desenho& d, const std::vector<Controle*>* controles) {
    QSet<const Controle*> conjunto;
    if (controles) {
        for (Controle* c : *controles) {
            std::vector<Controle*> lista{c};
            if (auto* g = dynamic_cast<Grupo*>(c)) g->TodosMembros(lista);
            for (Controle* x : lista)
                conjunto.insert(x);
        }
    }
    auto incluido = [&](const Controle* c) { return !controles || conjunto.contains(c); };

    const RegistroClasses& registro = RegistroClasses::Instancia();
    QJsonArray lista;
    for (int i = 0; i < d.NumControles(); ++i) {
        const Controle* c = d.ControleIndice(i);
        if (!incluido(c)) continue;
        const QJsonObject completo = Completo(*c);
        const QJsonObject& padrao = registro.Padrao(c->NomeClasse());
        QJsonObject o{{"classe", c->NomeClasse()}, {"nome", c->Nome()}};
        if (c->Tag() != 0) o.insert("tag", c->Tag());
        if (!c->Dados().isEmpty()) o.insert("dados", c->Dados());
        for (const char* parte : Partes) {
            const QJsonObject dif =
                Diferenca(completo.value(parte).toObject(), padrao.value(parte).toObject());
            if (!dif.isEmpty()) o.insert(parte, dif);
        }
        if (auto* g = dynamic_cast<const Grupo*>(c)) {
            QJsonArray m;
            for (const Controle* x : g->Membros())
                m.append(x->Nome());
            o.insert("membros", m);
        }
        QJsonArray pontos = completo.value("pontosLigacao").toArray();
        bool escrever = pontos != padrao.value("pontosLigacao").toArray();
        for (int p = 0; p < c->NumPontos(); ++p) {
            QJsonArray linhas;
            for (const LinhaAncorada& a : c->Ponto(p)->Ancoradas())
                if (incluido(a.linha))
                    linhas.append(QJsonArray{a.linha->Nome(), static_cast<int>(a.extremo)});
            if (!linhas.isEmpty()) {
                QJsonObject po = pontos[p].toObject();
                po.insert("linhas", linhas);
                pontos[p] = po;
                escrever = true;
            }
        }
        if (escrever) o.insert("pontosLigacao", pontos);
        lista.append(o);
    }

    const Grade& g = d.GradeDesenho();
    const Pagina& p = d.PaginaDesenho();
    const QJsonObject raiz{
        {"formato", QLatin1String(Formato)},
        {"versao", Versao},
        {"corFundo", d.CorFundo()},
        {"grade", QJsonObject{{"x", g.x},
                              {"y", g.y},
                              {"visivel", g.visivel},
                              {"alinhar", g.alinhar},
                              {"estilo", g.estilo},
                              {"cor", g.cor}}},
        {"pagina", QJsonObject{{"mostrar", p.mostrar}, {"largura", p.largura}, {"altura", p.altura}}},
        {"controles", lista}};
    return ParaAscii(QJsonDocument(raiz).toJson(QJsonDocument::Compact));
}

// Reads a text form into a fresh drawing; every check happens before the caller adopts it.
class LeitorTextoDesenho {
public:
    static void Ler(const QByteArray& texto, Desenho& d) {
        QJsonParseError erro{};
        const QJsonDocument doc = QJsonDocument::fromJson(texto, &erro);
        if (erro.error != QJsonParseError::NoError)
            throw ErroTextoDesenho(QStringLiteral("Texto do desenho inválido (posição %1): %2")
                                       .arg(erro.offset)
                                       .arg(erro.errorString()));
        if (!doc.isObject())
            throw ErroTextoDesenho(QStringLiteral("Texto do desenho inválido: não é um objeto JSON"));
        const LeitorJson raiz(doc.object(), QStringLiteral("desenho"));
        if (raiz.Texto("formato", {}) != QLatin1String(TextoDesenho::Formato))
            raiz.Falhar(QStringLiteral("não é um texto de desenho"));
        const int versao = raiz.Inteiro("versao", 0);
        if (versao < 1 || versao > TextoDesenho::Versao)
            raiz.Falhar(QStringLiteral("versão %1 do texto do desenho não suportada").arg(versao));

        d.carregando_ = true;
        d.corFundo_ = raiz.Inteiro("corFundo", d.corFundo_);
        const LeitorJson g = raiz.Objeto("grade");
        d.grade_.x = g.Real("x", d.grade_.x);
        d.grade_.y = g.Real("y", d.grade_.y);
        d.grade_.visivel = g.Logico("visivel", d.grade_.visivel);
        d.grade_.alinhar = g.Logico("alinhar", d.grade_.alinhar);
        d.grade_.estilo = g.Inteiro("estilo", d.grade_.estilo);
        d.grade_.cor = g.Inteiro("cor", d.grade_.cor);
        const LeitorJson p = raiz.Objeto("pagina");
        d.pagina_.mostrar = p.Logico("mostrar", d.pagina_.mostrar);
        d.pagina_.largura = p.Real("largura", d.pagina_.largura);
        d.pagina_.altura = p.Real("altura", d.pagina_.altura);

        const QJsonArray controles = raiz.Lista("controles");
        std::vector<LeitorJson> leitores;
        leitores.reserve(static_cast<std::size_t>(controles.size()));
        const RegistroClasses& registro = RegistroClasses::Instancia();
        for (qsizetype i = 0; i < controles.size(); ++i) {
            if (!controles[i].isObject())
                throw ErroTextoDesenho(QStringLiteral("desenho: o controle %1 não é um objeto").arg(i));
            LeitorJson o(controles[i].toObject(), QStringLiteral("controle %1").arg(i));
            const QString classe = o.Texto("classe", {});
            const QString nome = o.Texto("nome", {});
            o = LeitorJson(o.Json(), QStringLiteral("controle %1 ('%2')").arg(i).arg(nome));
            if (!Controle::NomeValido(nome))
                o.Falhar(QStringLiteral("nome de componente ausente ou inválido"));
            if (d.porNome_.contains(nome)) o.Falhar(QStringLiteral("nome repetido"));
            auto c = registro.Criar(classe);
            if (!c) o.Falhar(QStringLiteral("classe desconhecida '%1'").arg(classe));
            c->nome_ = nome;
            c->tag_ = o.Inteiro("tag", 0);
            c->dados_ = o.Texto("dados", {});
            c->LerGeometria(o.Objeto("geo"));
            c->LerEstilo(o.Objeto("kit"));
            c->LerPropriedades(o.Objeto("props"));
            if (o.Tem("membros") && !dynamic_cast<Grupo*>(c.get()))
                o.Falhar(QStringLiteral("só grupos têm membros"));
            d.Adicionar(std::move(c));
            leitores.push_back(o);
        }

        // Groups, once every control exists.
        for (std::size_t i = 0; i < leitores.size(); ++i) {
            auto* grupo = dynamic_cast<Grupo*>(d.controles_[i].get());
            if (!grupo) continue;
            const LeitorJson& o = leitores[i];
            const QJsonArray membros = o.Lista("membros");
            if (membros.isEmpty()) o.Falhar(QStringLiteral("grupo sem membros"));
            for (const QJsonValue& v : membros) {
                Controle* m = d.PorNome(v.toString());
                if (!v.isString() || !m)
                    o.Falhar(QStringLiteral("membro desconhecido '%1'").arg(v.toString()));
                if (m->grupo_) o.Falhar(QStringLiteral("'%1' já pertence a um grupo").arg(m->nome_));
                for (Controle* a = grupo; a; a = a->grupo_)
                    if (a == m) o.Falhar(QStringLiteral("grupo contido em si mesmo"));
                m->grupo_ = grupo;
                grupo->membros_.push_back(m);
            }
        }

        // Link points and the line ends anchored at them, in anchoring order.
        for (std::size_t i = 0; i < leitores.size(); ++i) {
            Controle* c = d.controles_[i].get();
            const LeitorJson& o = leitores[i];
            const QJsonArray pontos = o.Lista("pontosLigacao");
            for (qsizetype k = 0; k < pontos.size(); ++k) {
                if (!pontos[k].isObject()) o.Falhar(QStringLiteral("ponto de ligação %1 inválido").arg(k));
                const LeitorJson po(pontos[k].toObject(),
                                    o.Contexto() + QStringLiteral(" ponto de ligação %1").arg(k));
                const QPointF pos = po.Ponto(po.Json().value("pos"), "pos");
                const int orient = po.Inteiro("orientacao", OrientacaoNenhuma);
                PontoLigacao* pl = c->Ponto(static_cast<int>(k));
                if (pl) {
                    pl->pos_ = pos;
                    pl->orient_ = orient;
                } else {
                    pl = c->AddPonto(pos, orient);
                }
                for (const QJsonValue& v : po.Lista("linhas")) {
                    const QJsonArray a = v.toArray();
                    Linha* l = a.size() == 2 ? dynamic_cast<Linha*>(d.PorNome(a[0].toString())) : nullptr;
                    const int e = a.size() == 2 ? a[1].toInt(-1) : -1;
                    if (!l || (e != 0 && e != 1) || !a[1].isDouble())
                        po.Falhar(QStringLiteral("linha ancorada inválida"));
                    if (l->ancora_[e])
                        po.Falhar(
                            QStringLiteral("a ponta da linha '%1' está ancorada duas vezes").arg(l->Nome()));
                    l->AncorarSemSeguir(static_cast<Extremo>(e), pl);
                }
            }
        }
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
    const std::vector<Controle*> sel = Selecionados();
    return TextoDesenho::Escrever(*this, &sel);
}

bool Desenho::CarregarTexto(const QByteArray& texto, QString* erro) {
    Desenho novo;
    try {
        TextoDesenho::Ler(texto, novo);
    } catch (const ErroTextoDesenho& e) {
        if (erro) *erro = e.texto;
        return false;
    }
    for (auto& c : controles_)
        c->desenho_ = nullptr;
    std::swap(controles_, novo.controles_);
    std::swap(porNome_, novo.porNome_);
    proximoNumero_.clear();
    numSel_ = 0;
    grade_ = novo.grade_;
    pagina_ = novo.pagina_;
    corFundo_ = novo.corFundo_;
    for (auto& c : controles_)
        c->desenho_ = this;
    for (ObservadorDesenho* o : observadores_)
        o->DesenhoRecarregado();
    return true;
}

std::vector<Controle*> Desenho::ColarTexto(const QByteArray& texto, QPointF deslocamento, QString* erro) {
    Desenho temp;
    if (!temp.CarregarTexto(texto, erro)) return {};
    std::vector<Controle*> raizes;
    for (int i = 0; i < temp.NumControles(); ++i)
        if (!temp.ControleIndice(i)->GrupoMestre()) raizes.push_back(temp.ControleIndice(i));
    const std::vector<Controle*> novos = temp.MoverPara(raizes, *this);
    DesselecionarTudo();
    for (Controle* c : novos) {
        c->MoverPor(deslocamento.x(), deslocamento.y());
        Selecionar(c);
    }
    NotificarModificacao();
    return novos;
}

} // namespace dgr
