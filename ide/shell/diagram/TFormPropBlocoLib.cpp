/*
 * Builds, checks and stores the property dialog of one placed block: defaults for its inputs, its
 * parameters, its configurations, and the pages its modules supply. The constructor turns each
 * definition into a row of label, editor and definition, and the row lists it fills are what
 * checking and storing walk later. Storing starts in Aplicar, which first obtains a grant to edit,
 * then validates, then writes the rows to the block; module frames store their own values as the
 * last step of validation. OK applies and closes, while "Aplicar" leaves the dialog open.
 * EditarPropriedadesBloco is the entry point and answers true only for OK.
 */
#include "TFormPropBlocoLib.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "BotoesDialogo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Biblioteca.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "ExportsModulo.h"
#include "FuncoesFormas.h"
#include "LeituraEscritaModulo.h"
#include "LeituraEscritaModuloGlobais.h"
#include "ListaGlobalBPLs.h"
#include "ListasBloco.h"
#include "Numeros.h"
#include "OziLink.h"
#include "ProjetoExe.h"
#include "ServicoDialogos.h"
#include "TFormAjuda.h"
#include "TFrameModuloGenerico.h"
#include "Textos.h"
#include "VarBloco.h"

namespace {

// In pixels, for both kinds of editor; it also enters the minimum width of a page's content, 120 +
// 121 + 12 = 253.
constexpr int kLarguraEditor = 121;

// Bit and Float have their own branches wherever this is asked; any other type that gets false
// here is neither checked nor stored by the dialog.
bool EhInteiro(std::uint8_t tipo) {
    switch (tipo) {
    case tvU8:
    case tvS8:
    case tvS16:
    case tvU16:
    case tvU32:
    case tvS32:
        return true;
    default:
        return false;
    }
}

// The value as every dialog and the build read it; an S32 is no integer at all beyond its 32 bits.
std::optional<qint64> LerInteiro(const QString& texto, std::uint8_t tipo) {
    qint64 v = 0;
    // Only S32 takes the second test. For the other types the range is left to ValidarValores,
    // which can then name the limits in its message instead of calling the text no integer.
    if (!TextoParaInteiroTipo(texto, tipo, v) || (tipo == tvS32 && !ValorInteiroTipo(texto, tipo)))
        return std::nullopt;
    return v;
}

// Leading zeros go from decimal digits only: "0x10" keeps its prefix.
QString SemZeros(const QString& texto) {
    // Signed text does not match either, so "-007" passes unchanged while "007" becomes "7".
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    return digitos.match(texto).hasMatch() ? TFormPropBlocoLib::RemoverZerosEsquerda(texto) : texto;
}

// A null editor or a combo box gives an empty text, which the checks report as a missing value.
QString TextoEditor(const QWidget* editor) {
    if (const auto* e = qobject_cast<const QLineEdit*>(editor))
        return e->text().trimmed();
    return QString();
}

// -1 stands both for a combo box with nothing selected and for an editor that is no combo box;
// validation refuses it.
int IndiceBit(const QWidget* editor) {
    const auto* c = qobject_cast<const QComboBox*>(editor);
    return c ? c->currentIndex() : -1;
}

// The stored text of a checked value; none for the types the dialog does not store.
std::optional<QString> ValorArmazenado(const TFormPropBlocoLib::Linha& l) {
    const std::uint8_t tipo = l.def->tipo_var;
    // Any index but 0 is stored as "1", even -1, so this must run only on rows that validation has
    // accepted.
    if (tipo == tvBit)
        return IndiceBit(l.editor) == 0 ? QStringLiteral("0") : QStringLiteral("1");
    if (EhInteiro(tipo))
        return TextoEditor(l.editor);
    if (tipo == tvFloat)
        return Biblioteca::AjustarValorFloat(TextoEditor(l.editor));
    return std::nullopt;
}

// Shows the message and hands back false, so a check can report and refuse in one return.
bool Falha(const QString& texto) {
    MostrarDialogo(TipoDialogo::Erro, texto);
    return false;
}

} // namespace

