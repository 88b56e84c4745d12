/*
 * Stores a variable's type and size beside the name, import flag and value held by its base, and
 * hands type questions to the shared type functions, answering just the invalid type's size
 * itself.
 */
#include "VarObj.h"

VarObj::VarObj(std::string nome, TipoVar tipo, bool importado, unsigned valor, unsigned tamanho)
    : DiretivaReferenciasObj(std::move(nome), importado, valor), tipo(tipo), tamanho(tamanho) {}

VarObj::~VarObj() = default;

std::string VarObj::GetNomePorTipo(TipoVar tipo, bool nomesUsuario) {
    return std::string(NomeTipoVar(tipo, nomesUsuario));
}

TipoVar VarObj::GetTipoPorNome(const std::string& nome, bool nomesUsuario) {
    return TipoVarPorNome(nome, nomesUsuario);
}

int VarObj::GetTamanhoPorTipo(TipoVar tipo) {
    // The exported answer tells the invalid type apart from the arrays.
    return tipo == tvInvalido ? -1 : TamanhoTipoVar(tipo);
}
