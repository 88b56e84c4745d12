/*
 * Builds the property page of a trend log block and moves values between its fields and the block.
 * Carregar fills the fields, cutting stored numbers to what each field can show, and hands the
 * stored text of several of them to helper members. Aplicar takes its texts from those helpers,
 * checks them, and writes the module values, the size of the data array and the parameters of the
 * chosen recording mode. The mode also decides, through comboModeChange, which fields are active.
 * The block is held by pointer and must outlive the page's use of it.
 */
#include "TFrameTLOGPropertyEditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "CampoAtivo.h"
#include "CampoReal.h"
#include "EditInteiroCortado.h"
#include "EmissorTabela.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloTLOG.h"
#include "NumerosModulo.h"
#include "PaginaModulo.h"
#include "ServicoMensagens.h"

namespace tlog {

namespace {

constexpr int kTextoDescricaoVazia = 24000;
constexpr int kTextoArquivoForaDaFaixa = 24001;
constexpr int kArquivoMaximo = 65535;

// Gives the message for an id, and a null string for an id it does not know.
QString Texto(int id) {
    if (id == kTextoDescricaoVazia)
        return QStringLiteral("Descrição não pode ficar vazia!");
    if (id == kTextoArquivoForaDaFaixa)
        return QStringLiteral("Arquivo deve estar entre 0 e %1!").arg(kArquivoMaximo);
    return {};
}

} // namespace

TFrameTLOGPropertyEditor::TFrameTLOGPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : PaginaCarregada(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameTLOGPropertyEditor"));
    editFileID_ = new widgets::EditInteiroCortado;
    editFileID_->setObjectName(QStringLiteral("editFileID"));
    editFileID_->setRange(0, kArquivoMaximo);
    editNumRegs_ = new QSpinBox;
    editNumRegs_->setObjectName(QStringLiteral("editNumRegs"));
    // From 112 to 99 * 112 = 11088 records, in steps of one storage block.
    editNumRegs_->setRange(kRegistrosPorBloco, 99 * kRegistrosPorBloco);
    editNumRegs_->setSingleStep(kRegistrosPorBloco);
    editNumRegs_->setValue(5 * kRegistrosPorBloco);
    // Only the spin buttons change it, so it stays a whole number of blocks.
    editNumRegs_->findChild<QLineEdit*>()->setReadOnly(true);
    editDescription_ = new QLineEdit;
    editDescription_->setObjectName(QStringLiteral("editDescription"));

    auto* historico = new QGroupBox(QStringLiteral("  Histórico  "), this);
    auto* f1 = new QFormLayout(historico);
    f1->setLabelAlignment(Qt::AlignRight);
    f1->addRow(QStringLiteral("Arquivo:"), editFileID_);
    f1->addRow(QStringLiteral("Num registros:"), editNumRegs_);
    f1->addRow(QStringLiteral("Descrição:"), editDescription_);

    comboMode_ = new QComboBox;
    comboMode_->setObjectName(QStringLiteral("comboMode"));
    // The position of an item is the number stored in MODE: 0 manual, 1 interval, 2 clock, 3
    // change of value. Reordering the list would change the meaning of stored blocks.
    comboMode_->addItems({QStringLiteral("Manual"), QStringLiteral("Tempo"),
                          QStringLiteral("Sincronizado relógio"), QStringLiteral("Variação valor")});
    editTime_ = new widgets::EditInteiroCortado;
    editTime_->setObjectName(QStringLiteral("editTime"));
    editTime_->setRange(1, 600);
    editTime_->setValue(60);
    editRTCTime_ = new QTimeEdit;
    editRTCTime_->setObjectName(QStringLiteral("editRTCTime"));
    editRTCTime_->setDisplayFormat(QStringLiteral("HH:mm"));
    editStartOffset_ = new widgets::EditInteiroCortado;
    editStartOffset_->setObjectName(QStringLiteral("editStartOffset"));
    editStartOffset_->setRange(0, 60);
    editStartOffset_->setValue(60);
    editCOVValue_ = new kit::CampoReal;
    editCOVValue_->setObjectName(QStringLiteral("editCOVValue"));
    editCOVValue_->SetCasas(1);
    editCOVValue_->SetMinimoDigitado(0.5);
    editCOVValue_->setValue(1);

    auto* modo = new QGroupBox(QStringLiteral("  Modo de gravação  "), this);
    auto* f2 = new QFormLayout(modo);
    f2->setLabelAlignment(Qt::AlignRight);
    f2->addRow(QStringLiteral("Modo:"), comboMode_);
    f2->addRow(QStringLiteral("Tempo:"), kit::ComUnidade(editTime_, QStringLiteral("minutos")));
    f2->addRow(QStringLiteral("Tempo:"), kit::ComUnidade(editRTCTime_, QStringLiteral("(hora:minutos)")));
    f2->addRow(QStringLiteral("Atraso inicial:"),
               kit::ComUnidade(editStartOffset_, QStringLiteral("minutos")));
    f2->addRow(QStringLiteral("Variação:"), editCOVValue_);

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(historico);
    coluna->addWidget(modo);
    coluna->addStretch();
    // Connected last, so filling the list above does not call the slot. The fields get their
    // active state when Carregar calls it.
    connect(comboMode_, &QComboBox::currentIndexChanged, this, [this] { comboModeChange(); });
}

// Returns false if the file id, the size or MODE is missing or no number, before any field is
// touched. A bad time or offset is found later, when the common fields are already filled.
bool TFrameTLOGPropertyEditor::Carregar() {
    qint64 fileId = 0;
    qint64 numBlocos = 0;
    qint64 modo = 0;
    QString textoModo;
    if (!kit::TextoParaInteiro(ValorModulo(*bloco_, "file_id"), fileId) ||
        !kit::TextoParaInteiro(ValorModulo(*bloco_, "num_blocks"), numBlocos) ||
        !bloco_->GetValorParam(QStringLiteral("MODE"), textoModo) || !kit::TextoParaInteiro(textoModo, modo))
        return false;
    // Cut to the field's range before the cast, so a huge stored number cannot wrap around in an
    // int.
    editFileID_->setValue(static_cast<int>(std::clamp<qint64>(fileId, 0, kArquivoMaximo)));
    fileIdLido_.Guardar(editFileID_, ValorModulo(*bloco_, "file_id"));
    // The page shows one block less than is stored: "6" gives 5 * 112 = 560 records. "0" is raised
    // to one block, 112 records, and "200" is held at 99 blocks.
    editNumRegs_->setValue(static_cast<int>(std::clamp<qint64>(numBlocos - 1, 1, 99) * kRegistrosPorBloco));
    numBlocosLido_.Guardar(editNumRegs_, ValorModulo(*bloco_, "num_blocks"));
    editDescription_->setText(ValorModulo(*bloco_, "description"));
    // A mode the list does not have, such as 7, selects nothing.
    comboMode_->setCurrentIndex(modo >= 0 && modo < comboMode_->count() ? static_cast<int>(modo) : -1);
    // Called directly because the combo box sends no signal when its index stays the same, as with
    // MODE 0 on a new page.
    comboModeChange();

    // All mode fields get a starting value first, and the stored mode then overwrites its own.
    // Choosing another mode on the page therefore shows these values.
    editTime_->setValue(60);
    editRTCTime_->setTime(QTime(1, 0));
    editStartOffset_->setValue(0);
    editCOVValue_->setValue(1);
    qint64 valor = 0;
    QString texto;
    if (textoModo == QLatin1String("1")) {
        // In this mode TIME is an interval of 1 to 600 minutes. A block without it keeps the 60
        // set above.
        if (bloco_->GetValorParam(QStringLiteral("TIME"), texto)) {
            if (!kit::TextoParaInteiro(texto, valor))
                return false;
            editTime_->setValue(static_cast<int>(std::clamp<qint64>(valor, 1, 600)));
            tempoLido_.Guardar(editTime_, texto);
        }
    } else if (textoModo == QLatin1String("2")) {
        // Here TIME is a minute of the day, up to 1439 for 23:59; 61 shows as 01:01. Without the
        // parameter the 60 remains and shows as 01:00. An invalid time fails the load instead of
        // being cut.
        qint64 minutos = 60;
        if (bloco_->GetValorParam(QStringLiteral("TIME"), texto) &&
            !kit::TextoParaInteiroEntre(texto, 0, 1439, minutos))
            return false;
        editRTCTime_->setTime(QTime(static_cast<int>(minutos / 60), static_cast<int>(minutos % 60)));
        if (bloco_->GetValorParam(QStringLiteral("START_OFFSET"), texto)) {
            if (!kit::TextoParaInteiro(texto, valor))
                return false;
            editStartOffset_->setValue(static_cast<int>(std::clamp<qint64>(valor, 0, 60)));
            atrasoLido_.Guardar(editStartOffset_, texto);
        }
    } else if (textoModo == QLatin1String("3")) {
        if (bloco_->GetValorParam(QStringLiteral("COV_VALUE"), texto))
            editCOVValue_->SetTextoArmazenado(texto);
    }
    return true;
}

// The interval belongs to mode 1, the clock time and the offset to mode 2, the variation to mode
// 3; manual recording uses none of them. With nothing selected the fields stay as they are.
void TFrameTLOGPropertyEditor::comboModeChange() {
    const int modo = comboMode_->currentIndex();
    if (modo < 0)
        return;
    kit::AtivarCampo(editTime_, modo == 1);
    kit::AtivarCampo(editRTCTime_, modo == 2);
    kit::AtivarCampo(editStartOffset_, modo == 2);
    kit::AtivarCampo(editCOVValue_, modo == 3);
}

// Both checks come before the first write, so a refused page leaves the block as it was. Returns
// false after showing the message.
bool TFrameTLOGPropertyEditor::Aplicar() {
    const QString descricao = editDescription_->text();
    // The description matters just for library blocks that carry it into the table; for the others
    // it may stay empty.
    if (IncluiNome(*bloco_) && kit::EmissorTabela::Aparar(descricao).isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(),
                             Texto(kTextoDescricaoVazia));
        return false;
    }
    // A stored file id beyond the field is refused by the build: said here, not cut.
    const QString fileId = fileIdLido_.Texto(editFileID_);
    qint64 n = 0;
    if (!kit::TextoParaInteiroEntre(fileId, 0, kArquivoMaximo, n)) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(),
                             Texto(kTextoArquivoForaDaFaixa));
        return false;
    }
    const QString modulo = QString::fromLatin1(kId);
    bloco_->SetValorParamModulo(modulo, QStringLiteral("file_id"), fileId);
    // The reverse of the conversion in Carregar: 560 / 112 + 1 = 6. The number is passed in
    // because the field itself counts records, not blocks.
    const QString numBlocos =
        numBlocosLido_.Texto(editNumRegs_, QString::number(editNumRegs_->value() / kRegistrosPorBloco + 1));
    bloco_->SetValorParamModulo(modulo, QStringLiteral("num_blocks"), numBlocos);
    qint64 blocos = 0;
    kit::TextoParaInteiro(numBlocos, blocos);
    // Keeps the array in step with the size just written, by the same rule of two per block that
    // PreCompilar uses: 6 gives 12. The limit of 255 blocks holds it to 510.
    bloco_->SetTamanhoArray(QString::fromLatin1(kArrayDados),
                            static_cast<int>(2 * std::clamp<qint64>(blocos, 0, 255)));
    bloco_->SetValorParamModulo(modulo, QStringLiteral("description"), descricao);
    const int modo = comboMode_->currentIndex();
    bloco_->SetValorParam(QStringLiteral("MODE"), QString::number(modo));
    // Writes just the parameters of the chosen mode; those of the other modes keep what the block
    // already had.
    switch (modo) {
    case 1:
        bloco_->SetValorParam(QStringLiteral("TIME"), tempoLido_.Texto(editTime_));
        break;
    case 2: {
        const QTime t = editRTCTime_->time();
        // Back to the minute of the day that Carregar splits: 01:01 is stored as 61.
        bloco_->SetValorParam(QStringLiteral("TIME"), QString::number(t.hour() * 60 + t.minute()));
        bloco_->SetValorParam(QStringLiteral("START_OFFSET"), atrasoLido_.Texto(editStartOffset_));
        break;
    }
    case 3:
        bloco_->SetValorParam(QStringLiteral("COV_VALUE"), editCOVValue_->TextoArmazenado());
        break;
    default:
        break;
    }
    return true;
}

} // namespace tlog