TFormPropBlocoLib::TFormPropBlocoLib(QWidget* dono, BlocoProjetoExe* bloco, ProjetoExe* projeto)
    : QDialog(dono), bloco_(bloco), projeto_(projeto) {
    const BlocoLib* lib = bloco_->GetBlocoLib();
    setWindowTitle(Texto(textos::kPropriedadesDoBloco) + (lib ? lib->nome : QString()));
    resize(280, 319);
    // Wide enough for its whole title beside the title bar's buttons: a long block name made the
    // window narrower than its caption.
    setMinimumWidth(std::max(280, QFontMetrics(QApplication::font()).horizontalAdvance(windowTitle()) + 160));

    auto* layout = new QVBoxLayout(this);
    pageControl = new QTabWidget(this);
    layout->addWidget(pageControl);
    // The inner widget given to the scroll area is where the rows are placed by absolute position.
    // It has no layout, so scrolling depends on the minimum size that CriarEditor gives it.
    auto aba = [this](QWidget*& pagina, QScrollArea*& caixa, const QString& titulo) {
        pagina = new QWidget;
        auto* l = new QVBoxLayout(pagina);
        l->setContentsMargins(5, 5, 5, 5);
        caixa = new QScrollArea(pagina);
        caixa->setWidgetResizable(true);
        caixa->setFrameShape(QFrame::NoFrame);
        caixa->setWidget(new QWidget);
        l->addWidget(caixa);
        pageControl->addTab(pagina, titulo);
    };
    aba(tsParams, sboxParams, QString::fromUtf8("Parâmetros"));
    aba(tsVars, sboxVars, QStringLiteral("Entradas"));
    aba(tsConfigs, sboxConfigs, QString::fromUtf8("Configurações"));
    pageControl->setCurrentWidget(tsParams);

    const auto botoes = widgets::BotoesAceitarCancelar(widgets::OrdemBotoes::AplicarAntesDeCancelar, this);
    btOK = botoes.aceitar;
    btCancelar = botoes.cancelar;
    btAplicar = botoes.caixa->addButton(QStringLiteral("Aplicar"), QDialogButtonBox::ApplyRole);
    btAjuda = botoes.caixa->addButton(QStringLiteral("?"), QDialogButtonBox::HelpRole);
    btAjuda->setToolTip(QStringLiteral("Ajuda do bloco"));
    btAjuda->setFixedWidth(32);
    // Push buttons in a QDialog are auto-default, so Enter could press one of these when it has
    // the focus; turned off, they leave Enter to the dialog's default button.
    for (QPushButton* b : {btAjuda, btAplicar, btCancelar})
        b->setAutoDefault(false);
    layout->addWidget(botoes.caixa);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btAplicar, &QPushButton::clicked, this, [this] { btAplicarClick(); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { done(mrCancelar); });
    connect(btAjuda, &QPushButton::clicked, this, [this] { btAjudaClick(); });

    // The order matters: modules hide pages before the parameter and configuration rows are built,
    // so a hidden page gets no rows and the indexOf tests below skip it.
    CriarAbaEntradas();
    OcultarAbasPorModulo();
    if (pageControl->indexOf(tsParams) >= 0)
        CriarAbaParametros();
    if (pageControl->indexOf(tsConfigs) >= 0)
        CriarAbaConfiguracoes();
    // Taken before the module pages are added, as these would raise the count and mask that the
    // block has no rows of its own.
    const bool semAbasProprias = pageControl->count() == 0;
    CriarEditoresModulos();
    // Module pages are something to edit too.
    if (semAbasProprias && parametrosVisiveis && configuracoesVisiveis && framesModulos.empty())
        tag_ = -1;
}

// Deleting a child widget also detaches it from its parent, so the dialog's base destructor does
// not delete the frames a second time. The readers in leituras_ and globais_ may be released only
// after that.
TFormPropBlocoLib::~TFormPropBlocoLib() {
    // The frames hold the block objects they were given: they go first.
    for (TFrameModuloGenerico* f : framesModulos)
        delete f;
    framesModulos.clear();
    leituras_.clear();
    globais_.clear();
}

