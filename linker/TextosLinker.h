/*
 * Gives each linker message a number and declares the two functions that turn it into text, Texto
 * for the raw template and Formatar for the finished message.
 */
#pragma once

// The linker's own string table. Texts are UTF-8; "%s" is filled in order by Formatar.

#include <string>
#include <vector>

namespace kylinker {

// Unscoped with an int base, so a value passes straight to the int parameters below. A new value
// also needs a case in Texto, or its message comes out empty.
enum IdTexto : int {
    kNaoCarregado = 2000,
    kErroMD5 = 2001,
    kErroIndices = 2002,
    kErroHeader = 2003,
    kErroEscreverIndices = 2004,
    kErroTabelaVetores = 2005,
    kErroSecoes = 2006,
    kMemoriaPrograma = 2007,
    kMemoriaDados = 2008,
    kConfiguracoes = 2009,
    kAcumuladores = 2010,
    kEspacosOcupados = 2011,
    kErroTamanhoSecoes = 2012,
    kLibNaoEncontrada = 2013,
    kPmemExcedida = 2014,
    kDmemExcedida = 2015,
    kVarNaoEncontrada = 2016,
    kLibNaoExporta = 2017,
    kExportRepetido = 2018,
    kObjetoInvalido = 2019,
    kSemEquipamento = 2020,
    kSemProjeto = 2021,
    kRefForaDoCodigo = 2022,
    kRefInvalida = 2023,
    kSemEntrada = 2024,
    kNaoLinkado = 2025,
    kNaoGravado = 2026,
    kUmaLinkagem = 2027,
    kLabelNaoEncontrado = 2028,
};

const char* Texto(int id);
std::string Formatar(int id, const std::vector<std::string>& args);

} // namespace kylinker
