#include "VarObj.h"

#include "MensagensCompilador.h"
#include "Windows1252.h"

VarObj::VarObj(std::string nome, TipoVar tipo, bool importado, unsigned valor, unsigned tamanho)
    : DiretivaReferenciasObj(std::move(nome), importado, valor), tipo(tipo), tamanho(tamanho) {}

VarObj::~VarObj() = default;

namespace {

struct NomesTipo {
    const char* interno;
    const char* usuario;
};

// Indexed by TipoVar; 6 and 10 come from the string table.
constexpr NomesTipo kNomes[] = {
    {"Bit", "Bool"},    {"U8", "U8"},     {"S8", "S8"},      {"S16", "S16"},     {"U16", "U16"},
    {"U32", "U32"},     {"S32", nullptr}, {"Float", "Real"}, {"Array", "Array"}, {"DynArray", "DynArray"},
    {nullptr, nullptr},
};

} // namespace

std::string VarObj::GetNomePorTipo(TipoVar tipo, bool nomesUsuario) {
    if (tipo > tvInvalido)
        return std::string();
    if (tipo == tvInvalido)
        return mensagens::Texto(mensagens::NomeInvalido);
    if (tipo == tvS32 && nomesUsuario)
        return mensagens::Texto(mensagens::NomeInteiro);
    return nomesUsuario ? kNomes[tipo].usuario : kNomes[tipo].interno;
}

TipoVar VarObj::GetTipoPorNome(const std::string& nome, bool nomesUsuario) {
    const std::string n = win1252::MinusculasUtf8(nome);
    const std::pair<const char*, TipoVar> ordem[] = {
        {nomesUsuario ? "bool" : "bit", tvBit},
        {"u8", tvU8},
        {"s8", tvS8},
        {"u16", tvU16},
        {"s16", tvS16},
        {"u32", tvU32},
        {nomesUsuario ? mensagens::Texto(mensagens::NomeInteiroMinusculo) : "s32", tvS32},
        {nomesUsuario ? "real" : "float", tvFloat},
        {"array", tvArray},
        {"dynarray", tvDynArray},
        {mensagens::Texto(mensagens::NomeInvalidoMinusculo), tvInvalido},
    };
    for (const auto& [texto, tipo] : ordem)
        if (n == texto)
            return tipo;
    return tvInvalido;
}

int VarObj::GetTamanhoPorTipo(TipoVar tipo) {
    // The exported answer tells the invalid type apart from the arrays.
    return tipo == tvInvalido ? -1 : TamanhoTipoVar(tipo);
}
