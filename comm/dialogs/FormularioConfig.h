#pragma once

// The configuration form of a package over its record C: each control is bound to one member, so
// the form shows a block's record (Carregar) and writes the block back (Salvar) from the record read
// out of it with the controls' values: members and bytes no control shows stay as they were.

#include "FormularioInterface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kydialogos {

template <class C> class FormularioConfig : public FormularioInterface {
public:
    using Ler = C (*)(const std::uint8_t*);
    using Escrever = void (*)(const C&, std::uint8_t*);

    // ler and escrever are the package's codec of its block.
    FormularioConfig(QWidget* dono, const QString& titulo, Ler ler, Escrever escrever)
        : FormularioInterface(dono, titulo), ler_(ler), escrever_(escrever) {}

    void Carregar(const std::uint8_t* bloco) { Mostrar(ler_(bloco)); }
    void Salvar(std::uint8_t* bloco) {
        C c = ler_(bloco);
        Colher(c);
        escrever_(c, bloco);
    }

protected:
    // The record on the controls, and the controls into the record, in the order they were bound.
    virtual void Mostrar(const C& c) {
        for (const Vinculo& v : vinculos_)
            v.mostrar(c);
    }
    virtual void Colher(C& c) {
        for (const Vinculo& v : vinculos_)
            v.colher(c);
    }

    // A number: a value beyond the spin box's range shows as the nearest limit.
    template <class T, class Dono> QSpinBox* Vincular(QSpinBox* spin, T Dono::*membro) {
        vinculos_.push_back({[spin, membro](const C& c) {
                                 const auto maximo = static_cast<std::uint64_t>(std::max(spin->maximum(), 0));
                                 spin->setValue(static_cast<int>(std::min<std::uint64_t>(c.*membro, maximo)));
                             },
                             [spin, membro](C& c) { c.*membro = static_cast<T>(spin->value()); }});
        return spin;
    }

    // A list whose items stand for valores, in order: a value no item stands for shows no
    // selection, and no selection keeps the record's value.
    template <class T, class Dono>
    QComboBox* Vincular(QComboBox* lista, T Dono::*membro, std::vector<T> valores) {
        vinculos_.push_back({[lista, membro, valores](const C& c) {
                                 const auto v = std::find(valores.begin(), valores.end(), c.*membro);
                                 lista->setCurrentIndex(
                                     v == valores.end() ? -1 : static_cast<int>(v - valores.begin()));
                             },
                             [lista, membro, valores](C& c) {
                                 const int i = lista->currentIndex();
                                 if (i >= 0 && static_cast<std::size_t>(i) < valores.size())
                                     c.*membro = valores[static_cast<std::size_t>(i)];
                             }});
        return lista;
    }

    // An IPv4 address, first octet in the most significant byte; an incomplete one stores 0.
    template <class Dono> widgets::EditIPv4* Vincular(widgets::EditIPv4* ip, std::uint32_t Dono::*membro) {
        vinculos_.push_back({[ip, membro](const C& c) { ip->DefinirValor(c.*membro); },
                             [ip, membro](C& c) {
                                 std::uint32_t valor = 0;
                                 c.*membro = ip->Valor(valor) ? valor : 0;
                             }});
        return ip;
    }

    template <class Dono> QCheckBox* Vincular(QCheckBox* caixa, bool Dono::*membro) {
        vinculos_.push_back({[caixa, membro](const C& c) { caixa->setChecked(c.*membro); },
                             [caixa, membro](C& c) { c.*membro = caixa->isChecked(); }});
        return caixa;
    }

    // The "Interface local:" box (NovaInterfaceLocal) over the record's text.
    template <class Dono> QComboBox* VincularInterfaceLocal(int maxCaracteres, std::string Dono::*membro) {
        QComboBox* caixa = NovaInterfaceLocal(maxCaracteres);
        vinculos_.push_back(
            {[caixa, membro](const C& c) { caixa->setEditText(QString::fromStdString(c.*membro)); },
             [this, membro](C& c) { c.*membro = InterfaceLocal().value_or(QString()).toStdString(); }});
        return caixa;
    }

private:
    struct Vinculo {
        std::function<void(const C&)> mostrar;
        std::function<void(C&)> colher;
    };
    Ler ler_;
    Escrever escrever_;
    std::vector<Vinculo> vinculos_;
};

} // namespace kydialogos
