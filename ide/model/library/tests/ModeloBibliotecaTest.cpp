/*
 * Checks the Qt item model that shows the library tree, using blocks written to a temporary
 * folder. The library loads first, the model is built over it, and indexes are compared with the
 * library's own objects, before and after a reload.
 */
#include <QAbstractItemModelTester>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "ArquivoBlocoLib.h"
#include "Biblioteca.h"
#include "ModeloBiblioteca.h"

namespace {

// Writes the object beside the definition, because a block without one is reported and left out of
// the tree.
void Bloco(const QString& caminho) {
    BlocoLib b;
    const auto v = ArquivoBlocoLib::Escrever(b);
    EscreverArquivo(caminho + ".bin",
                    QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size())));
    EscreverArquivo(caminho + ".kyobj", "obj");
}

TEST(ModeloBiblioteca, TreeOfTheLibrary) {
    QTemporaryDir tmp;
    Bloco(tmp.path() + "/A/x");
    Bloco(tmp.path() + "/A/B/y");
    Bloco(tmp.path() + "/z");
    DialogosRoteiro dialogos;
    Biblioteca bib(tmp.path());
    bib.Carregar();
    ModeloBiblioteca modelo(&bib);
    // Stays attached until the end, so the reload is checked too; a broken model rule aborts the
    // run.
    QAbstractItemModelTester verificador(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_EQ(modelo.rowCount(), 1);
    const QModelIndex raiz = modelo.index(0, 0);
    // The folder has a temporary name, so this text does not come from the path.
    EXPECT_EQ(modelo.data(raiz).toString(), "Biblioteca");
    EXPECT_EQ(modelo.GetObjPorNo(raiz), bib.GetRaiz());
    ASSERT_EQ(modelo.rowCount(raiz), 2);
    const QModelIndex a = modelo.index(0, 0, raiz);
    EXPECT_EQ(modelo.data(a).toString(), "A");
    EXPECT_EQ(modelo.data(modelo.index(1, 0, raiz)).toString(), "z");
    const QModelIndex b = modelo.index(0, 0, a);
    const QModelIndex y = modelo.index(0, 0, b);
    EXPECT_EQ(modelo.GetObjPorNo(y), bib.GetBlocoPorArquivo("a\\b\\y.bin"));
    EXPECT_EQ(modelo.parent(y), b);
    EXPECT_EQ(modelo.parent(a), raiz);
    EXPECT_FALSE(modelo.parent(raiz).isValid());
    EXPECT_FALSE(modelo.index(5, 0, raiz).isValid());

    QFile::remove(tmp.path() + "/z.bin");
    bib.Carregar();
    // The library must be loaded before the model is told. The root index is then asked for again,
    // since those taken earlier belong to the old tree.
    modelo.Recarregar();
    EXPECT_EQ(modelo.rowCount(modelo.index(0, 0)), 1);
}

} // namespace
