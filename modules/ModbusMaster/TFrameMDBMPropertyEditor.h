#pragma once

// The page of one Modbus master request: service, slave, function, register, format and byte
// order, register count, texts, and the interval with its change trigger. It loads every value
// when built and writes every value back in Aplicar.

#include <memory>

#include <QString>

#include "ContratoModulo.h"
#include "TFrameModuloGenerico.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace kit {
class AbasIntervalo;
} // namespace kit

namespace widgets {
class EditIPv4;
} // namespace widgets

namespace mdbm {

class TFrameMDBMPropertyEditor : public TFrameModuloGenerico {
public:
    TFrameMDBMPropertyEditor(QWidget* dono, LeituraEscritaModuloGenerica* bloco);
    ~TFrameMDBMPropertyEditor() override;

    // Writes back every value its request's kind shows. False, writing nothing, when an IP
    // service's address is no complete address or the block lacks a parameter it writes.
    bool Aplicar() override;

    // "485" for a name with "RTU", else "ip" for one with "UDP" or "TCP", else "error".
    static QString TipoServico(const QString& nome);
    // The function items (text, code) of a type and subtype.
    static QList<QPair<QString, int>> Funcoes(const QString& tipo, const QString& subtipo);

    void comboServiceChange();
    void CarregarEndereco();

private:
    void Carregar();
    QString Valor(const char* nome) const;
    bool Padrao(const char* nome, QString& valor) const;

    LeituraEscritaModuloGenerica* bloco_;

    QTabWidget* pageContent_;
    QWidget* tabModbus_;
    QComboBox* comboService_;
    QSpinBox* editAddressRTU_;
    widgets::EditIPv4* editAddressIP_;
    QSpinBox* editAddressPort_;
    QSpinBox* editUnitID_;
    QComboBox* comboFunction_;
    QSpinBox* editRegister_;
    QLabel* labelNumRegs_;
    QSpinBox* editNumRegs_;
    QComboBox* comboFormat_;
    QComboBox* comboByteOrder_;
    QLineEdit* editDescription_;
    QLineEdit* editNome_;
    std::unique_ptr<kit::AbasIntervalo> intervalo_;
};

} // namespace mdbm
