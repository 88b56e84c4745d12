/*
 * Builds a small block library and an equipment file in a temporary folder, loads them through the
 * program's own classes and joins them to a ProjetoExe that tests can draw in. The constructor
 * writes each file before the list that reads it is loaded, and creates the project once those
 * lists exist. Tests then add diagrams, build drag data as the library panel would, and connect
 * points with lines.
 */
#pragma once

// An equipment project and a block project over a small library of their own, for the diagram
// editor windows' tests.

#include <memory>

#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>

#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "BlocoLib.h"
#include "Diagrama.h"
#include "DialogosRoteiro.h"
#include "FuncoesFormas.h"
#include "ListaGlobalBPLs.h"
#include "ListaGlobalEquips.h"
#include "MimeBiblioteca.h"
#include "Opcoes.h"
#include "OziLabel.h"
#include "OziLinha.h"
#include "OziLink.h"
#include "ProjetoBloco.h"
#include "ProjetoExe.h"
#include "ProjetoTeste.h"
#include "diagram/Bloco.h"

// GoogleTest finds this overload by argument type, so a failed comparison prints readable text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const DialogosRoteiro::Caixa& c, std::ostream* os) {
    *os << "{" << static_cast<int>(c.tipo) << ", \"" << c.texto.toStdString() << "\"}";
}

// One variable of a sample block. tipoBloco also picks its side in the drawing: tvbEntrada goes on
// the left edge, any other kind on the right.
struct DefVarAmostra {
    const char* nome;
    std::uint8_t tipo;
    std::uint8_t tipoBloco;
    const char* vdefault = "";
    const char* debugAs = "";
};

// Library (folder "A"):
//   gera: outputs q (Bit) and n (S32, shown through the list "estados").
//   soma: inputs a (S32, default 250) and e (Bit, default 1), output s (S32); module bacs; help.
//   usa: inputs x (Bit, default 0) and v (S32, default 7); module ide (for the IDE only).
//   modbus: input m (S32); module mbs (loaded, not supported by the equipment).
//   estranho: input z (S32); module zzz (no package has it).
// The equipment "t.equip" supports bacs.
class AmostraEditorDiagrama {
public:
    AmostraEditorDiagrama() {
        RegistrarFormas();
        pasta = tmp.path();
        raiz = pasta + QStringLiteral("/Biblioteca");
        Definir("gera", {{"q", tvBit, tvbInterna}, {"n", tvS32, tvbInterna, "", "estados"}});
        Definir("soma",
                {{"a", tvS32, tvbEntrada, "250"}, {"e", tvBit, tvbEntrada, "1"}, {"s", tvS32, tvbInterna}},
                {"bacs"});
        Definir("usa", {{"x", tvBit, tvbEntrada, "0"}, {"v", tvS32, tvbEntrada, "7"}}, {"ide"});
        Definir("modbus", {{"m", tvS32, tvbEntrada, "0"}}, {"mbs"});
        Definir("estranho", {{"z", tvS32, tvbEntrada, "0"}}, {"zzz"});
        bib = std::make_unique<Biblioteca>(raiz);
        bib->Carregar();
        // Made before the settings and the project, which look for this folder.
        QDir().mkpath(pasta + "/Interfaces");
        opcoes = std::make_unique<Opcoes>(pasta);
        grupo.pasta = pasta;
        for (const char* m : {"bacs", "mbs", "ide"}) {
            auto* info = new ModuloInfo;
            info->nome = QString::fromLatin1(m);
            // Gives "BACS" and "IDE" for those two modules; only mbs has a description of its own.
            info->descricao = info->nome == u"mbs" ? QStringLiteral("Modbus mestre") : info->nome.toUpper();
            info->SomenteIDE = info->nome == u"ide";
            modulos.Add(info);
        }
        // Lists bacs alone, which leaves mbs registered in modulos but outside what this equipment
        // supports.
        EscreverArquivo(pasta + "/Equipamentos/t.equip",
                        R"(<?xml version="1.0"?>
<equipamento nome="T" id="7" bpl="EquipTeste" dmem="4096" pmem="65536" rstack="32" dstack="64" configs="600" acumuls="20">
<modulos><modulo nome="bacs"/></modulos></equipamento>)");
        equips = std::make_unique<ListaGlobalEquips>(pasta + "/Equipamentos");
        equips->Carregar();
        exe = std::make_unique<ProjetoExe>(&grupo, "E", "d", "1", opcoes.get());
        exe->SetBiblioteca(bib.get());
        exe->SetEquipamentos(equips.get());
        exe->SetModulos(&modulos);
        // Chosen by file name, so it comes after the project has received the loaded equipment
        // list.
        exe->SetArquivoEquipamento(*exe->Licenciar(Ato::Opcoes), QStringLiteral("t.equip"));
        // Drops any box recorded during the setup, so a test sees only those it causes itself.
        dialogos.caixas.clear();
    }

