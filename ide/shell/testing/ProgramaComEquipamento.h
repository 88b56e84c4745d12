#pragma once

// A program folder of the test's own with the test equipment and interface packages: an
// equipment project's options open over it without a box. Declare it before the projects.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "Caminhos.h"
#include "ListaGlobalEquips.h"

struct ProgramaComEquipamento {
    // "Teste" (a.equip), whose package answers, and with `vazio` "Vazio" (b.equip), whose package
    // exports nothing; the interface packages of the shell's fixtures named.
    explicit ProgramaComEquipamento(std::initializer_list<const char*> interfaces = {"EndTeste.so"},
                                    bool vazio = false) {
        DefinirPastaPrograma(tmp.path());
        const QString equips = tmp.path() + "/Equipamentos";
        EscreverArquivo(equips + "/a.equip",
                        R"(<equipamento nome="Teste" id="1" bpl="EquipTeste" dmem="1" pmem="1"
            rstack="1" dstack="1" configs="1" acumuls="1"/>)");
        CopiarPacote("Equipamentos", "EquipTeste.so", equips);
        if (vazio) {
            EscreverArquivo(equips + "/b.equip",
                            R"(<equipamento nome="Vazio" id="2" bpl="EquipVazio" dmem="1" pmem="1"
            rstack="1" dstack="1" configs="1" acumuls="1"/>)");
            CopiarPacote("Equipamentos", "EquipVazio.so", equips);
        }
        QDir().mkpath(tmp.path() + "/Interfaces");
        for (const char* i : interfaces)
            EXPECT_TRUE(QFile::copy(QStringLiteral(DRAVIK_FIXTURES_SHELL "/Interfaces/") + i,
                                    tmp.path() + "/Interfaces/" + i));
        registro = std::make_unique<ListaGlobalEquips>(equips);
        registro->Carregar();
    }
    ~ProgramaComEquipamento() { DefinirPastaPrograma(QString()); }
    ProgramaComEquipamento(const ProgramaComEquipamento&) = delete;
    ProgramaComEquipamento& operator=(const ProgramaComEquipamento&) = delete;

    // The test equipment's defaults: 8 + 2 * version bytes, byte i = version * 16 + i, the last
    // the sum.
    static std::vector<std::uint8_t> Padrao(int versao) {
        std::vector<std::uint8_t> b(static_cast<std::size_t>(8 + 2 * versao));
        std::uint8_t soma = 0;
        for (std::size_t i = 0; i + 1 < b.size(); ++i)
            soma = static_cast<std::uint8_t>(soma + (b[i] = static_cast<std::uint8_t>(versao * 16 + i)));
        b.back() = soma;
        return b;
    }

    QTemporaryDir tmp;
    std::unique_ptr<ListaGlobalEquips> registro;
};
