/*
 * Reads the shipped block and controller XML into plain structures and fills a fake block from
 * them. BlocosEnviados and EquipamentosEnviados each parse their folder on the first call and keep
 * the result for the rest of the run; the lookups search those vectors and hand out references or
 * pointers into them, which callers do not own. Colocar then joins one block definition and one
 * controller on a BlocoFalso. Absent elements and attributes read as empty, whereas a file that
 * cannot be parsed throws.
 */
#include "DadosEnviados.h"

#include <algorithm>
#include <stdexcept>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <pugixml.hpp>

namespace kit {

namespace {

QString Atributo(const pugi::xml_node& n, const char* nome) {
    return QString::fromUtf8(n.attribute(nome).as_string());
}

// The node returned is only a handle into `doc`, so the caller keeps the document alive while
// reading. A missing root gives a null node, on which the loops that follow simply find nothing.
pugi::xml_node Abrir(pugi::xml_document& doc, const QString& caminho, const char* raiz) {
    const pugi::xml_parse_result r = doc.load_file(caminho.toStdString().c_str());
    if (!r)
        throw std::runtime_error("não foi possível ler " + caminho.toStdString() + ": " + r.description());
    return doc.child(raiz);
}

BlocoEnviado LerBloco(const QString& caminho, const QString& categoria) {
    pugi::xml_document doc;
    const pugi::xml_node bloco = Abrir(doc, caminho, "projeto").child("bloco");
    BlocoEnviado b;
    b.categoria = categoria;
    // The name comes from the file, not from the XML.
    b.nome = QFileInfo(caminho).completeBaseName();
    // Each section names its type attribute differently, so the caller passes it. An array without
    // "tam_array" gets size 0.
    const auto dinamico = [&b](const pugi::xml_node& n, const char* tipo) {
        if (Atributo(n, tipo) == QLatin1String("DynArray"))
            b.arrays.emplace_back(Atributo(n, "nome"), n.attribute("tam_array").as_int());
    };
    for (const pugi::xml_node v : bloco.child("vars").children("var")) {
        b.variaveis << Atributo(v, "nome");
        dinamico(v, "tipo_var");
    }
    for (const pugi::xml_node p : bloco.child("params").children("param"))
        b.params.emplace_back(Atributo(p, "nome"), Atributo(p, "v_def"));
    for (const pugi::xml_node c : bloco.child("configs").children("config")) {
        b.configs.emplace_back(Atributo(c, "nome"), Atributo(c, "v_def"));
        // A configuration is both a value with a default and a name the block can bind, so it
        // enters two lists; a parameter enters only its own.
        b.variaveis << Atributo(c, "nome");
        dinamico(c, "tipo_config");
    }
    for (const pugi::xml_node a : bloco.child("acumuladores").children()) {
        b.variaveis << Atributo(a, "nome");
        dinamico(a, "tipo_acumulador");
    }
    for (const pugi::xml_node m : bloco.child("modulos").children("modulo")) {
        // Kept apart from the values, since a module without parameters adds nothing to `modulos`.
        b.nomesModulos << Atributo(m, "nome");
        for (const pugi::xml_node p : m.child("parametros").children("parametro"))
            b.modulos.push_back({Atributo(m, "nome"), Atributo(p, "nome"), Atributo(p, "valor")});
    }
    return b;
}

EquipamentoEnviado LerEquipamento(const QString& caminho) {
    pugi::xml_document doc;
    const pugi::xml_node e = Abrir(doc, caminho, "equipamento");
    EquipamentoEnviado eq;
    eq.nome = Atributo(e, "nome");
    for (const pugi::xml_node m : e.child("modulos").children("modulo"))
        eq.modulos << Atributo(m, "nome");
    for (const pugi::xml_node l : e.child("listas").children("lista")) {
        QStringList itens;
        for (const pugi::xml_node i : l.children("item"))
            itens << Atributo(i, "nome");
        eq.listas.emplace_back(Atributo(l, "nome"), itens);
    }
    return eq;
}

// The macro must expand to a string literal. This is set during static initialisation, so the
// readers below should not be called from another file's static initialiser.
const QString kDados = QStringLiteral(DRAVIK_DADOS_FONTE);

} // namespace

bool BlocoEnviado::TemParam(const QString& n) const {
    return std::any_of(params.begin(), params.end(), [&](const auto& p) { return p.first == n; });
}

// The first list of that name, or an empty one when the controller has none.
QStringList EquipamentoEnviado::Lista(const QString& n) const {
    for (const auto& [nome, itens] : listas)
        if (nome == n)
            return itens;
    return {};
}

const std::vector<BlocoEnviado>& BlocosEnviados() {
    // Built once, on the first call. If a file throws, the static stays unset and the next call
    // reads the folder again.
    static const std::vector<BlocoEnviado> blocos = [] {
        std::vector<BlocoEnviado> v;
        QDirIterator it(kDados + QStringLiteral("/blocos"), {QStringLiteral("*.dvbloco")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            // blocos/<category>/<block>/<block>.dvbloco
            v.push_back(LerBloco(f.filePath(), QFileInfo(f.dir().path()).dir().dirName()));
        }
        // Directory iteration promises no order, so sorting makes it the same on every machine.
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.Chave() < b.Chave(); });
        return v;
    }();
    return blocos;
}

