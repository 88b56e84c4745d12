#pragma once

// The page of one register block: its number, description, write limits, initial value and name,
// and for a schedule register its four weekly periods. Aplicar checks every field by the register's
// type and writes nothing unless all are valid.

#include <QString>

#include "ContratoModulo.h"
#include "TFrameModuloGenerico.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace mdbs {

class TFrameMDBSPropertyEditor : public TFrameModuloGenerico {
public:
    TFrameMDBSPropertyEditor(QWidget* dono, LeituraEscritaModuloGenerica* bloco);

    bool Aplicar() override;

private:
    struct Biblioteca {
        QString tipo, escrita, config;
    };
    Biblioteca LerBiblioteca() const;
    bool LimitesVisiveis(const Biblioteca& b) const;
    bool ValorInicialVisivel(const Biblioteca& b) const;
    bool ValidarCampos(const Biblioteca& b);
    bool ValidarValor(const QString& tipo, const QString& texto, const QString& nomeCampo);
    bool ValidarInteiro(const QString& texto, qint64 minimo, qint64 maximo, const QString& nomeCampo);
    bool ValidarInteiroSemSinal(const QString& texto, qint64 minimo, qint64 maximo, const QString& nomeCampo);
    bool ValidarProgramacao();
    void CarregarProgramacao();
    void SalvarProgramacao();
    bool Falha(const QString& texto);
    // The four digits of a time edit, without the colon.
    static QString Hora(const QLineEdit* edit);

    LeituraEscritaModuloGenerica* bloco_;
    QTabWidget* PageControl1_;
    QWidget* tabRegister_;
    QWidget* tabSchedule_;
    QLineEdit* edReg_;
    QLineEdit* edDesc_;
    QGroupBox* grupoLimites_;
    QLineEdit* edMin_;
    QLineEdit* edMax_;
    QLabel* labelValorInicial_;
    QLineEdit* editValorInicial_;
    QLineEdit* editName_;
    QCheckBox* dias_[4][8];
    QLineEdit* inicio_[4];
    QLineEdit* fim_[4];
};

} // namespace mdbs
