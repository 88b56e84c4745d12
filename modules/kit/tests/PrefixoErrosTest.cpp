// An exception that leaves a package's table builder is one error line that still names the
// package, whichever package it is.

#include <gtest/gtest.h>

#include "BlocoFalso.h"
#include "PacoteModuloTeste.h"

TEST(PrefixoErros, AnExceptionLineKeepsThePackagesPrefix) {
    struct Caso {
        const char* pacote;
        QString prefixo;
    };
    const Caso casos[] = {
        {"MPBUS", "MP-BUS: "},       {"BacnetServidor", "BACS: "}, {"ModbusMaster", "MDBM: "},
        {"ClienteBacnet", "BACC: "}, {"TAGS", "TAGS: "},           {"SMS", "SMS1: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pacote);
        kit::PacoteModuloTeste pacote(c.pacote);
        ListaBlocosModulo blocos;
        auto* b = new kit::BlocoFalso;
        b->lancarEmPadrao = true; // a failing library lookup throws inside the builder
        blocos.Add(b);
        const kit::Compilado r = pacote.Compilar(blocos);
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.erros.empty());
        EXPECT_EQ(r.erros.back().texto.toStdString(), (c.prefixo + "biblioteca indisponível").toStdString());
    }
}
