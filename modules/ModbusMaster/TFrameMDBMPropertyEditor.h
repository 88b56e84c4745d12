#pragma once

// The page of one Modbus master request: service, slave, function, register, format and byte
// order, register count, texts, and the interval with its change trigger. It loads every value
// when built and writes every value back in Aplicar.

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
class CampoReal;
} // namespace kit

namespace widgets {
class EditIPv4;
} // namespace widgets

namespace mdbm {

class TFrameMDBMPropertyEditor : public TFrameModuloGenerico {
public:
    TFrameMDBMPropertyEditor(QWidget* dono, LeituraEscritaModuloGenerica* bloco);

    // Writes every value back. False, writing nothing, only when an IP service's address is no
    // complete address.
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
    QWidget* tabLeitura_;
    QWidget* tabEscrita_;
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
    QSpinBox* editReadInterval_;
    QSpinBox* editWriteInterval_;
    QLabel* labelDisparoVariacao_;
    kit::CampoReal* editDelta_;
    QCheckBox* checkHabTriggerVariacao_;
};

} // namespace mdbm
