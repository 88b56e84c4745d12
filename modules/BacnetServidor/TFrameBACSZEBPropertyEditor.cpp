/*
 * Builds a column of four setpoint groups, numbered 1 to 4, and passes loading, checking and
 * saving on to them, always with the one block given at construction. Loading stops at the first
 * group that fails. Aplicar runs in two passes, so one refused setpoint means that none of the
 * four is saved.
 */
#include "TFrameBACSZEBPropertyEditor.h"

#include <QVBoxLayout>

#include "GrupoSetpointBACS.h"
#include "LeituraEscritaModuloGenerica.h"

namespace bacs {

TFrameBACSZEBPropertyEditor::TFrameBACSZEBPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : PaginaCarregada(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameBACSZEBPropertyEditor"));
    resize(420, 418);
    auto* coluna = new QVBoxLayout(this);
    for (int k = 1; k <= 4; ++k) {
        const QString n = QString::number(k);
        // The number ends each key: for k = 3 they are hab3, name3, instance3 and unit3.
        auto* s = new GrupoSetpointBACS(QStringLiteral("Disponibiliza Setpoint %1 na rede BACnet").arg(k), n,
                                        {"hab" + n, "name" + n, "instance" + n, "unit" + n}, true, this);
        setpoints_.push_back(s);
        coluna->addWidget(s);
    }
    coluna->addStretch();
}

bool TFrameBACSZEBPropertyEditor::Carregar() {
    for (GrupoSetpointBACS* s : setpoints_)
        if (!s->Carregar(*bloco_))
            return false;
    return true;
}

bool TFrameBACSZEBPropertyEditor::Aplicar() {
    for (std::size_t i = 0; i < setpoints_.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        if (!setpoints_[i]->Validar(this, QStringLiteral("Instância setpoint %1").arg(k),
                                    QStringLiteral("Setpoint %1 deve ter um nome válido!").arg(k)))
            return false;
    }
    for (GrupoSetpointBACS* s : setpoints_)
        s->Salvar(*bloco_);
    return true;
}

} // namespace bacs
