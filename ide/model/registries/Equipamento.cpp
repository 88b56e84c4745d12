/*
 * Reads a controller's XML description into plain fields and calls the functions its package
 * exports. Carregar comes first, because the package name it reads decides which file the calls
 * load. Each call hands ComPacote an export name, whether that export is required, the texts for
 * failures and a lambda; ComPacote finds and loads the package, resolves the export and runs the
 * lambda. Errors in the description are thrown as ErroEquipamento, while failures in package calls
 * are caught, shown where a text applies and turned into 0 or false.
 */
#include "Equipamento.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <pugixml.hpp>

#include "ArquivoXml.h"
#include "Caminhos.h"
#include "ContratoEquipamento.h"
#include "ExportacaoPacote.h"
#include "Numeros.h"
#include "PacotesCarregados.h"
#include "ServicoDialogos.h"
#include "Textos.h"

namespace {

// Only an absent attribute counts as missing: one written as nome="" passes even when required and
// gives an empty string.
QString Atributo(const pugi::xml_node& no, const char* nome, bool obrigatorio) {
    const pugi::xml_attribute a = no.attribute(nome);
    if (!a) {
        if (obrigatorio)
            throw ErroEquipamento(std::string("atributo '") + nome + "' ausente");
        return QString();
    }
    return QString::fromUtf8(a.value());
}

// The attribute is required, so an absent one is reported as missing by Atributo before any
// conversion is tried.
int Inteiro(const pugi::xml_node& no, const char* nome) {
    int v;
    if (!TextoParaInteiro(Atributo(no, nome, true), v))
        throw ErroEquipamento(std::string("atributo '") + nome + "' não é um inteiro");
    return v;
}

// Failures of the package calls and the texts that report them.
struct Falhas {
    QString carga;           // the package cannot be loaded
    QString outra;           // missing export, error inside the package
    bool cargaUmaVez = true; // false where the user asked for the package's own dialog
};

// The package (loaded for the program's life), `exportacao` resolved and `chamada` run with it.
template <typename Fn, typename Chamada>
bool ComPacote(Equipamento& e, const char* exportacao, bool obrigatoria, const Falhas& falhas,
               Chamada&& chamada) {
    const QString caminho = ResolverPacote(e.PastaPacotes(), e.bpl);
    QString motivo;
    // When no file was found nothing is loaded and motivo stays empty, so the box shows the
    // general text without a second line.
    QLibrary* lib = caminho.isEmpty() ? nullptr : CarregarPacote(caminho, &motivo);
    if (!lib) {
        // A failure is remembered by path, or by the package name when no path was found. With
        // cargaUmaVez false the test stops early: the box appears every time and the failure is
        // not recorded, so a later ordinary call can still report it.
        if (!falhas.cargaUmaVez || e.PrimeiraFalhaDeCarga(caminho.isEmpty() ? e.bpl : caminho))
            MostrarDialogo(TipoDialogo::Erro,
                           motivo.isEmpty() ? falhas.carga : falhas.carga + u'\n' + motivo);
        return false;
    }
    bool ok = false;
    try {
        const ExportacaoPacote<Fn> fn(lib, exportacao);
        if (!fn) {
            // A required export that is missing ends in a box and the lambda does not run, so
            // lambdas of required exports may call fn at once. For an optional one the lambda runs
            // with a null export and must test it before calling.
            if (obrigatoria)
                MostrarDialogo(TipoDialogo::Erro, falhas.outra);
            else
                ok = chamada(ExportacaoPacote<Fn>());
        } else {
            ok = chamada(fn);
        }
    } catch (...) {
        // Catches what the package function throws as well as what the lambda or the lookup
        // throws, so callers of the public methods get a plain false.
        MostrarDialogo(TipoDialogo::Erro, falhas.outra);
        ok = false;
    }
    return ok;
}

} // namespace

