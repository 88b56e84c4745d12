// A module package of the block dialog and module window tests: id, description, flags and which
// editors it offers come from the build.
//   COM_PROPRIEDADES: a property page editing the module value "valor"; "recusar" is refused.
//   PROPRIEDADES_NULAS: the property page cannot be made (the export gives nothing back).
//   COM_PRINCIPAL: a main editor listing its blocks ("<diagram>:<valor>"), with "Editar", which
//   writes "editado" into the first block and tells the window.
// Both editors read their block objects once more when they are destroyed, and leave "fechado"
// in the block: the objects must outlive them.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ContratoModulo.h"

#ifndef MOD_LARGURA
#define MOD_LARGURA 200
#define MOD_ALTURA 150
#endif

namespace modulo_editor_teste {

const QString kId = QStringLiteral(MOD_ID);

QString Globais(const LeituraEscritaModuloGlobaisGenerica* globais) {
    return globais ? QStringLiteral("com globais") : QStringLiteral("sem globais");
}

class Pagina : public TFrameModuloGenerico {
public:
    Pagina(QWidget* dono, LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica* globais)
        : TFrameModuloGenerico(dono), bloco_(bloco) {
        auto* l = new QVBoxLayout(this);
        ed_ = new QLineEdit(this);
        ed_->setObjectName(QStringLiteral("edValor"));
        QString v;
        if (bloco->GetValorParamModulo(kId, QStringLiteral("valor"), v))
            ed_->setText(v);
        l->addWidget(ed_);
        auto* g = new QLabel(Globais(globais), this);
        g->setObjectName(QStringLiteral("lbGlobais"));
        l->addWidget(g);
        resize(MOD_LARGURA, MOD_ALTURA);
    }
    ~Pagina() override { bloco_->SetValorParamModulo(kId, QStringLiteral("fechado"), QStringLiteral("sim")); }

    bool Aplicar() override {
        if (ed_->text() == u"recusar")
            return false;
        bloco_->SetValorParamModulo(kId, QStringLiteral("valor"), ed_->text());
        return true;
    }

private:
    LeituraEscritaModuloGenerica* bloco_;
    QLineEdit* ed_;
};

class Principal : public QWidget {
public:
    Principal(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar, QWidget* dono,
              LeituraEscritaModuloGlobaisGenerica* globais)
        : QWidget(dono), blocos_(blocos) {
        auto* l = new QVBoxLayout(this);
        auto* lista = new QListWidget(this);
        lista->setObjectName(QStringLiteral("lvBlocos"));
        for (LeituraEscritaModuloGenerica* b : blocos->itens) {
            QString v;
            b->GetValorParamModulo(kId, QStringLiteral("valor"), v);
            lista->addItem(b->GetNomeDiagrama() + u':' + v);
        }
        l->addWidget(lista);
        auto* g = new QLabel(Globais(globais), this);
        g->setObjectName(QStringLiteral("lbGlobais"));
        l->addWidget(g);
        auto* bt = new QPushButton(QStringLiteral("Editar"), this);
        bt->setObjectName(QStringLiteral("btEditar"));
        l->addWidget(bt);
        QObject::connect(bt, &QPushButton::clicked, this, [blocos, aoModificar] {
            if (blocos->Count() == 0)
                return;
            LeituraEscritaModuloGenerica* b = blocos->itens.front();
            b->SetValorParamModulo(kId, QStringLiteral("valor"), QStringLiteral("editado"));
            aoModificar->Modificado(b->GetDiagrama());
        });
    }
    ~Principal() override {
        for (LeituraEscritaModuloGenerica* b : blocos_->itens)
            b->SetValorParamModulo(kId, QStringLiteral("fechado"), QStringLiteral("sim"));
    }

private:
    ListaBlocosModulo* blocos_;
};

} // namespace modulo_editor_teste

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = modulo_editor_teste::kId;
    *descricao = QStringLiteral(MOD_DESC);
    *flags = static_cast<int>(MOD_FLAGS);
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return "1.0-teste";
}

#if defined(COM_PROPRIEDADES) || defined(PROPRIEDADES_NULAS)
DRAVIK_EXPORTA TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                                           LeituraEscritaModuloGlobaisGenerica* globais) {
#ifdef PROPRIEDADES_NULAS
    (void)bloco;
    (void)dono;
    (void)globais;
    return nullptr;
#else
    try {
        return new modulo_editor_teste::Pagina(dono, bloco, globais);
    } catch (...) {
        return nullptr;
    }
#endif
}
#endif

#ifdef COM_PRINCIPAL
DRAVIK_EXPORTA QWidget* _CreateMainEditor(ListaBlocosModulo* blocos, QWidget* dono,
                                          NotificacaoModulo* aoModificar,
                                          LeituraEscritaModuloGlobaisGenerica* globais) {
    try {
        return new modulo_editor_teste::Principal(blocos, aoModificar, dono, globais);
    } catch (...) {
        return nullptr;
    }
}
#endif