// Matches the whole key, such as "Comunicacao/SmsMensagem", and throws when no block has it, so
// the result needs no check.
const BlocoEnviado& BlocoEnviadoDe(const QString& chave) {
    for (const BlocoEnviado& b : BlocosEnviados())
        if (b.Chave() == chave)
            return b;
    throw std::runtime_error("bloco não enviado: " + chave.toStdString());
}

const std::vector<EquipamentoEnviado>& EquipamentosEnviados() {
    static const std::vector<EquipamentoEnviado> equipamentos = [] {
        std::vector<EquipamentoEnviado> v;
        const QDir pasta(kDados + QStringLiteral("/Equipamentos"));
        // Ordered by file name and without subfolders; the name used for lookups is the one inside
        // the XML.
        for (const QString& n : pasta.entryList({QStringLiteral("*.equip")}, QDir::Files, QDir::Name))
            v.push_back(LerEquipamento(pasta.filePath(n)));
        return v;
    }();
    return equipamentos;
}

const EquipamentoEnviado& EquipamentoEnviadoDe(const QString& nome) {
    for (const EquipamentoEnviado& e : EquipamentosEnviados())
        if (e.nome == nome)
            return e;
    throw std::runtime_error("controlador não enviado: " + nome.toStdString());
}

const EquipamentoEnviado* EquipamentoQueRoda(const QString& modulo) {
    const EquipamentoEnviado* escolhido = nullptr;
    // Starting at -1 lets a controller without any list item still be chosen.
    qsizetype maior = -1;
    for (const EquipamentoEnviado& e : EquipamentosEnviados()) {
        if (!e.modulos.contains(modulo))
            continue;
        qsizetype itens = 0;
        for (const auto& [nome, lista] : e.listas)
            itens += lista.size();
        // Strictly greater, so the earlier one wins a tie: totals of 12, 30 and 30 choose the
        // second.
        if (itens > maior) {
            maior = itens;
            escolhido = &e;
        }
    }
    return escolhido;
}

// The controller contributes only its lists; all else comes from the definition. Configurations
// arrive twice, as values and among the variables.
void Colocar(BlocoFalso& bloco, const BlocoEnviado& definicao, const EquipamentoEnviado& equipamento) {
    for (const BlocoEnviado::ValorModulo& v : definicao.modulos)
        bloco.Padrao(v.modulo, v.nome, v.valor);
    for (const auto& [nome, valor] : definicao.params)
        bloco.Param(nome, valor);
    for (const auto& [nome, valor] : definicao.configs)
        bloco.Config(nome, valor);
    for (const QString& v : definicao.variaveis)
        bloco.Variavel(v);
    for (const auto& [nome, tamanho] : definicao.arrays)
        bloco.SetTamanhoArray(nome, tamanho);
    for (const auto& [nome, itens] : equipamento.listas)
        bloco.Lista(nome, itens);
}

} // namespace kit
