/*
 * Checks that the list owns the pointers it is given. Items count themselves in a static counter,
 * which each test resets first, so a leak or a double deletion shows as a wrong number.
 */
#include <gtest/gtest.h>

#include "ListaGenerica.h"

namespace {

struct Contado {
    static inline int vivos = 0;
    int valor;
    explicit Contado(int v) : valor(v) { ++vivos; }
    // Copies must count too, since the destructor takes one off for every object.
    Contado(const Contado& o) : valor(o.valor) { ++vivos; }
    ~Contado() { --vivos; }
};

TEST(ListaGenerica, LimparDeletesEachItemOnceAndTwiceIsHarmless) {
    Contado::vivos = 0;
    ListaGenerica<Contado> lista;
    lista.Limpar(); // empty: nothing happens
    lista.Add(new Contado(1));
    lista.Add(new Contado(2));
    EXPECT_EQ(Contado::vivos, 2);
    // The list must also forget its pointers, or the next Limpar would delete them again.
    lista.Limpar();
    EXPECT_EQ(Contado::vivos, 0);
    EXPECT_EQ(lista.Count(), 0u);
    lista.Limpar();
    EXPECT_EQ(Contado::vivos, 0);
}

TEST(ListaGenerica, CopyIsDeepAndIndependent) {
    Contado::vivos = 0;
    ListaGenerica<Contado> original;
    original.Add(new Contado(7));
    original.Add(new Contado(9));
    {
        ListaGenerica<Contado> copia(&original);
        ASSERT_EQ(copia.Count(), 2u);
        EXPECT_NE(copia[0], original[0]);
        EXPECT_EQ(copia[0]->valor, 7);
        EXPECT_EQ(copia[1]->valor, 9);
        // Two originals and two copies; leaving the block must delete only the copies.
        EXPECT_EQ(Contado::vivos, 4);
    }
    EXPECT_EQ(Contado::vivos, 2);
    EXPECT_EQ(original[1]->valor, 9);
}

TEST(ListaGenerica, DestructorDeletesItems) {
    Contado::vivos = 0;
    {
        ListaGenerica<Contado> lista;
        lista.Add(new Contado(1));
    }
    EXPECT_EQ(Contado::vivos, 0);
}

} // namespace
