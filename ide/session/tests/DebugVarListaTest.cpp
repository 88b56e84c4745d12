// Debug watch lists read from "ListasDebug": translation, unknown lists and values, other extensions.

#include "DebugVarListaCollection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The ASSERT returns from this helper only; the calling test goes on and is still marked as
// failed.
void Escrever(const QString& caminho, const QByteArray& texto) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

} // namespace

// Only .list files count: were Estados.txt read as well, "1" could come out as "Outro". A value
// found is shown as its text with the value as asked in brackets; an unknown value or list gives
// the value back unchanged.
TEST(ListasDebug, TraduzValoresDasListasDaPasta) {
    QTemporaryDir d;
    Escrever(d.path() + "/Estados.list", "0=Parada\r\n1=Marcha\r\nT=Ligado\r\n");
    Escrever(d.path() + "/Estados.txt", "1=Outro\n");
    Escrever(d.path() + "/Modos.list", "1=Aquecimento \xe9\n"); // Windows-1252
    DebugVarListaCollection c;
    c.Carregar(d.path());
    EXPECT_EQ(c.GetTexto("Estados", "1"), "Marcha (1)");
    EXPECT_EQ(c.GetTexto("Estados", "t"), "Ligado (t)"); // the value part without regard to case
    EXPECT_EQ(c.GetTexto("Estados", "2"), "2");
    EXPECT_EQ(c.GetTexto("Inexistente", "1"), "1");
    EXPECT_EQ(c.GetTexto("Modos", "1"), QString::fromUtf8("Aquecimento é (1)"));
    QStringList nomes;
    c.GetNomes(nomes);
    EXPECT_EQ(nomes, QStringList({"", "Estados", "Modos"}));
}

// The list starts with an "x" to show that GetNomes replaces what the caller's list held.
TEST(ListasDebug, PastaAusenteDeixaSoAEntradaVazia) {
    DebugVarListaCollection c;
    c.Carregar(QDir::tempPath() + "/nao-existe-listas-debug");
    QStringList nomes{"x"};
    c.GetNomes(nomes);
    EXPECT_EQ(nomes, QStringList({""}));
}