// Keeps the last character, so "000" gives "0" and an empty text stays empty. It does not look at
// what follows the zeros: "0x10" would become "x10", which is why SemZeros lets only plain digits
// through.
QString TFormPropBlocoLib::RemoverZerosEsquerda(const QString& texto) {
    QString t = texto;
    while (t.size() > 1 && t.startsWith(u'0'))
        t.remove(0, 1);
    return t;
}

// QTabWidget::removeTab does not delete the page, so its scroll area and editors stay valid. A
// page already removed has index -1 and is left alone.
void TFormPropBlocoLib::RemoverAba(QWidget* aba) {
    const int i = pageControl->indexOf(aba);
    if (i >= 0)
        pageControl->removeTab(i);
}

// Makes the editor of row i and places it. A null `valor` means nothing is stored: a text field
// stays empty, and a Bit shows true or no choice according to `vazioVerdadeiro`. Inputs pass
// false, so ticking a Bit input still demands an explicit choice; parameters and configurations
// pass true.
QWidget* TFormPropBlocoLib::CriarEditor(QWidget* conteudo, const VarBloco* def, int i, const QString* valor,
                                        bool vazioVerdadeiro) {
    QWidget* editor = nullptr;
    if (def->tipo_var == tvBit) {
        auto* c = new QComboBox(conteudo);
        c->addItems({Texto(textos::kFalso), Texto(textos::kVerdadeiro)});
        c->setFixedWidth(kLarguraEditor);
        // Any stored text other than "0" shows as true. Without a value the index must be set to
        // -1 explicitly, because a combo box selects its first item as soon as it is filled.
        if (valor)
            c->setCurrentIndex(*valor == u"0" ? 0 : 1);
        else
            c->setCurrentIndex(vazioVerdadeiro ? 1 : -1);
        editor = c;
    } else {
        auto* e = new QLineEdit(conteudo);
        e->setFixedWidth(kLarguraEditor);
        if (valor)
            e->setText(*valor);
        editor = e;
    }
    editor->setObjectName(def->nome);
    // Rows are 30 pixels apart: row 2 sits at y = 81 and asks for a height of 30 * 3 + 21 = 111.
    // Each later row raises the minimum, so the last one fixes the scrolled height.
    editor->move(120, 30 * i + 21);
    conteudo->setMinimumSize(120 + kLarguraEditor + 12, 30 * (i + 1) + 21);
    return editor;
}

void TFormPropBlocoLib::CriarAbaEntradas() {
    const ListaVarsBloco* vars = bloco_->GetDefVars();
    QWidget* conteudo = sboxVars->widget();
    int i = 0;
    for (const VarBloco* v : vars ? vars->Itens() : std::span<const VarBloco* const>{}) {
        // `i` counts inputs only, so skipped variables leave no gap between the rows.
        if (v->tipo_var_bloco != tvbEntrada)
            continue;
        auto* cb = new QCheckBox(v->nome + u':', conteudo);
        cb->move(12, 30 * i + 22);
        const OziLink* link = bloco_->GetLinkPorVar(v->nome);
        const QString padrao = bloco_->GetVarDefault(v->nome);
        // A link without a line counts as unconnected, and its default can be edited.
        const bool ligada = link && link->temLinha();
        const bool comValor = !ligada && !padrao.isEmpty();
        QWidget* ed = CriarEditor(conteudo, v, i, comValor ? &padrao : nullptr, false);
        // Set before the toggled signal is connected, hence the editor's initial state is set by
        // hand on the next line.
        cb->setChecked(comValor);
        ed->setEnabled(comValor);
        // A connected input has no default.
        cb->setEnabled(!ligada);
        // A connected input's disabled box cannot be toggled by the user, so its editor stays
        // disabled too. Validation and storing recognise such rows by that disabled box.
        connect(cb, &QCheckBox::toggled, ed, &QWidget::setEnabled);
        entradas.push_back({cb, ed, v});
        ++i;
    }
    if (entradas.empty())
        RemoverAba(tsVars);
}

