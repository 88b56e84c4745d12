/*
 * Builds the read and write interval tabs of a request page and moves their values between the
 * widgets and a parameter block. The constructor creates all widgets once; Carregar then picks
 * what is visible and fills it from the block, and Aplicar writes the widgets back. Both, like
 * Parametros, branch on the same type and subtype strings, so a new subtype has to be added to all
 * three. A type other than "read" or "write" is loaded in part but never written.
 */
#include "AbasIntervalo.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>

#include "CampoReal.h"
#include "LeituraEscritaModuloGenerica.h"
#include "NumerosModulo.h"
#include "PaginaModulo.h"

namespace kit {

namespace {

// Values count steps of 100 ms, so 36000 is 3600 s, one hour. Carregar clamps to the same bounds;
// change both together.
QSpinBox* Intervalo(const char* nome) {
    QSpinBox* s = Spin(0, 36000);
    s->setObjectName(QString::fromLatin1(nome));
    return s;
}

bool Leitura(const QString& tipo) {
    return tipo == QLatin1String("read");
}

bool Escrita(const QString& tipo) {
    return tipo == QLatin1String("write");
}

const QString kHab = QStringLiteral("HAB_CHANGE");
const QString kDelta = QStringLiteral("DELTA_VALUE");

} // namespace

AbasIntervalo::AbasIntervalo(QTabWidget* abas, Regras regras) : abas_(abas), regras_(std::move(regras)) {
    tabLeitura = new QWidget;
    tabLeitura->setObjectName(QStringLiteral("tabLeitura"));
    editReadInterval = Intervalo("editReadInterval");
    auto* gl = new QGridLayout(tabLeitura);
    gl->addWidget(Rotulo("Intervalo leitura:"), 0, 0);
    gl->addWidget(editReadInterval, 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("x 100ms")), 0, 2);
    gl->setRowStretch(1, 1);
    gl->setColumnStretch(3, 1);

    tabEscrita = new QWidget;
    tabEscrita->setObjectName(QStringLiteral("tabEscrita"));
    editWriteInterval = Intervalo("editWriteInterval");
    labelDisparoVariacao = Rotulo("Disparo variação:");
    labelDisparoVariacao->setObjectName(QStringLiteral("labelDisparoVariacao"));
    editDelta = new CampoReal;
    editDelta->setObjectName(QStringLiteral("editDelta"));
    editDelta->SetCasas(1);
    editDelta->setAlignment(Qt::AlignHCenter);
    checkHabTriggerVariacao = new QCheckBox(QStringLiteral("Habilita"));
    checkHabTriggerVariacao->setObjectName(QStringLiteral("checkHabTriggerVariacao"));
    // Shares grid cell (1, 1) with editDelta, so only one of the two may be visible at a time; the
    // number field is the one shown at first.
    checkHabTriggerVariacao->setVisible(false);
    auto* ge = new QGridLayout(tabEscrita);
    ge->addWidget(Rotulo("Intervalo escrita:"), 0, 0);
    ge->addWidget(editWriteInterval, 0, 1);
    ge->addWidget(new QLabel(QStringLiteral("x 100ms")), 0, 2);
    ge->addWidget(labelDisparoVariacao, 1, 0);
    ge->addWidget(editDelta, 1, 1);
    ge->addWidget(checkHabTriggerVariacao, 1, 1);
    ge->setRowStretch(2, 1);
    ge->setColumnStretch(3, 1);

    // addTab reparents each page to the tab widget's tree, which from then on owns it and the
    // fields laid out in it.
    abas_->addTab(tabLeitura, QStringLiteral("Leitura"));
    abas_->addTab(tabEscrita, QStringLiteral("Escrita"));
}

void AbasIntervalo::Carregar(LeituraEscritaModuloGenerica& bloco, const QString& tipo,
                             const QString& subtipo) {
    // Each tab is hidden only for the opposite type, which is why an unknown type leaves both
    // showing.
    abas_->setTabVisible(abas_->indexOf(tabEscrita), !Leitura(tipo));
    abas_->setTabVisible(abas_->indexOf(tabLeitura), !Escrita(tipo));

    QString texto;
    qint64 n = 0;
    const bool leitura = Leitura(tipo);
    // An absent or non-numeric parameter leaves the spin box as it was. An unknown type takes the
    // write branch here. Clamping happens in 64 bits before the narrowing to int, so a huge stored
    // number becomes 36000 instead of wrapping.
    if (bloco.GetValorParam(leitura ? regras_.parametroLeitura : regras_.parametroEscrita, texto) &&
        TextoParaInteiro(texto, n))
        (leitura ? editReadInterval : editWriteInterval)
            ->setValue(static_cast<int>(std::clamp<qint64>(n, 0, 36000)));

    if (!Escrita(tipo))
        return;
    if (subtipo == QLatin1String("bit")) {
        checkHabTriggerVariacao->setVisible(true);
        editDelta->setVisible(false);
        // Any stored text but "0" ticks the box, even an empty one; the rule's default counts only
        // when the parameter is absent.
        checkHabTriggerVariacao->setChecked(bloco.GetValorParam(kHab, texto) ? texto != QLatin1String("0")
                                                                             : regras_.disparoSemParametro);
    } else if (subtipo == QLatin1String("int") || subtipo == QLatin1String("float")) {
        checkHabTriggerVariacao->setVisible(false);
        editDelta->setVisible(true);
        // A float shows one decimal and an int none.
        editDelta->SetCasas(subtipo == QLatin1String("float") ? 1 : 0);
        if (bloco.GetValorParam(kDelta, texto))
            editDelta->SetTextoArmazenado(texto);
    } else {
        // A multiple request writes on its interval only.
        checkHabTriggerVariacao->setVisible(false);
        editDelta->setVisible(false);
        labelDisparoVariacao->setVisible(false);
    }
}

// Has to name exactly the parameters Aplicar sets, branch for branch; an unknown type gives an
// empty list.
QStringList AbasIntervalo::Parametros(const QString& tipo, const QString& subtipo) const {
    if (Leitura(tipo))
        return {regras_.parametroLeitura};
    if (!Escrita(tipo))
        return {};
    QStringList p{regras_.parametroEscrita};
    if (subtipo == QLatin1String("bit"))
        p << kHab;
    else if (subtipo == QLatin1String("int") || subtipo == QLatin1String("float"))
        p << kDelta;
    return p;
}

void AbasIntervalo::Aplicar(LeituraEscritaModuloGenerica& bloco, const QString& tipo,
                            const QString& subtipo) const {
    if (Leitura(tipo)) {
        bloco.SetValorParam(regras_.parametroLeitura, QString::number(editReadInterval->value()));
        return;
    }
    if (!Escrita(tipo))
        return;
    bloco.SetValorParam(regras_.parametroEscrita, QString::number(editWriteInterval->value()));
    // An int delta is cut toward zero, so 2.9 is written as "2" and -2.9 as "-2", while a float
    // delta goes out as the field's own stored text. Other subtypes write the interval alone.
    if (subtipo == QLatin1String("bit"))
        bloco.SetValorParam(kHab,
                            checkHabTriggerVariacao->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    else if (subtipo == QLatin1String("int"))
        bloco.SetValorParam(kDelta, QString::number(static_cast<qint64>(std::trunc(editDelta->value()))));
    else if (subtipo == QLatin1String("float"))
        bloco.SetValorParam(kDelta, editDelta->TextoArmazenado());
}

} // namespace kit
