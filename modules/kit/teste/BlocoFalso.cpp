/*
 * Plays a placed block from memory, so that code which reads and writes blocks can be tested
 * alone. A test fills the containers through chained setup calls, the code under test goes through
 * the overridden Get and Set methods, and the test then inspects the values held or the writes
 * recorded. Setup and overrides share the same containers, but only the Set methods add to
 * `escritas`. Module values are matched without regard to case on reading and exactly on writing.
 */
#include "BlocoFalso.h"

#include <stdexcept>

namespace kit {

BlocoFalso::BlocoFalso(QString nomeBloco, int id, QString diagrama)
    : nomeBloco_(std::move(nomeBloco)), id_(id), diagrama_(std::move(diagrama)) {}

// Defaults are kept apart from the instance's values, so GetValorParamModulo does not fall back to
// them. Setting the same name again replaces its value.
BlocoFalso& BlocoFalso::Padrao(const QString& modulo, const QString& nome, const QString& valor) {
    for (Valor& v : padroes_)
        if (v.modulo == modulo && v.nome == nome) {
            v.valor = valor;
            return *this;
        }
    padroes_.push_back({modulo, nome, valor});
    return *this;
}

// The exact match means that a name in another case becomes a second entry, and reading takes the
// first that fits: after "A"=1 and "a"=2, reading "a" gives 1.
BlocoFalso& BlocoFalso::ValorModulo(const QString& modulo, const QString& nome, const QString& valor) {
    for (Valor& v : valores_)
        if (v.modulo == modulo && v.nome == nome) {
            v.valor = valor;
            return *this;
        }
    valores_.push_back({modulo, nome, valor});
    return *this;
}

// As setup, it leaves `escritas` and `ausentes` alone. A parameter has to be declared here, or
// writing it later counts as absent.
BlocoFalso& BlocoFalso::Param(const QString& nome, const QString& valor) {
    params_[nome] = valor;
    return *this;
}

BlocoFalso& BlocoFalso::Config(const QString& nome, const QString& valor) {
    configs_[nome] = valor;
    return *this;
}

BlocoFalso& BlocoFalso::Variavel(const QString& nome) {
    variaveis_.append(nome);
    return *this;
}

BlocoFalso& BlocoFalso::Lista(const QString& nome, const QStringList& itens) {
    EquipLista l(nome);
    l.itens = itens;
    listas_[nome] = l;
    return *this;
}

// Gives an empty text both for an absent value and for one stored empty; TemValorModulo tells the
// two apart.
QString BlocoFalso::ValorModuloAtual(const QString& modulo, const QString& nome) const {
    for (const Valor& v : valores_)
        if (v.modulo == modulo && v.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return v.valor;
    return {};
}

bool BlocoFalso::TemValorModulo(const QString& modulo, const QString& nome) const {
    for (const Valor& v : valores_)
        if (v.modulo == modulo && v.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString BlocoFalso::ParamAtual(const QString& nome) const {
    return params_.value(nome);
}

int BlocoFalso::TamanhoArrayAtual(const QString& nome) const {
    return arrays_.value(nome, 0);
}

// With the default name and id, variable "X" gives "BLOCO_1_X".
QString BlocoFalso::NomeVM(const QString& variavel) const {
    return nomeBloco_ + u'_' + QString::number(id_) + u'_' + variavel;
}

// Sorting makes the result independent of the order of the writes, so two states can be compared
// directly. Defaults, variables and lists are left out.
QStringList BlocoFalso::Guardados() const {
    QStringList g;
    for (const Valor& v : valores_)
        g << v.modulo + u'.' + v.nome + u'=' + v.valor;
    for (auto it = params_.begin(); it != params_.end(); ++it)
        g << QStringLiteral("param ") + it.key() + u'=' + it.value();
    for (auto it = configs_.begin(); it != configs_.end(); ++it)
        g << QStringLiteral("config ") + it.key() + u'=' + it.value();
    for (auto it = arrays_.begin(); it != arrays_.end(); ++it)
        g << QStringLiteral("array ") + it.key() + u'=' + QString::number(it.value());
    g.sort();
    return g;
}

// The name must match exactly here, unlike in GetValorParamModulo. When nothing is found, `valor`
// keeps what the caller had in it.
bool BlocoFalso::GetDefaultParamModulo(const QString& modulo, const QString& nome, QString& valor) {
    if (lancarEmPadrao)
        throw std::runtime_error("biblioteca indisponível");
    for (const Valor& v : padroes_)
        if (v.modulo == modulo && v.nome == nome) {
            valor = v.valor;
            return true;
        }
    return false;
}

bool BlocoFalso::GetValorParamModulo(const QString& modulo, const QString& nome, QString& valor) {
    for (const Valor& v : valores_)
        if (v.modulo == modulo && v.nome.compare(nome, Qt::CaseInsensitive) == 0) {
            valor = v.valor;
            return true;
        }
    return false;
}

// Recorded before storing and even when the value does not change, so a needless write shows up in
// a test.
void BlocoFalso::SetValorParamModulo(const QString& modulo, const QString& nome, const QString& valor) {
    escritas.append(modulo + u'.' + nome + u'=' + valor);
    ValorModulo(modulo, nome, valor);
}

bool BlocoFalso::GetValorParam(const QString& nome, QString& valor) {
    if (!params_.contains(nome))
        return false;
    valor = params_.value(nome);
    return true;
}

void BlocoFalso::SetValorParam(const QString& nome, const QString& valor) {
    escritas.append(QStringLiteral("param ") + nome + u'=' + valor);
    // Must come before the assignment, which creates the key. For the same reason only the first
    // write to a missing name is noted: the second finds it in the map.
    if (!params_.contains(nome))
        ausentes.append(QStringLiteral("param ") + nome);
    params_[nome] = valor;
}

bool BlocoFalso::GetValorConfig(const QString& nome, QString& valor) {
    if (!configs_.contains(nome))
        return false;
    valor = configs_.value(nome);
    return true;
}

// Follows SetValorParam: the write is recorded, a missing name is noted, and only then is the
// value stored.
void BlocoFalso::SetValorConfig(const QString& nome, const QString& valor) {
    escritas.append(QStringLiteral("config ") + nome + u'=' + valor);
    if (!configs_.contains(nome))
        ausentes.append(QStringLiteral("config ") + nome);
    configs_[nome] = valor;
}

// Only names declared through Variavel, with the same case, are known; for others `nomeVM` is left
// untouched.
bool BlocoFalso::GetNomeVar(const QString& nome, QString& nomeVM) {
    if (!variaveis_.contains(nome))
        return false;
    nomeVM = NomeVM(nome);
    return true;
}

bool BlocoFalso::GetListaEquipamento(const QString& nome, EquipLista*& lista) {
    auto it = listas_.find(nome);
    if (it == listas_.end())
        return false;
    // Points at the block's own element, so what the caller changes in the list stays in the
    // block. Adding other lists does not move it, as std::map keeps its elements in place.
    lista = &it->second;
    return true;
}

bool BlocoFalso::GetTamanhoArray(const QString& nome, int& tamanho) {
    // As the program: a size never set reads 0 and stays unset.
    tamanho = arrays_.value(nome, 0);
    return true;
}

// Any name is accepted without a note in `ausentes`, as a size needs no declaration.
void BlocoFalso::SetTamanhoArray(const QString& nome, int tamanho) {
    escritas.append(QStringLiteral("array ") + nome + u'=' + QString::number(tamanho));
    arrays_[nome] = tamanho;
}

// The address of a member differs between blocks that exist at the same time, which is what lets
// Indice find the block. A copy has another address and would not be matched.
BlocoProjetoExe* BlocoFalso::GetBloco() {
    // An identity only: packages attach it to error lines and never look inside.
    return reinterpret_cast<BlocoProjetoExe*>(&identidade_);
}

ComponenteProjeto* BlocoFalso::GetDiagrama() {
    return nullptr;
}

QString BlocoFalso::GetNomeDiagrama() {
    return diagrama_;
}

} // namespace kit
