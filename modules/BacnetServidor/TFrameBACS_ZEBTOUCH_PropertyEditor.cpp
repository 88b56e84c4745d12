/*
 * Lays out twelve setpoint groups on two tabs and three mode groups on a third, and keeps them all
 * in one list together with the texts their checks use. Loading, checking and saving walk that
 * list in order and do not tell setpoints from modes. A further group needs only its entry there
 * to take part in all three.
 */
#include "TFrameBACS_ZEBTOUCH_PropertyEditor.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "GrupoSetpointBACS.h"
#include "LeituraEscritaModuloGenerica.h"

namespace bacs {

TFrameBACS_ZEBTOUCH_PropertyEditor::TFrameBACS_ZEBTOUCH_PropertyEditor(LeituraEscritaModuloGenerica* bloco,
                                                                       QWidget* dono)
    : PaginaCarregada(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameBACS_ZEBTOUCH_PropertyEditor"));
    resize(439, 663);
    paginas_ = new QTabWidget;
    paginas_->setObjectName(QStringLiteral("PageControl1"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(paginas_);

    QVBoxLayout* pagina = nullptr;
    // Opens a new tab and points `pagina` at its layout, so the groups added afterwards land
    // there. It must run before the first addWidget, as `pagina` starts out null; n == 1 sees to
    // that below.
    const auto novaPagina = [&](const QString& titulo) {
        auto* w = new QWidget;
        pagina = new QVBoxLayout(w);
        paginas_->addTab(w, titulo);
    };
    for (int n = 1; n <= 12; ++n) {
        if (n == 1 || n == 7)
            novaPagina(n == 1 ? QStringLiteral("Setpoints 1-6") : QStringLiteral("Setpoints 7-12"));
        const QString k = QString::number(n);
        auto* g = new GrupoSetpointBACS(QStringLiteral("Disponibiliza Setpoint %1 na rede BACnet").arg(n), k,
                                        {"hab" + k, "name" + k, "instance" + k, "unit" + k}, true);
        pagina->addWidget(g);
        // Only the first four messages end in "!".
        entradas_.push_back(
            {g, QStringLiteral("Instância setpoint %1").arg(n),
             QStringLiteral("Setpoint %1 deve ter um nome válido%2").arg(n).arg(n <= 4 ? "!" : "")});
        if (n == 6 || n == 12)
            pagina->addStretch();
    }
    novaPagina(QStringLiteral("Diversos"));
    const struct {
        const char* sufixo;
        const char* prefixo;
        const char* rotulo;
    } modos[] = {{"OPERMODE", "opermode", "OPER MODE"},
                 {"CLIMATEMODE", "climatemode", "CLIMATE MODE"},
                 {"FANSP", "fansp", "FAN SP"}};
    for (const auto& m : modos) {
        const QString p = QString::fromLatin1(m.prefixo);
        // Only the group's title has the underscore, as in OPER_MODE; the messages below keep the
        // label with its space, OPER MODE.
        const QString variavel = QString::fromLatin1(m.rotulo).replace(u' ', u'_');
        // Mode keys put the prefix first, such as fansp_enable, fansp_name and fansp_instance. The
        // fourth key, the unit of a setpoint, is left empty.
        auto* g = new GrupoSetpointBACS(QStringLiteral("Disponibiliza %1 na rede BACnet").arg(variavel),
                                        QString::fromLatin1(m.sufixo),
                                        {p + "_enable", p + "_name", p + "_instance", QString()}, false);
        pagina->addWidget(g);
        entradas_.push_back(
            {g, QStringLiteral("Instância %1").arg(QString::fromLatin1(m.rotulo)),
             QStringLiteral("%1 deve ter um nome válido").arg(QString::fromLatin1(m.rotulo))});
    }
    pagina->addStretch();
    paginas_->setCurrentIndex(0);
}

bool TFrameBACS_ZEBTOUCH_PropertyEditor::Carregar() {
    for (const Entrada& e : entradas_)
        if (!e.grupo->Carregar(*bloco_))
            return false;
    return true;
}

bool TFrameBACS_ZEBTOUCH_PropertyEditor::Aplicar() {
    for (const Entrada& e : entradas_)
        if (!e.grupo->Validar(this, e.rotulo, e.mensagemNome))
            return false;
    // Reached only when every entry has passed, so a bad mode on the last tab also keeps the
    // setpoints from being saved.
    for (const Entrada& e : entradas_)
        e.grupo->Salvar(*bloco_);
    return true;
}

} // namespace bacs