    // Builds one block in memory, with a body, one link per variable and its modules, then writes
    // it under folder A of the library. Calls must come before bib->Carregar() for that load to
    // find the block.
    void Definir(const QString& nome, const std::vector<DefVarAmostra>& vars,
                 const std::vector<const char*>& mods = {}) {
        BlocoLib b;
        dgr::Desenho d;
        int entradas = 0, saidas = 0;
        for (const DefVarAmostra& v : vars)
            (v.tipoBloco == tvbEntrada ? entradas : saidas)++;
        auto* corpo = d.Adicionar(std::make_unique<dgr::Bloco>());
        // The fuller side sets the height, with one 16-unit step per link and one spare: soma has
        // two inputs and one output, so 16 * (2 + 1) = 48.
        corpo->SetLimites(QRectF(0, 0, 64, 16.0 * (std::max(entradas, saidas) + 1)));
        corpo->SetTextoCelula(0, nome);
        // Each side counts its own links, so the first output sits level with the first input
        // whatever their order in vars.
        int ie = 0, is = 0;
        for (const DefVarAmostra& v : vars) {
            b.vars.AddVar(v.nome, v.tipo, v.tipoBloco, v.vdefault, -1, v.debugAs);
            auto* l = d.Adicionar(std::make_unique<OziLink>());
            l->SetNomeVar(QString::fromLatin1(v.nome));
            const bool entrada = v.tipoBloco == tvbEntrada;
            const double y = 16.0 * (entrada ? ++ie : ++is);
            // Centres a 14 by 14 link on the body's edge. The first input gets y = 16 and the
            // rectangle (-7, 9, 14, 14), whose centre is (0, 16); the first output is centred on
            // (64, 16).
            l->SetLimites(QRectF((entrada ? 0 : 64) - 7, y - 7, 14, 14));
            l->SetPosTexto(entrada ? ptxDireita : ptxEsquerda);
        }
        // Every module carries the parameter version "1".
        for (const char* m : mods)
            b.modulos.AddModulo(QString::fromLatin1(m))->AddParam("version", "1");
        // The same help goes into all three languages; the other blocks keep theirs empty.
        if (nome == u"soma")
            b.ajuda = b.ajudaEN = b.ajudaES = "{\\rtf1 soma}";
        b.vars.Ordenar();
        // Taken once all shapes are in the drawing, since the file stores this text and not the
        // objects.
        b.desenho = QString::fromUtf8(d.ParaTexto());
        const auto bytes = ArquivoBlocoLib::Escrever(b);
        EscreverArquivo(raiz + "/A/" + nome + ".bin", QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<qsizetype>(bytes.size())));
        EscreverArquivo(raiz + "/A/" + nome + ".kyobj", "obj");
    }

    // A new, empty diagram of the equipment project.
    Diagrama* NovoDiagrama(const QString& nome) {
        auto d = std::make_unique<Diagrama>(exe.get(), nome, QString());
        // Kept before the move empties d. The project owns the diagram from then on, so the
        // returned pointer must not be deleted or outlive exe.
        Diagrama* p = d.get();
        exe->AddDiagrama(*exe->Licenciar(Ato::NovoDiagrama), std::move(d), true);
        return p;
    }

    // What the library panel puts into a drag of that block.
    static std::unique_ptr<QMimeData> Arraste(const QString& bloco) {
        auto m = std::make_unique<QMimeData>();
        // The data is the block's path inside the library, in UTF-8 with a backslash: "soma"
        // becomes "A\soma.bin".
        m->setData(QString::fromLatin1(kMimeBlocoBiblioteca),
                   (QStringLiteral("A\\") + bloco + ".bin").toUtf8());
        return m;
    }

    // Joins two connection points with a new line, from de to para. The drawing owns the line; the
    // caller only borrows the pointer.
    static OziLinha* Ligar(dgr::Desenho* d, dgr::PontoLigacao* de, dgr::PontoLigacao* para) {
        auto* l = d->Adicionar(std::make_unique<OziLinha>());
        l->Ancorar(dgr::ExtremoOrigem, de);
        l->Ancorar(dgr::ExtremoDestino, para);
        return l;
    }

    // Members are destroyed in reverse order: exe goes first, while the lists, settings and group
    // it was given still exist, and the temporary folder goes last.
    QTemporaryDir tmp;
    QString pasta;
    QString raiz;
    DialogosRoteiro dialogos;
    std::unique_ptr<Biblioteca> bib;
    std::unique_ptr<Opcoes> opcoes;
    GrupoTeste grupo;
    ListaGlobalBPLs modulos{QString()};
    std::unique_ptr<ListaGlobalEquips> equips;
    std::unique_ptr<ProjetoExe> exe;
};
