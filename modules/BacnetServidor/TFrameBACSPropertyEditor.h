#pragma once

#include <QHash>
#include <QString>

#include <cstddef>
#include <string_view>
#include <vector>

#include "ObjetosBACS.h"
#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QComboBox;
class QTabWidget;
class QWidget;

namespace bacs {

// The page of a BACnet object block of the general kinds: instance, name, description and, by
// kind, unit, initial value, state texts, exceptions or dates, trend log threshold, the intrinsic
// alarm of outputs and the notification settings. Built, read, checked and written from the tables
// of ObjetosBACS.h.
class TFrameBACSPropertyEditor : public TFrameModuloGenerico {
public:
    // Null when a stored whole number does not read as one; `motivo` then says which.
    static TFrameBACSPropertyEditor* Criar(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                           QString* motivo = nullptr);

    bool Aplicar() override;

    // The engineering units, each text with its code as the item's data, sorted by text.
    static void PreencherUnidades(QComboBox* lista);
    // Selects the unit of that code; nothing selected when no item has it.
    static void SelecionarUnidade(QComboBox* lista, int codigo);
    // A whole number from minimo to maximo, or one message and false.
    static bool ValidarFaixaInteiro(QWidget* dono, const QString& texto, int minimo, int maximo,
                                    const QString& rotulo);
    static bool ValidarFloat(QWidget* dono, const QString& texto);
    // Blanks and control characters at both ends do not make a name.
    static bool NomeVazio(const QString& texto);
    static void Avisar(QWidget* dono, const QString& texto);
    // Enabled fields in the window colour, disabled ones in the button colour.
    static void Ativar(QWidget* campo, bool ativo, bool pintar = true);

private:
    struct Usada {
        const objetos::Ligacao* ligacao;
        QWidget* campo;
        bool lida; // read when the page opens
    };

    TFrameBACSPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Carregar();
    const objetos::ObjetoBACS& Descritor() const;
    // The rows of the block's type that count for its subtype and version, in order.
    std::vector<Usada> Usadas() const;
    // Shows a row of the page, or hides it.
    void MostrarLinha(const objetos::Campo& c, bool visivel);
    // Shows the field a row uses, with its caption and frame, in the type's caption and range.
    void Mostrar(const Usada& u);
    bool Ler(const Usada& u);
    bool Verificar(const Usada& u);
    // A list that takes typing holds one of its items (selected then), else OK is refused.
    bool VerificarItem(QComboBox& lista, std::string_view campo);
    void Gravar(const std::vector<Usada>& usadas, std::size_t i);
    // A stored whole number, or false with the reason kept.
    bool LerInteiro(const QString& nome, const QString& texto, qint64& valor);
    // Whether a field is switched on: it has no check box of its own, or that is checked.
    bool Ligado(std::string_view campo) const;
    QWidget* Widget(std::string_view nome) const;

    // A module value, block parameter or configuration value.
    QString Valor(objetos::Onde onde, const QString& nome) const;
    void PorValor(objetos::Onde onde, const QString& nome, const QString& valor);

    LeituraEscritaModuloGenerica* bloco_;
    QString objeto_;
    QString subtipo_;
    int version_ = 0;
    QString motivo_;

    QTabWidget* paginas_;
    // Every field, caption, unit and frame of the page by its name.
    QHash<QString, QWidget*> widgets_;
    // The texts the fields were opened with.
    QHash<QString, QString> lidos_;
};

} // namespace bacs
