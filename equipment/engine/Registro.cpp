/*
 * Holds the settings of a model as one value entry per table field, in table order, so a field's
 * index serves both lists. Access by name goes through Checado, which verifies name, type and
 * element; access by index checks bounds only. The record keeps a pointer to the model, which must
 * outlive it.
 */
#include "Registro.h"

#include <bit>
#include <stdexcept>

namespace equip {

Registro::Registro(const Modelo& modelo, const SenhasPadrao& senhas) : modelo_(&modelo) {
    valores_.reserve(modelo.campos.size());
    for (const DefCampo& d : modelo.campos) {
        Valor v;
        switch (d.tipo) {
        case TipoCampo::Texto:
            v.texto = d.senha == Senha::Web   ? senhas.web
                      : d.senha == Senha::Sms ? senhas.sms
                                              : std::string(d.padraoTexto);
            break;
        case TipoCampo::Real:
            // Reals share the integer vector as raw bits: 1.0f is stored as 0x3F800000.
            v.num.assign(d.quantidade, std::bit_cast<std::uint32_t>(d.padraoReal));
            break;
        case TipoCampo::Inteiro:
            // An explicit list of defaults also sets the number of elements; quantidade and the
            // display password apply only when that list is empty.
            if (!d.padroes.empty())
                v.num.assign(d.padroes.begin(), d.padroes.end());
            else
                v.num.assign(d.quantidade, d.senha == Senha::Display ? senhas.display : d.padrao);
            break;
        }
        valores_.push_back(std::move(v));
    }
}

// Linear search by exact name; if a name occurred twice, the first entry would be used.
std::size_t Registro::Indice(std::string_view campo) const {
    for (std::size_t i = 0; i < modelo_->campos.size(); ++i)
        if (modelo_->campos[i].nome == campo) return i;
    throw std::out_of_range("campo desconhecido: " + std::string(campo));
}

const Registro::Valor& Registro::Checado(std::string_view campo, std::size_t elemento, TipoCampo tipo) const {
    const std::size_t i = Indice(campo);
    if (modelo_->campos[i].tipo != tipo)
        throw std::invalid_argument("tipo errado do campo " + std::string(campo));
    // Text fields have no numeric elements, so the element check is skipped for them.
    if (tipo != TipoCampo::Texto && elemento >= valores_[i].num.size())
        throw std::out_of_range("elemento fora do campo " + std::string(campo));
    return valores_[i];
}

std::uint32_t Registro::Num(std::string_view campo, std::size_t elemento) const {
    return Checado(campo, elemento, TipoCampo::Inteiro).num[elemento];
}

float Registro::Real(std::string_view campo, std::size_t elemento) const {
    return std::bit_cast<float>(Checado(campo, elemento, TipoCampo::Real).num[elemento]);
}

const std::string& Registro::Texto(std::string_view campo) const {
    return Checado(campo, 0, TipoCampo::Texto).texto;
}

void Registro::DefinirNum(std::string_view campo, std::size_t elemento, std::uint32_t valor) {
    // The cast is valid because this method is non-const and valores_ is therefore a modifiable
    // member; it lets the setters reuse the checks of Checado.
    const_cast<Valor&>(Checado(campo, elemento, TipoCampo::Inteiro)).num[elemento] = valor;
}

void Registro::DefinirReal(std::string_view campo, std::size_t elemento, float valor) {
    const_cast<Valor&>(Checado(campo, elemento, TipoCampo::Real)).num[elemento] =
        std::bit_cast<std::uint32_t>(valor);
}

void Registro::DefinirTexto(std::string_view campo, std::string texto) {
    const_cast<Valor&>(Checado(campo, 0, TipoCampo::Texto)).texto = std::move(texto);
}

// No type check here: on a Real this gives the raw bits, and on a text field at() throws because
// num is empty.
std::uint32_t& Registro::Bruto(std::size_t campo, std::size_t elemento) {
    return valores_.at(campo).num.at(elemento);
}
std::uint32_t Registro::Bruto(std::size_t campo, std::size_t elemento) const {
    return valores_.at(campo).num.at(elemento);
}
// On a numeric field this returns its unused string instead of failing.
std::string& Registro::TextoBruto(std::size_t campo) {
    return valores_.at(campo).texto;
}
const std::string& Registro::TextoBruto(std::size_t campo) const {
    return valores_.at(campo).texto;
}

} // namespace equip
