#pragma once

// The page of one BACnet client request: service, remote device, object and property, index,
// write options, descriptions and the block parameters that time the request. It loads every
// value when built and writes back those its request's type shows in Aplicar; it refuses only a
// block that lacks a parameter it writes.

#include <cstdint>
#include <memory>

#include "ContratoModulo.h"
#include "TFrameModuloGenerico.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace kit {
class AbasIntervalo;
}

namespace bacc {

class TFrameBACCPropertyEditor : public TFrameModuloGenerico {
public:
    TFrameBACCPropertyEditor(QWidget* dono, LeituraEscritaModuloGenerica* bloco);
    ~TFrameBACCPropertyEditor() override;

    bool Aplicar() override;

    // The type number of the chosen object entry; for the proprietary entry, the typed number.
    int GetTipoSelecionado() const;
    // The entry of a type number: its own, else the proprietary one with the number typed in.
    int SelecionarTipo(int tipo);

    static std::uint32_t GetTipo(std::uint32_t id);
    static std::uint32_t GetInstancia(std::uint32_t id);
    static std::uint32_t MontarObjeto(std::uint32_t tipo, std::uint32_t instancia);

private:
    void PreencherObjetos();
    void PreencherPropriedades();
    void Carregar();
    void comboObjectChange();
    void comboPropertyChange();
    void checkIndexClick();
    void checkWritePriorityClick();
    QString Valor(const char* nome) const;
    bool Leitura() const;
    bool Escrita() const;
    QString Tipo() const;
    QString Subtipo() const;

    LeituraEscritaModuloGenerica* bloco_;

    QTabWidget* pageContent_;
    QWidget* tabBacnet_;
    QComboBox* comboService_;
    QSpinBox* editDeviceID_;
    QComboBox* comboObject_;
    QSpinBox* editCustomObject_;
    QSpinBox* editInstance_;
    QComboBox* comboProperty_;
    QSpinBox* editCustomProperty_;
    QCheckBox* checkIndex_;
    QSpinBox* editIndex_;
    QCheckBox* checkWritePriority_;
    QSpinBox* editWritePriority_;
    QComboBox* comboWriteType_;
    QLineEdit* editDescription_;
    QLineEdit* editShortDescr_;
    QCheckBox* checkReliability_;
    QCheckBox* checkUseRPM_;
    std::unique_ptr<kit::AbasIntervalo> intervalo_;
};

} // namespace bacc