// One module asking is enough to hide a page for the whole block. The flags cleared here also keep
// Validar and Aplicar away from the hidden values. They stay true for a page removed merely
// because it is empty, where the row list is empty anyway.
void TFormPropBlocoLib::OcultarAbasPorModulo() {
    const ListaModulos* mods = bloco_->GetDefModulos();
    const ListaGlobalBPLs* registro = projeto_->GetModulos();
    if (!mods || !registro)
        return;
    for (const ModuloProjeto* m : mods->Itens()) {
        const ModuloInfo* info = registro->GetModulo(m->GetNome());
        if (!info)
            continue;
        if (info->OcultaConfigs && configuracoesVisiveis) {
            RemoverAba(tsConfigs);
            configuracoesVisiveis = false;
        }
        if (info->OcultaParams && parametrosVisiveis) {
            RemoverAba(tsParams);
            parametrosVisiveis = false;
        }
    }
}

void TFormPropBlocoLib::CriarAbaParametros() {
    const ListaParamsBloco* params = bloco_->GetDefParams();
    QWidget* conteudo = sboxParams->widget();
    int i = 0;
    for (const ParamBloco* p : params ? params->Itens() : std::span<const ParamBloco* const>{}) {
        auto* rotulo = new QLabel(p->nome + u':', conteudo);
        rotulo->move(12, 30 * i + 22);
        QString valor;
        // Without a stored value a Bit starts as true and the other editors start empty; an empty
        // integer or Float then stops Aplicar until it is filled in.
        const bool tem = bloco_->GetParamDefault(p->nome, valor);
        parametros.push_back({rotulo, CriarEditor(conteudo, p, i, tem ? &valor : nullptr, true), p});
        ++i;
    }
    if (parametros.empty())
        RemoverAba(tsParams);
}

void TFormPropBlocoLib::CriarAbaConfiguracoes() {
    const ListaConfigsBloco* configs = bloco_->GetDefConfigs();
    QWidget* conteudo = sboxConfigs->widget();
    int i = 0;
    for (const ConfigBloco* c : configs ? configs->Itens() : std::span<const ConfigBloco* const>{}) {
        auto* rotulo = new QLabel(c->nome + u':', conteudo);
        rotulo->move(12, 30 * i + 22);
        QString valor;
        const bool tem = bloco_->GetConfigDefault(c->nome, valor);
        // The definition is kept in the row through its base type; ValidarValores casts it back to
        // ParamBloco to reach the limits.
        configuracoes.push_back({rotulo, CriarEditor(conteudo, c, i, tem ? &valor : nullptr, true), c});
        ++i;
    }
    if (configuracoes.empty())
        RemoverAba(tsConfigs);
}

// Adds a page for each module that declares a property editor and exports the function creating
// it. A failure is reported for that module alone, and the loop goes on with the next.
void TFormPropBlocoLib::CriarEditoresModulos() {
    const ListaModulos* mods = bloco_->GetDefModulos();
    const ListaGlobalBPLs* registro = projeto_->GetModulos();
    if (!mods || !registro)
        return;
    for (const ModuloProjeto* m : mods->Itens()) {
        const ModuloInfo* info = registro->GetModulo(m->GetNome());
        if (!info || !info->TemEditorPropriedades)
            continue;
        const ExportsModulo exports(*info);
        if (!exports.createPropertyEditor)
            continue;
        try {
            // The frame receives a raw pointer to this reader, so the member list owns it for the
            // dialog's lifetime. Growing the list moves the unique_ptr, not the reader, and
            // earlier frames keep valid pointers.
            leituras_.push_back(std::make_unique<LeituraEscritaModulo>(bloco_, projeto_->GetEquipamento(),
                                                                       EscritaPacote::Usuario));
            LeituraEscritaModuloGlobais* globais = nullptr;
            if (info->UsaGlobais) {
                globais_.push_back(std::make_unique<LeituraEscritaModuloGlobais>(
                    projeto_, EscritaPacote::Usuario, registro));
                globais = globais_.back().get();
            }
            TFrameModuloGenerico* frame = exports.createPropertyEditor(leituras_.back().get(), this, globais);
            // The package caught its own failure and gave nothing back.
            if (!frame)
                throw std::runtime_error("sem editor");
            // WA_Resized tells that the frame was given an explicit size, which then wins over its
            // size hint.
            const QSize tamanho = frame->testAttribute(Qt::WA_Resized) ? frame->size() : frame->sizeHint();
            // Each page goes in front of the earlier ones: modules A and B, in that order, give
            // the tabs B, A and then the dialog's own, with B selected.
            pageControl->insertTab(0, frame, info->descricao);
            pageControl->setCurrentIndex(0);
            // Only ever grows: at a height of 319 a frame 300 high makes it 380, while one 200
            // high changes nothing.
            resize(std::max(width(), tamanho.width()), std::max(height(), tamanho.height() + 80));
            framesModulos.push_back(frame);
        } catch (...) {
            MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kErroPropriedadesModulo, {m->GetNome()}));
        }
    }
}

