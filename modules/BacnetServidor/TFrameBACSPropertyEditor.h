#pragma once

#include <QString>

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace bacs {

// The page of a BACnet object block of the general kinds: instance, name, description and, by
// kind, unit, initial value, state texts, exceptions or dates, trend log threshold, the intrinsic
// alarm of outputs and the notification settings.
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
    TFrameBACSPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Carregar();
    // A stored whole number, or false with the reason kept.
    bool LerInteiro(const QString& nome, const QString& texto, qint64& valor);
    bool CarregarAlarme();
    bool CarregarNotificacao();
    // Only outputs and trend logs show their notification settings; the others keep theirs.
    bool TemNotificacao() const;
    bool ValidarObjeto();
    bool ValidarLimites();
    bool ValidarAtrasos();
    bool ValidarNotificacao();
    void SalvarObjeto();
    void SalvarAlarme();
    void SalvarNotificacao();
    void checkAVLowLimitClick();
    void checkAVHighLimitClick();
    void checkBVAlarmEnableClick();

    QString Modulo(const QString& nome) const;
    QString Param(const QString& nome) const;
    QString Config(const QString& nome) const;
    void PorModulo(const QString& nome, const QString& valor);

    LeituraEscritaModuloGenerica* bloco_;
    QString objeto_;
    QString subtipo_;
    int version_ = 0;
    QString motivo_;

    QTabWidget* paginas_;
    QLineEdit* editInstance_;
    QLineEdit* editName_;
    QLineEdit* editDescription_;
    QLabel* textUnits_;
    QComboBox* comboUnit_;
    QLabel* textActive_;
    QLineEdit* editActiveText_;
    QLabel* textInactive_;
    QLineEdit* editInactiveText_;
    QLabel* textValorInicial_;
    QLineEdit* editValorInicial_;
    QComboBox* comboValorInicial_;
    QLabel* labelNumExc_;
    QSpinBox* editNumExc_;
    QLabel* textThreshold_;
    QSpinBox* editNotificationThreshold_;

    QGroupBox* groupAVAlarm_;
    QLineEdit* editAVTimeDelay_;
    QCheckBox* checkAVLowLimit_;
    QLineEdit* editAVLowLimit_;
    QCheckBox* checkAVHighLimit_;
    QLineEdit* editAVHighLimit_;
    QLineEdit* editAVDeadband_;
    QGroupBox* groupBVAlarm_;
    QCheckBox* checkBVAlarmEnable_;
    QLineEdit* editBVTimeDelay_;
    QString bvTimeDelayLido_; // as stored: goes back unchecked while the alarm is off and it is untouched
    QComboBox* comboBVAlarmValue_;

    QLineEdit* editNotificationClass_;
    QComboBox* comboFaultCode_;
    QCheckBox* checkToOffnormal_;
    QCheckBox* checkToFault_;
    QCheckBox* checkToNormal_;
    QComboBox* comboType_;
    QLineEdit* editOffnormalText_;
    QLineEdit* editFaultText_;
    QLineEdit* editNormalText_;
};

} // namespace bacs
