// dravik_bloco <fonte.dvbloco> <pasta de obra> <pasta do programa> [categoria esperada]
// dravik_bloco --so-montar <fonte.dvbloco> <pasta de destino>
//
// Builds a block project and installs it into the library of the program folder, through the
// block project's own build and install. The source project may keep its long parts in files
// beside it, so that they read and review as text: "desenho.json" (the drawing in the drawing
// kit's text form), "<rotina>.asm" (the code of "init" and "exec") and "ajuda.rtf",
// "ajudaEN.rtf", "ajudaES.rtf" (the help texts). Each file present takes the place of its
// attribute; the complete project is written into the work folder, opened there as the IDE opens
// it, built and installed (or, with --so-montar, only written, e.g. for a sample group). The complete
// project is never written over the source or a side file, nor where anything but a regular file lies.
// A source or a side file that is there but no regular file (a folder, a FIFO, a device, a link to
// one) fails the run at once.
// Messages go to stdout, errors to stderr; the exit status is 1 when the block is not installed.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <pugixml.hpp>

#include "Caminhos.h"
#include "GrupoProjetos.h"
#include "ListaMensagens.h"
#include "Mensagem.h"
#include "Opcoes.h"
#include "ProjetoBloco.h"
#include "SaidaFerramenta.h"
#include "SaidasCompilacao.h"
#include "ServicoDialogos.h"

namespace {

// Every box is a failure of the build: nobody is there to answer it.
class DialogosConsole : public ServicoDialogos {
public:
    int Mostrar(TipoDialogo tipo, const QString& texto) override {
        std::cerr << "dravik_bloco: " << texto.toStdString() << '\n';
        if (tipo == TipoDialogo::Erro || tipo == TipoDialogo::Aviso)
            ++erros;
        return tipo == TipoDialogo::Confirmacao ? mrNao : mrOk;
    }
    int erros = 0;
};

namespace fs = std::filesystem;

// Reads a side file, noted in `lidos` (the complete project is never written over one of them).
// False when it is not read: `erro` is then empty when it is missing, else it says why.
bool LerArquivo(const fs::path& caminho, QByteArray& dados, std::vector<fs::path>& lidos, std::string& erro) {
    lidos.push_back(caminho);
    std::string bytes;
    const arquivo::Leitura r = ferramenta::LerEntrada(caminho, bytes, erro, false);
    if (r != arquivo::Leitura::Lido)
        return false;
    dados = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return true;
}

// A name handed to the program's model, which names files by text: one whose bytes give no text
// that gives them back is refused, never taken for another name.
bool ComoTexto(const fs::path& caminho, QString& texto, std::string& erro) {
    const QByteArray bytes = QByteArray::fromStdString(caminho.string());
    texto = QFile::decodeName(bytes);
    if (QFile::encodeName(texto) == bytes)
        return true;
    erro = caminho.string() + ": o nome não é um texto UTF-8, e o projeto só abre numa pasta de nome UTF-8";
    return false;
}

QByteArray Hex(const QByteArray& b) {
    return b.toHex().toUpper();
}

// The attribute named, set or replaced.
void Definir(pugi::xml_node no, const char* nome, const QByteArray& valor) {
    pugi::xml_attribute a = no.attribute(nome);
    if (!a)
        a = no.append_attribute(nome);
    a.set_value(valor.constData());
}

// The text of a code file as the project file stores it: every line followed by CR LF.
QByteArray LinhasCrLf(const QByteArray& texto) {
    QByteArray t = texto;
    t.replace("\r\n", "\n");
    if (t.endsWith('\n'))
        t.chop(1);
    QByteArray r;
    for (const QByteArray& l : t.split('\n'))
        r += l + "\r\n";
    return r;
}

// The complete project: the source with its side files in place. False with the message; the
// source and its side files are never its target. Names are the bytes given: none is decoded.
bool Montar(const fs::path& fonte, const fs::path& destino, std::string& erro) {
    const fs::path pasta = fonte.parent_path();
    std::vector<fs::path> lidos = {fonte};
    const auto recusada = [&] {
        erro = ferramenta::SaidaRecusada(destino, lidos);
        return !erro.empty();
    };
    if (recusada())
        return false;
    std::string texto;
    if (ferramenta::LerEntrada(fonte, texto, erro) != arquivo::Leitura::Lido)
        return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(texto.data(), texto.size(), pugi::parse_default | pugi::parse_declaration)) {
        erro = fonte.string() + ": não é um projeto de bloco legível";
        return false;
    }
    pugi::xml_node raiz = doc.child("projeto");
    pugi::xml_node bloco = raiz.child("bloco");
    if (!raiz || !bloco) {
        erro = fonte.string() + ": falta o elemento \"projeto\" ou \"bloco\"";
        return false;
    }
    // Each side file present takes its attribute's place; one that is there but cannot be read (no
    // regular file, too large) ends the run.
    const auto lado = [&](const std::string& nome, const auto& usar) {
        QByteArray dados;
        if (LerArquivo(pasta / nome, dados, lidos, erro))
            usar(dados);
        return erro.empty();
    };
    if (!lado("desenho.json", [&](const QByteArray& d) { Definir(bloco, "desenho", d); }))
        return false;
    for (const char* ajuda : {"ajuda", "ajudaEN", "ajudaES"})
        if (!lado(std::string(ajuda) + ".rtf", [&](const QByteArray& d) { Definir(raiz, ajuda, Hex(d)); }))
            return false;
    pugi::xml_node codigos = bloco.child("codigos");
    if (!codigos)
        codigos = bloco.append_child("codigos");
    for (const char* rotina : {"exec", "init"}) {
        const auto usar = [&](const QByteArray& d) {
            pugi::xml_node c = codigos.find_child_by_attribute("codigo", "nome", rotina);
            if (!c) {
                c = codigos.append_child("codigo");
                c.append_attribute("nome").set_value(rotina);
            }
            Definir(c, "src", LinhasCrLf(d));
        };
        if (!lado(std::string(rotina) + ".asm", usar))
            return false;
    }
    if (recusada())
        return false;
    std::error_code sem;
    fs::create_directories(destino.parent_path(), sem);
    std::ostringstream completo;
    doc.save(completo, "  ", pugi::format_default, pugi::encoding_utf8);
    erro = ferramenta::GravarSaida(destino, completo.str());
    return erro.empty();
}

