#pragma once

// What the dialogs of the four interface packages share: the form with its "Salvar" and
// "Cancelar" buttons and a column of labelled controls (the IPv4 address field is the program's one), the
// computer's IPv4 addresses, and the flow of the two dialog exports. Each package links its own copy.

#include <QDialog>

#include <cstdint>
#include <exception>
#include <optional>

#include "EditIPv4.h"

class QComboBox;
class QFormLayout;
class QSpinBox;

namespace kydialogos {

class FormularioInterface : public QDialog {
public:
    FormularioInterface(QWidget* dono, const QString& titulo);

    // "Salvar" closes the form only when the local interface and Validar accept its fields.
    void accept() override;

protected:
    virtual bool Validar() { return true; }
    // False, with a message and the field focused, while the field holds no complete address.
    bool IPv4Valido(widgets::EditIPv4* campo);
    QSpinBox* NovoSpin(const QString& rotulo, const char* nome, int minimo, int maximo, int passo = 1);
    QComboBox* NovaLista(const QString& rotulo, const char* nome, const QStringList& itens, bool editavel);
    widgets::EditIPv4* NovoIPv4(const QString& rotulo, const char* nome);
    // The "Interface local:" box of a network transport: any text of at most `maxCaracteres`,
    // offered the computer's addresses each time the form shows; "Salvar" takes it empty (every
    // interface) or as one whole IPv4 address.
    QComboBox* NovaInterfaceLocal(int maxCaracteres);
    // Its text as the block stores it: empty, or an address in its plain form ("010.0.0.1" is
    // "10.0.0.1"); none while it is neither.
    std::optional<QString> InterfaceLocal() const;
    void showEvent(QShowEvent* e) override;
    QFormLayout* campos_;

private:
    bool Recusar(QWidget* campo, const QString& texto);
    QComboBox* interfaceLocal_ = nullptr;
};

// An address form whose control is a spin edit over [minimo, maximo]: it shows Endereco when
// shown and takes the control's value when hidden, whichever button closed it.
class FormularioEnderecoNumero : public FormularioInterface {
public:
    FormularioEnderecoNumero(QWidget* dono, const QString& rotulo, int minimo, int maximo);
    unsigned Endereco = 0;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QSpinBox* spin_;
};

// The computer's IPv4 addresses as dotted text, loopback included.
QStringList EnderecosIPv4Locais();

// A combo box's selection as an index into its list, or -1; and back.
int Selecao(const QComboBox* lista);

// False when the host runs no widget application, where no dialog can be shown.
bool PodeMostrar();

// The configuration dialog export: a block of the wrong size can be neither shown nor stored,
// and answers false; a null block shows the dialog and touches nothing.
template <class Formulario, class Bloco>
bool MostrarConfig(QWidget* dono, void* bloco, int* tamanho, int tamanhoCerto) {
    try {
        if (bloco != nullptr && (tamanho == nullptr || *tamanho != tamanhoCerto))
            return false;
        if (!PodeMostrar())
            return false;
        Formulario f(dono);
        auto* b = static_cast<Bloco*>(bloco);
        if (b != nullptr)
            f.Carregar(b);
        const bool ok = f.exec() == QDialog::Accepted;
        if (ok && b != nullptr)
            f.Salvar(b);
        return ok;
    } catch (...) {
        return false;
    }
}

// The address dialog export.
template <class Formulario> bool MostrarEndereco(QWidget* dono, unsigned* endereco) {
    try {
        if (endereco == nullptr || !PodeMostrar())
            return false;
        Formulario f(dono);
        f.Endereco = *endereco;
        if (f.exec() != QDialog::Accepted)
            return false;
        *endereco = f.Endereco;
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace kydialogos

// The two dialog exports of a package: its configuration form over blocks of ns::kTamanhoBloco
// bytes, and its address form.
#define KY_EXPORTS_DIALOGOS(ns, FormConfig, FormEndereco)                                                    \
    DRAVIK_EXPORTA bool _ShowConfigDialog(QWidget* dono, void* bloco, int* tamanho) {                        \
        return kydialogos::MostrarConfig<ns::FormConfig, std::uint8_t>(dono, bloco, tamanho,                 \
                                                                       ns::kTamanhoBloco);                   \
    }                                                                                                        \
    DRAVIK_EXPORTA bool _ShowAddressDialog(QWidget* dono, unsigned* endereco) {                              \
        return kydialogos::MostrarEndereco<ns::FormEndereco>(dono, endereco);                                \
    }