// Stops at the first bad input. Connected and unticked inputs are skipped, since neither has a
// default to check.
bool TFormPropBlocoLib::ValidarEntradas() {
    for (Linha& l : entradas) {
        const auto* cb = static_cast<QCheckBox*>(l.rotulo);
        if (!cb->isEnabled() || !cb->isChecked())
            continue;
        const QString& nome = l.def->nome;
        const std::uint8_t tipo = l.def->tipo_var;
        if (tipo == tvBit) {
            if (IndiceBit(l.editor) < 0)
                return Falha(TextoF(textos::kVariavelSemValor, {nome}));
            continue;
        }
        if (!EhInteiro(tipo) && tipo != tvFloat)
            continue;
        const QString t = TextoEditor(l.editor);
        if (t.isEmpty())
            return Falha(TextoF(textos::kVariavelSemValor, {nome}));
        if (tipo == tvFloat) {
            float f = 0;
            if (!TryStrToFloatQualquerSeparador(t, f))
                return Falha(TextoF(textos::kVariavelRealInvalido, {nome}));
            continue;
        }
        // Inputs are held only to the range of their type; the limits of a definition are checked
        // for parameters and configurations alone.
        const QString limpo = SemZeros(t);
        if (!ValorInteiroTipo(limpo, tipo))
            return Falha(TextoF(textos::kVariavelInteiroInvalido, {nome}));
        // ValorArmazenado reads the editor again, so the cleaned text has to be put back. The cast
        // holds because CriarEditor makes a QLineEdit for every type but Bit.
        static_cast<QLineEdit*>(l.editor)->setText(limpo);
    }
    return true;
}

