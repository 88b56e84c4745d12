// The installed sample data as the program reads it: the library loads without a message and every
// block previews (one sheet of all of them for a reviewer), every controller package has its
// description, the watch lists translate and the manuals menu names files that exist.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <set>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "Biblioteca.h"
#include "BlocoLib.h"
#include "Caminhos.h"
#include "DebugVarListaCollection.h"
#include "DialogosRoteiro.h"
#include "Equipamento.h"
#include "ListaBlocosLib.h"
#include "ListaGlobalEquips.h"
#include "OziLink.h"
#include "PreviaBloco.h"
#include "diagram/Desenho.h"

namespace {

const QString kDist = QStringLiteral(DRAVIK_DIST_DIR);

struct Entrada {
    QString categoria;
    BlocoLib* bloco;
};

void Listar(ListaBlocosLib* l, const QString& categoria, std::vector<Entrada>& v) {
    for (LibObj* o : l->itens) {
        if (o->tipo == 0)
            Listar(static_cast<ListaBlocosLib*>(o), o->nome, v);
        else
            v.push_back({categoria, static_cast<BlocoLib*>(o)});
    }
}

TEST(AmostraBiblioteca, CarregaSemMensagemEMostraCadaBloco) {
    DialogosRoteiro dialogos;
    Biblioteca bib(kDist + QStringLiteral("/Biblioteca"));
    bib.Carregar();
    EXPECT_TRUE(dialogos.caixas.empty()) << dialogos.caixas.front().texto.toStdString();

    std::vector<Entrada> blocos;
    Listar(bib.GetRaiz(), QString(), blocos);
    std::set<QString> categorias;
    for (const Entrada& e : blocos)
        categorias.insert(e.categoria);
    // The basic library's categories; module packages may bring categories of their own.
    const std::set<QString> basicas{"Aritmetica", "Comparacao", "Controle",      "Escalonamento",
                                    "Logica",     "Pontos",     "Temporizadores"};
    for (const QString& c : basicas)
        EXPECT_TRUE(categorias.contains(c)) << c.toStdString();

    // One sheet: five previews a row, each with its category and name beneath.
    const QSize celula(220, 150);
    const int colunas = 5;
    const int linhas = (static_cast<int>(blocos.size()) + colunas - 1) / colunas;
    QImage folha(celula.width() * colunas, celula.height() * linhas, QImage::Format_ARGB32);
    folha.fill(Qt::white);
    QPainter pintor(&folha);
    for (std::size_t i = 0; i < blocos.size(); ++i) {
        const BlocoLib& b = *blocos[i].bloco;
        SCOPED_TRACE(b.arquivo.toStdString());
        if (basicas.contains(blocos[i].categoria)) { // a description, help in Portuguese and English
            EXPECT_FALSE(b.descricao.isEmpty());
            EXPECT_TRUE(b.ajuda.startsWith("{\\rtf1"));
            EXPECT_TRUE(b.ajudaEN.startsWith("{\\rtf1"));
        }

        // The drawing loads, and every pin is bound to a variable of the block.
        QString erro;
        std::unique_ptr<dgr::Desenho> d = PreviaBloco::Criar(b, &erro);
        ASSERT_TRUE(d) << erro.toStdString();
        int pinos = 0;
        for (int c = 0; c < d->NumControles(); ++c)
            if (auto* l = dynamic_cast<OziLink*>(d->ControleIndice(c))) {
                ++pinos;
                EXPECT_NE(l->GetVar(), nullptr) << l->nomeVar().toStdString();
            }
        EXPECT_GT(pinos, 0);

        const QImage previa = PreviaBloco::Renderizar(b, QSize(celula.width() - 20, celula.height() - 30));
        int pintados = 0;
        for (int y = 0; y < previa.height(); y += 2)
            for (int x = 0; x < previa.width(); x += 2)
                pintados +=
                    previa.pixelColor(x, y) != QColor(Qt::white) && previa.pixelColor(x, y).alpha() > 0;
        EXPECT_GT(pintados, 50);
        const int cx = static_cast<int>(i) % colunas * celula.width();
        const int cy = static_cast<int>(i) / colunas * celula.height();
        pintor.drawImage(cx + 10, cy + 4, previa);
        pintor.drawText(QRect(cx, cy + celula.height() - 24, celula.width(), 20), Qt::AlignCenter,
                        blocos[i].categoria + " / " + b.nome);
    }
    pintor.end();
    QDir().mkpath(QFileInfo(QStringLiteral(FOLHA_PNG)).absolutePath());
    EXPECT_TRUE(folha.save(QStringLiteral(FOLHA_PNG)));
}

// The point blocks the sample uses name the I/O module's kind; every controller lists its points.
TEST(AmostraEquipamentos, UmaDescricaoPorPacoteComPontosEModulos) {
    DialogosRoteiro dialogos;
    ListaGlobalEquips equips(kDist + QStringLiteral("/Equipamentos"));
    equips.Carregar();
    EXPECT_TRUE(dialogos.caixas.empty());

    QStringList pacotes =
        QDir(kDist + QStringLiteral("/Equipamentos")).entryList({"*" + SufixoPacote()}, QDir::Files);
    ASSERT_FALSE(pacotes.isEmpty());
    for (const QString& pacote : pacotes) {
        SCOPED_TRACE(pacote.toStdString());
        const QString modelo = QFileInfo(pacote).completeBaseName();
        const Equipamento* e = equips.GetEquipamentoPorArquivo(modelo + ".equip");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(ResolverPacote(kDist + QStringLiteral("/Equipamentos"), e->bpl),
                  kDist + QStringLiteral("/Equipamentos/") + pacote);
        EXPECT_GT(e->id, 0);
        EXPECT_GE(e->pmem, 16384);
        EXPECT_GE(e->dmem, 4096);
        EXPECT_TRUE(e->SuportaModulo("io__"));
        EquipLista* l = nullptr;
        for (const char* lista : {"IO_AI", "IO_BI", "IO_BO"}) {
            ASSERT_TRUE(e->GetLista(QString::fromLatin1(lista), &l)) << lista;
            EXPECT_GT(l->Count(), 0);
        }
    }
    EXPECT_EQ(equips.Count(), static_cast<std::size_t>(pacotes.size())); // no description without package
}

TEST(AmostraListasEManuais, ListasTraduzemEOMenuApontaArquivosQueExistem) {
    DebugVarListaCollection listas;
    listas.Carregar(kDist + QStringLiteral("/ListasDebug"));
    EXPECT_EQ(listas.GetTexto("Logico", "1"), "Ligado (1)");
    EXPECT_EQ(listas.GetTexto("Logico", "t"), "Ligado (t)");
    EXPECT_EQ(listas.GetTexto("ModoOperacao", "2"), QString::fromUtf8("Resfriamento (2)"));
    EXPECT_EQ(listas.GetTexto("ModoOperacao", "9"), "9");

    pugi::xml_document menu;
    ASSERT_TRUE(menu.load_file(QFile::encodeName(kDist + QStringLiteral("/manuais.xml")).constData()));
    int itens = 0;
    for (pugi::xml_node item : menu.child("menu").children("item")) {
        const QString arquivo = QString::fromUtf8(item.text().get());
        if (arquivo == "-")
            continue;
        ++itens;
        EXPECT_TRUE(QFileInfo::exists(kDist + QStringLiteral("/Manuais/") + arquivo))
            << arquivo.toStdString();
    }
    EXPECT_GE(itens, 1);

    // The About box's "Manual" is the PDF form of the graphic language manual.
    QFile pdf(kDist + QStringLiteral("/Manuais/Linguagem Grafica.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 1000);
}

// The manual names the files the program writes: every project file extension it names is one the
// sample group's files have.
TEST(AmostraListasEManuais, OManualNomeiaAsExtensoesDosArquivosDoPrograma) {
    QFile manual(kDist + QStringLiteral("/Manuais/Linguagem Grafica.html"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(manual.readAll());
    std::set<QString> daAmostra;
    for (QDirIterator it(QStringLiteral(DRAVIK_AMOSTRA), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        daAmostra.insert(QFileInfo(it.next()).suffix());
    const QRegularExpression extensao(QStringLiteral("<code>\\.(dv\\w+)</code>"));
    int nomeadas = 0;
    for (auto m = extensao.globalMatch(texto); m.hasNext(); ++nomeadas) {
        const QString e = m.next().captured(1);
        EXPECT_TRUE(daAmostra.count(e)) << e.toStdString();
    }
    EXPECT_GE(nomeadas, 3);
}

} // namespace