void MostrarMensagens(const ListaMensagens& l) {
    for (int i = 0; i < l.Quantidade(); ++i) {
        const Mensagem m = l.GetMensagem(i);
        std::ostream& s = Mensagem::Vermelho(m.tipo) ? std::cerr : std::cout;
        s << m.texto.mid(Mensagem::Prefixo(m.tipo).size()).toStdString();
        if (m.linha >= 0)
            s << " (linha " << m.linha + 1 << ')';
        s << '\n';
    }
}

} // namespace

int main(int argc, char** argv) {
    // No name given is empty: the source, the work and program folders and the destination would
    // be the working folder, or the root once a name is joined to them.
    const auto vazio = [&](int i, std::string_view papel) {
        const std::string recusa = ferramenta::NomeVazio(argv[i], papel);
        if (!recusa.empty())
            std::cerr << "dravik_bloco: " << recusa << '\n';
        return !recusa.empty();
    };
    if (argc == 4 && std::string_view(argv[1]) == "--so-montar") {
        if (vazio(2, "o projeto de bloco") || vazio(3, "a pasta de destino"))
            return 1;
        std::error_code sem;
        const fs::path fonte = fs::absolute(argv[2], sem).lexically_normal();
        std::string erro;
        if (!Montar(fonte, fs::path(argv[3]) / fonte.filename(), erro)) {
            std::cerr << erro << '\n';
            return 1;
        }
        return 0;
    }
    if (argc < 4 || argc > 5) {
        std::cerr << "uso: dravik_bloco <fonte.dvbloco> <pasta de obra> <pasta do programa> [categoria]\n"
                     "     dravik_bloco --so-montar <fonte.dvbloco> <pasta de destino>\n";
        return 2;
    }
    if (vazio(1, "o projeto de bloco") || vazio(2, "a pasta de obra") || vazio(3, "a pasta do programa"))
        return 1;
    // The drawing's fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::error_code sem;
    const fs::path fonte = fs::absolute(argv[1], sem).lexically_normal();
    const fs::path projetoBytes = fs::absolute(argv[2], sem).lexically_normal() / fonte.filename();
    const QString esperada = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();

    // The complete project and the program folder go to the program's model by text.
    QString projeto;
    QString programa;
    std::string erro;
    if (!ComoTexto(projetoBytes, projeto, erro) || !ComoTexto(fs::absolute(argv[3], sem), programa, erro) ||
        !Montar(fonte, projetoBytes, erro)) {
        std::cerr << erro << '\n';
        return 1;
    }
    const QString obra = QFileInfo(projeto).absolutePath();

    // A program folder of the work's own, whose library and includes are the program's: the
    // settings file and the interface packages of the real program stay untouched.
    const QString propria = obra + QStringLiteral("/programa");
    QDir().mkpath(propria + QStringLiteral("/Interfaces")); // none: no transport is loaded
    for (const QString& pasta : {QStringLiteral("Biblioteca"), QStringLiteral("Includes")}) {
        QDir().mkpath(programa + u'/' + pasta);
        const QString ligacao = propria + u'/' + pasta;
        if (!QFileInfo(ligacao).isSymLink() && !QFile::link(programa + u'/' + pasta, ligacao)) {
            std::cerr << ligacao.toStdString() << ": não foi possível criar a ligação\n";
            return 1;
        }
    }
    DialogosConsole dialogos;
    DefinirServicoDialogos(&dialogos);
    DefinirPastaPrograma(propria);
    // What the builds wrote is recorded in the work folder too: the user's data folder stays
    // untouched, and the next run's clean finds the outputs of this one.
    qputenv("LOCALAPPDATA", QFile::encodeName(obra + QStringLiteral("/dados")));
    int status = 1;
    {
        std::unique_ptr<GrupoProjetos> grupo = GrupoProjetos::Abrir(projeto);
        auto* p = grupo && grupo->GetNumProjetos() == 1 ? dynamic_cast<ProjetoBloco*>(grupo->GetProjeto(0))
                                                        : nullptr;
        if (!p) {
            std::cerr << fonte.string() << ": não abre como projeto de bloco\n";
        } else if (!esperada.isEmpty() && p->categoria != esperada) {
            std::cerr << fonte.string() << ": a categoria do bloco é '" << p->categoria.toStdString()
                      << "', não '" << esperada.toStdString() << "'\n";
        } else {
            // The work folder is this tool's own: what lies at the outputs' names there is an
            // earlier run's, recorded or not (a work folder older than its record).
            SaidasCompilacao(obra).Aceitar(p->Saidas());
            const bool ok = p->CarregarDocumentos() && p->Instalar();
            MostrarMensagens(*grupo->GetMensagens());
            status = ok && dialogos.erros == 0 ? 0 : 1;
        }
    }
    Opcoes::Destruir();
    DefinirServicoDialogos(nullptr);
    return status;
}