// The fields are filled in the order of the reads below. If one throws, the earlier fields already
// hold the new values while the modules and lists are still the old ones, so an object whose load
// failed should not be used.
void Equipamento::Carregar(const QString& caminho) {
    arquivo = QFileInfo(caminho).fileName();
    pugi::xml_document doc;
    // A folder, a FIFO or a link that loops is said to be no regular file, not missing.
    QString erro;
    if (!CarregarXml(caminho, doc, &erro))
        throw ErroEquipamento(erro.isEmpty() ? std::string("XML inválido") : erro.toStdString());
    const pugi::xml_node raiz = doc.document_element();
    if (!raiz)
        throw ErroEquipamento("XML sem elemento raiz");
    nome = Atributo(raiz, "nome", true);
    id = Inteiro(raiz, "id");
    // The only optional attribute of the root: a description without a package name still loads,
    // and the lack shows at the first package call.
    bpl = Atributo(raiz, "bpl", false);
    dmem = Inteiro(raiz, "dmem");
    pmem = Inteiro(raiz, "pmem");
    rstack = Inteiro(raiz, "rstack");
    dstack = Inteiro(raiz, "dstack");
    configs = Inteiro(raiz, "configs");
    acumuls = Inteiro(raiz, "acumuls");
    // The loops below append, so a second load of the same object would otherwise keep the entries
    // of the first.
    modulos.clear();
    listas.Limpar();
    // A missing section leaves the list empty and is no error. Comments and text between the
    // elements are skipped by their node type, and an element without "nome" adds an empty string.
    if (const pugi::xml_node m = raiz.child("modulos"))
        for (const pugi::xml_node filho : m.children())
            if (filho.type() == pugi::node_element)
                modulos << QString::fromUtf8(filho.attribute("nome").value());
    if (const pugi::xml_node ls = raiz.child("listas")) {
        for (const pugi::xml_node l : ls.children()) {
            if (l.type() != pugi::node_element)
                continue;
            auto* lista = new EquipLista(QString::fromUtf8(l.attribute("nome").value()));
            for (const pugi::xml_node item : l.children())
                if (item.type() == pugi::node_element)
                    lista->itens << QString::fromUtf8(item.attribute("nome").value());
            listas.Add(lista);
        }
    }
}

// Names are compared with case, unlike in SuportaModulo, and the first of two equal names wins.
// Pass null for `lista` to ask only whether the list exists; it is left untouched when the answer
// is false.
bool Equipamento::GetLista(const QString& n, EquipLista** lista) const {
    for (EquipLista* l : listas.itens) {
        if (l->nome == n) {
            if (lista)
                *lista = l;
            return true;
        }
    }
    return false;
}

QString Equipamento::PastaPacotes() const {
    return pastaPacotes_.isEmpty() ? PastaPrograma() + QStringLiteral("/Equipamentos") : pastaPacotes_;
}

QString Equipamento::NomePacote() const {
    const QString n = NomeArquivoPacote(bpl);
    // Falls back to the name as the description gives it, so that a message still names something.
    return n.isEmpty() ? bpl : n;
}

bool Equipamento::PrimeiraFalhaDeCarga(const QString& caminho) {
    // The test and the insertion share one lock; otherwise two threads failing on the same path
    // could both be told they are the first.
    std::lock_guard<std::mutex> trava(mutexFalhas_);
    if (falhasAvisadas_.contains(caminho))
        return false;
    falhasAvisadas_.insert(caminho);
    return true;
}

// The export is optional: a package without it answers version 0 with no box, the same number a
// failed load gives.
int Equipamento::GetVersaoEquip() {
    int versao = 0;
    ComPacote<FnGetEquipVersion>(*this, contrato_equip::kGetEquipVersion, false,
                                 {Texto(textos::kErroCarregarModuloEquip) + NomePacote(),
                                  Texto(textos::kErroCarregarConfigEquip) + NomePacote()},
                                 [&](const ExportacaoPacote<FnGetEquipVersion>& fn) {
                                     versao = fn ? fn() : 0;
                                     return true;
                                 });
    return versao;
}