// Checks parameters and configurations by the same rules; `configuracao` only selects the wording
// of the messages.
bool TFormPropBlocoLib::ValidarValores(std::vector<Linha>& linhas, bool configuracao) {
    using namespace textos;
    const Id semValor = configuracao ? kConfiguracaoSemValor : kParametroSemValor;
    const Id inteiroInvalido = configuracao ? kConfiguracaoInteiroInvalido : kParametroInteiroInvalido;
    const Id realInvalido = configuracao ? kConfiguracaoRealInvalido : kParametroRealInvalido;
    const Id maiorOuIgual = configuracao ? kConfiguracaoMaiorOuIgual : kParametroMaiorOuIgual;
    const Id menorOuIgual = configuracao ? kConfiguracaoMenorOuIgual : kParametroMenorOuIgual;
    const Id noIntervalo = configuracao ? kConfiguracaoNoIntervalo : kParametroNoIntervalo;
    for (Linha& l : linhas) {
        // This cast needs rows whose definition is a ParamBloco, so the input rows, which hold
        // plain VarBloco definitions, must not be passed here.
        const auto* p = static_cast<const ParamBloco*>(l.def);
        const QString& nome = p->nome;
        const std::uint8_t tipo = p->tipo_var;
        if (tipo == tvBit) {
            if (IndiceBit(l.editor) < 0)
                return Falha(TextoF(semValor, {nome}));
            continue;
        }
        if (!EhInteiro(tipo) && tipo != tvFloat)
            continue;
        QString t = TextoEditor(l.editor);
        if (t.isEmpty())
            return Falha(TextoF(semValor, {nome}));
        if (tipo == tvFloat) {
            float f = 0;
            if (!TryStrToFloatQualquerSeparador(t, f))
                return Falha(TextoF(realInvalido, {nome}));
        } else {
            t = SemZeros(t);
            const auto v = LerInteiro(t, tipo);
            if (!v)
                return Falha(TextoF(inteiroInvalido, {nome}));
            // The other integer types are settled in this branch, up to its `continue`; S32 and
            // Float go on to ValorValido below.
            if (tipo != tvS32) {
                // The type's own range bounds what the definition leaves open; a limit that is no
                // number counts as none.
                const FaixaInteiros faixa = *FaixaTipoVar(tipo);
                // Limits can only narrow the type's range. A U8 with min "10" and no max accepts
                // 10 to 255: "005" becomes "5" and gets the "greater or equal" message, while
                // "300" gets the interval message, its upper end taken from the type. A max of
                // "1000" would leave 255 in force.
                qint64 minimo = faixa.minimo, maximo = faixa.maximo, limite = 0;
                const bool temMin = TextoParaInteiroTipo(p->min.trimmed(), tipo, limite);
                if (temMin)
                    minimo = std::max(minimo, limite);
                const bool temMax = TextoParaInteiroTipo(p->max.trimmed(), tipo, limite);
                if (temMax)
                    maximo = std::min(maximo, limite);
                // The one-sided messages apply only when the definition gives just that limit and
                // the value breaks it; the remaining cases name both ends.
                if (*v < minimo && temMin && !temMax)
                    return Falha(TextoF(maiorOuIgual, {nome, p->min}));
                if (*v > maximo && temMax && !temMin)
                    return Falha(TextoF(menorOuIgual, {nome, p->max}));
                if (*v < minimo || *v > maximo)
                    return Falha(TextoF(noIntervalo, {nome, temMin ? p->min : QString::number(minimo),
                                                      temMax ? p->max : QString::number(maximo)}));
                static_cast<QLineEdit*>(l.editor)->setText(t);
                continue;
            }
        }
        bool valido = false;
        try {
            valido = p->ValorValido(t);
        } catch (const ErroConversao& e) {
            // A limit of the library block that is no number.
            return Falha(QString::fromStdString(e.what()));
        }
        if (!valido) {
            // ValorValido only says yes or no, so the message is chosen by which limits the
            // definition leaves empty.
            if (p->max.isEmpty() && !p->min.isEmpty())
                return Falha(TextoF(maiorOuIgual, {nome, p->min}));
            if (p->min.isEmpty() && !p->max.isEmpty())
                return Falha(TextoF(menorOuIgual, {nome, p->max}));
            return Falha(TextoF(noIntervalo, {nome, p->min, p->max}));
        }
        // A Float stays as typed in its editor and is adjusted when stored.
        if (tipo == tvS32)
            static_cast<QLineEdit*>(l.editor)->setText(t);
    }
    return true;
}

// The dialog's own rows come first because a frame's Aplicar stores at once: a refusal in the rows
// leaves the module values untouched.
bool TFormPropBlocoLib::Validar() {
    if (!ValidarEntradas())
        return false;
    if (parametrosVisiveis && !ValidarValores(parametros, false))
        return false;
    if (configuracoesVisiveis && !ValidarValores(configuracoes, true))
        return false;
    // Each frame checks and stores its own values; the first refusal stops the rest.
    for (TFrameModuloGenerico* f : framesModulos)
        if (!f->Aplicar())
            return false;
    return true;
}

bool TFormPropBlocoLib::Aplicar() {
    // Asked before the checks and before the module pages store theirs: a refusal, said in its one
    // box, leaves every value as it was.
    const Pedido pedido = projeto_->Licenciar(Ato::Editar);
    if (!pedido)
        return false;
    const Licenca& licenca = *pedido;
    if (!Validar())
        return false;
    try {
        for (const Linha& l : entradas) {
            const auto* cb = static_cast<QCheckBox*>(l.rotulo);
            // A connected input keeps whatever default the block already holds.
            if (!cb->isEnabled())
                continue;
            if (!cb->isChecked()) {
                // An empty default means none: CriarAbaEntradas shows such an input unticked when
                // the dialog is next opened.
                bloco_->SetVarDefault(licenca, l.def->nome, QString());
                continue;
            }
            // Types the dialog does not store yield nothing here, and the block's value is left
            // alone.
            if (const auto v = ValorArmazenado(l))
                bloco_->SetVarDefault(licenca, l.def->nome, *v);
        }
        if (parametrosVisiveis)
            for (const Linha& l : parametros)
                if (const auto v = ValorArmazenado(l))
                    bloco_->SetParamDefault(licenca, l.def->nome, *v);
        if (configuracoesVisiveis)
            for (const Linha& l : configuracoes)
                if (const auto v = ValorArmazenado(l))
                    bloco_->SetConfigDefault(licenca, l.def->nome, *v);
    } catch (const std::exception& e) {
        return Falha(QString::fromStdString(e.what()));
    }
    // The diagram is marked too: values stored by "Aplicar" and then cancelled must still be saved.
    if (Diagrama* d = bloco_->GetDono()) {
        d->SetModificado(true);
        // A diagram without an open window has no editor to repaint.
        if (JanelaDocumento* j = d->GetEditor())
            j->Repintar();
    }
    projeto_->SetModificado(true);
    return true;
}

// A refusal has already shown its message, and the dialog stays open for correction.
void TFormPropBlocoLib::btOKClick() {
    if (!Aplicar())
        return;
    // Aplicar was just granted the edit; nothing ran since.
    if (const Pedido pedido = projeto_->Pedir(Ato::Editar))
        bloco_->AtualizarTextos(*pedido);
    // Aplicar repainted before the block's texts were updated, so the view needs another pass to
    // show them.
    if (Diagrama* d = bloco_->GetDono(); d && d->GetEditor())
        d->GetEditor()->Repintar();
    done(mrOk);
}

// The result can be dropped: the dialog stays open either way.
void TFormPropBlocoLib::btAplicarClick() {
    Aplicar();
}

void TFormPropBlocoLib::btAjudaClick() {
    const BlocoLib* lib = bloco_->GetBlocoLib();
    const QByteArray* ajuda = lib ? lib->GetAjuda() : nullptr;
    // A block without library data, without help or with empty help gets the same message.
    if (!ajuda || ajuda->isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kBlocoSemAjuda));
        return;
    }
    TFormAjuda janela(nullptr, *ajuda);
    janela.exec();
}

// QDialog calls this for Esc and for the window's close button, so both end with the same result
// as the cancel button. Values already stored by "Aplicar" are not undone.
void TFormPropBlocoLib::reject() {
    done(mrCancelar);
}

// False covers a missing block, diagram or ProjetoExe, a block with nothing to edit, and a
// cancelled dialog. It does not mean that nothing changed: "Aplicar" followed by cancel also gives
// false, and Aplicar has by then marked the project itself.
bool EditarPropriedadesBloco(QWidget* dono, BlocoProjetoExe* bloco) {
    Diagrama* d = bloco ? bloco->GetDono() : nullptr;
    auto* projeto = d ? dynamic_cast<ProjetoExe*>(d->GetProjeto()) : nullptr;
    if (!projeto)
        return false;
    TFormPropBlocoLib dialogo(dono, bloco, projeto);
    // The constructor cannot refuse to open, so it leaves -1 in the tag, which has to be read
    // before exec.
    if (dialogo.Tag() == -1) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kBlocoSemVariaveisNemParametros));
        return false;
    }
    return dialogo.exec() == mrOk;
}