int Equipamento::GetTamanhoConfig(int versao) {
    int tamanho = 0;
    ComPacote<FnConfigSize>(
        *this, contrato_equip::kConfigSize, true,
        {Texto(textos::kErroCarregarModuloEquip) + NomePacote(),
         Texto(textos::kErroCarregarConfigEquip) + NomePacote()},
        [&](const ExportacaoPacote<FnConfigSize>& fn) {
            // Starts at zero for an export that returns without writing the size.
            int t = 0;
            const int r = fn(versao, &t);
            // An unsupported version is reported, but the size written by the export is still
            // taken below; other return codes are not reported.
            if (r == contrato_equip::kVersaoNaoSuportada)
                MostrarDialogo(TipoDialogo::Erro,
                               TextoF(textos::kConfigSizeVersaoNaoSuportada, {QString::number(versao)}));
            // A size of -5 becomes 0, so a negative number never reaches an allocation.
            tamanho = t < 0 ? 0 : t; // callers allocate this many bytes
            return true;
        });
    return tamanho;
}

// `dados` must have room for `tamanho` bytes, normally the size GetTamanhoConfig gave for the same
// version. Only kOk gives true. A missing export and codes not listed here give false without a
// box, so the caller cannot count on the user having seen a message.
bool Equipamento::GetDefaults(int versao, std::uint8_t* dados, int tamanho) {
    return ComPacote<FnGetDefaults>(
        *this, contrato_equip::kGetDefaults, false,
        {Texto(textos::kErroCarregarModuloEquip) + NomePacote(),
         Texto(textos::kErroCarregarConfigEquip) + NomePacote()},
        [&](const ExportacaoPacote<FnGetDefaults>& fn) {
            if (!fn)
                return false;
            switch (fn(versao, dados, tamanho)) {
            case contrato_equip::kOk:
                return true;
            case contrato_equip::kVersaoNaoSuportada:
                MostrarDialogo(TipoDialogo::Erro,
                               TextoF(textos::kDefaultsVersaoNaoSuportada, {QString::number(versao)}));
                return false;
            case contrato_equip::kTamanhoInvalido:
                MostrarDialogo(TipoDialogo::Erro, Texto(textos::kDefaultsTamanhoInvalido));
                return false;
            case contrato_equip::kErroCrc:
                MostrarDialogo(TipoDialogo::Erro, Texto(textos::kDefaultsErroCrc));
                return false;
            default:
                return false;
            }
        });
}

bool Equipamento::EditarConfigs(QWidget* janela, int versao, std::uint8_t* dados, int tamanho) {
    return ComPacote<FnEditConfigs>(
        *this, contrato_equip::kEditConfigs, false,
        {Texto(textos::kErroDialogoConfigEquip), Texto(textos::kErroModificacaoConfigEquip), false},
        [&](const ExportacaoPacote<FnEditConfigs>& fn) {
            return fn ? fn(janela, versao, dados, tamanho) : false;
        });
}

// The caller provides both buffers, and the new one must already have the size of the new version.
// Every code other than kOk gives the same message, so after false the contents of `novosDados`
// must not be relied on.
bool Equipamento::MudarVersao(int versaoAtual, const std::uint8_t* dadosAtuais, int tamanhoAtual,
                              int novaVersao, std::uint8_t* novosDados, int tamanhoNovo) {
    return ComPacote<FnChangeVersion>(*this, contrato_equip::kChangeVersion, true,
                                      {Texto(textos::kErroCarregarModuloEquip) + NomePacote(),
                                       Texto(textos::kErroCarregarConfigEquip) + NomePacote()},
                                      [&](const ExportacaoPacote<FnChangeVersion>& fn) {
                                          if (fn(versaoAtual, dadosAtuais, tamanhoAtual, novaVersao,
                                                 novosDados, tamanhoNovo) == contrato_equip::kOk)
                                              return true;
                                          MostrarDialogo(TipoDialogo::Erro,
                                                         Texto(textos::kErroAlterarConfigEquip));
                                          return false;
                                      });
}
