/*
 * Drives a debug session end to end: a simulated controller listens on loopback, the program is
 * pointed at it through its own dialogs, and its windows are compared with the simulated memory.
 * Data goes both ways through that memory: test values are planted as big-endian bytes at the
 * addresses the session's debug image gives, then read back and formatted as the debugger writes
 * them. Address lookups need a running session, so they come after IniciarDepuracao. Expected
 * texts pass through the debug-as lists before being compared with the editor's text and with what
 * the drawing paints.
 */
#include "JornadaDebug.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QSpinBox>
#include <QTest>

#include "Acoes.h"
#include "BlocoLib.h"
#include "BlocoProjetoExe.h"
#include "DebugExe.h"
#include "Diagrama.h"
#include "GravadorPintura.h"
#include "GrupoJanela.h"
#include "OziLink.h"
#include "TFormDiagramaExe.h"
#include "TipoVar.h"
#include "VarBloco.h"
#include "diagram/CenaDesenho.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace jornada {

namespace {

sim::Identidade IdentidadeDaAmostra() {
    sim::Identidade id;
    id.VersaoConfig = 7;
    id.TamanhoConfig = 344;
    return id;
}

// The controller's polls, left out of the commands a key sent.
constexpr int kLerDMEM = 8;
constexpr int kLerStatus = 13;

// Big-endian: bytes 00 00 01 02 give 258. Needs at least four bytes. The casts keep the shift by
// 24 out of signed int, where a high first byte would overflow.
std::uint32_t U32(const sim::Bytes& b) {
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

} // namespace

ControladorDaAmostra::ControladorDaAmostra() : controlador(IdentidadeDaAmostra()), servidor(controlador, 1) {
    controlador.DefinirModulo("io__", 1);
    porta = servidor.IniciarTcp();
}

// The start check runs only on creation and is not fatal: the reference is returned even when the
// port is 0.
ControladorDaAmostra& Depuracao::Sim() {
    if (!sim_) {
        sim_ = std::make_unique<ControladorDaAmostra>();
        EXPECT_NE(sim_->porta, 0) << "the simulated controller did not start";
    }
    return *sim_;
}

// The simulator is started first because its port has to be typed into the options. A failed
// ASSERT returns only from this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
void Depuracao::IniciarDepuracao() {
    const std::uint16_t porta = Sim().porta;
    IniciarNaAmostra();
    ConfigurarGateway(porta);
    ASSERT_TRUE(Botao(QStringLiteral("Iniciar debug")));
    ASSERT_TRUE(Esperar([&] { return Ligado(TMainForm::cmDesconectar); }, 60000)) << Estado().toStdString();
}

void Depuracao::EncerrarDepuracao() {
    ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
    ASSERT_TRUE(Esperar([&] { return Ligado(TMainForm::cmConectar); }, 10000));
    EXPECT_TRUE(Sair());
}

// Both dialog answers are registered before the menu click that needs them. The second dialog is
// opened from inside the first one's answer, which then goes on to press OK. The port is captured
// by value because the answer runs later.
void Depuracao::ConfigurarGateway(std::uint16_t porta) {
    Responder(QString::fromUtf8("Opções"), [](QWidget* m) {
        ConfigurarInterface(m, QStringLiteral("GatewayModbusTcp"));
        // Back from the package's dialog: the options are confirmed.
        ClicarBotao(m, QStringLiteral("OK"));
    });
    Responder(QStringLiteral("Interface Modbus TCP Gateway"), [porta](QWidget* m) {
        auto* gateway = m->findChild<QLineEdit*>(QStringLiteral("editGateway"));
        auto* spin = m->findChild<QSpinBox*>(QStringLiteral("spinPorta"));
        ASSERT_TRUE(gateway && spin);
        gateway->setFocus();
        // Selecting everything makes the typed keys replace the old content instead of adding to
        // it.
        gateway->selectAll();
        QTest::keyClicks(gateway, QStringLiteral("127.0.0.1"));
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QString::number(porta));
        ClicarBotao(m, QStringLiteral("Salvar"));
    });
    ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
    ASSERT_TRUE(Respondido());
}

// The failure is recorded without stopping the test; a caller that can't go on without the state
// must check the result.
bool Depuracao::EsperarEstado(const QString& estado, int ms) {
    if (Esperar([&] { return Estado() == estado; }, ms))
        return true;
    ADD_FAILURE() << "status \"" << Estado().toStdString() << "\", not \"" << estado.toStdString() << '"';
    return false;
}

std::vector<int> Depuracao::Comandos() {
    std::vector<int> c;
    // The first data byte is the command code, so records without data are dropped before it is
    // read.
    for (const sim::Registro& r : Sim().controlador.Log())
        if (!r.Dados.empty() && r.Dados[0] != kLerStatus && r.Dados[0] != kLerDMEM)
            c.push_back(r.Dados[0]);
    return c;
}

std::optional<std::uint32_t> Depuracao::Endereco(const BlocoProjetoExe* bloco, const QString& var) const {
    const DebugExe* debug = janela() && janela()->GetGrupo() ? janela()->GetGrupo()->GetDebug() : nullptr;
    if (!debug || !bloco || !bloco->GetBlocoLib())
        return std::nullopt;
    // The image names a variable by library block, block id and variable: block "X" with id 3 and
    // variable "OUT" is looked up as "X_3_OUT".
    const DebugVarExe* v =
        debug->GetVarDebug(bloco->GetBlocoLib()->nome + u'_' + QString::number(bloco->GetId()) + u'_' + var);
    if (!v)
        return std::nullopt;
    return v->endereco;
}

// Each list line reads "value=text": with "1=On", the value "1" becomes "On (1)". The first match
// wins, letter case is ignored, and any further "=" stays in the text. An empty list name or a
// file that can't be opened leaves the value as it is.
QString Depuracao::NaLista(const QString& lista, const QString& valor) const {
    QFile f(programa + QStringLiteral("/ListasDebug/") + lista + QStringLiteral(".list"));
    if (lista.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return valor;
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (linha.section(u'=', 0, 0).compare(valor, Qt::CaseInsensitive) == 0)
            return linha.section(u'=', 1) + QStringLiteral(" (") + valor + u')';
    return valor;
}

QString Depuracao::Mostrado(const QString& comVirgula) {
    return QString(comVirgula).replace(u',', QLocale().decimalPoint());
}

bool Depuracao::MostraOValor(const QString& pintado, const QString& valor) {
    if (pintado == valor)
        return true;
    const QString ponto = QLocale().decimalPoint();
    const auto numero = [&](const QString& t) {
        bool ok = false;
        const double v = QString(t).replace(ponto, QStringLiteral(".")).toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    };
    const auto p = numero(pintado), v = numero(valor);
    // Texts that aren't numbers, such as "T" or a list's text, match only when identical. A number
    // that differs must also be shorter, since only a shortened one may be inexact.
    if (!p || !v || pintado.size() >= valor.size())
        return false;
    // The unit of the shown text's last digit.
    const qsizetype e = pintado.indexOf(u'E');
    const QString mantissa = e < 0 ? pintado : pintado.left(e);
    const int expoente = e < 0 ? 0 : pintado.mid(e + 1).toInt();
    const qsizetype separador = mantissa.indexOf(ponto);
    const auto decimais = separador < 0 ? 0 : mantissa.size() - separador - 1;
    // For "3,396E+38" the mantissa has 3 decimals, so the unit is 10^(38-3) = 1E+35.
    // "3,3961514E+38" is about 1.5E+34 away, within half a unit, and matches. The tiny factor
    // below absorbs rounding error when the distance is exactly half a unit.
    const double unidade = std::pow(10.0, expoente - static_cast<int>(decimais));
    return std::abs(*p - *v) <= unidade / 2 * (1 + 1e-9);
}

QString Depuracao::ValorNoControlador(const BlocoProjetoExe* bloco, const QString& var) {
    const std::optional<std::uint32_t> endereco = Endereco(bloco, var);
    const VarBloco* v = nullptr;
    for (int i = 0; bloco && i < bloco->GetNumLinks() && !v; ++i)
        if (bloco->GetLink(i)->GetVar() && bloco->GetLink(i)->GetVar()->nome == var)
            v = bloco->GetLink(i)->GetVar();
    if (!endereco || !v)
        return {};
    // Four bytes are read whatever the type; narrower types use the leading ones. Bytes 01 02 give
    // 258 as tvU16, FF gives -1 as tvS8, and 41 48 00 00 gives 12.5 as tvFloat.
    const sim::Bytes b = Sim().controlador.DMEM(*endereco, 4);
    switch (v->tipo_var) {
    case tvBit:
        return b[0] ? QStringLiteral("T") : QStringLiteral("F");
    case tvU8:
        return QString::number(b[0]);
    case tvS8:
        return QString::number(static_cast<std::int8_t>(b[0]));
    case tvU16:
        return QString::number((b[0] << 8) | b[1]);
    case tvS16:
        return QString::number(static_cast<std::int16_t>((b[0] << 8) | b[1]));
    case tvU32:
        return QString::number(U32(b));
    case tvS32:
        return QString::number(static_cast<std::int32_t>(U32(b)));
    case tvFloat:
        return QString::number(std::bit_cast<float>(U32(b)), 'f', 1).replace(u'.', QLocale().decimalPoint());
    default:
        return {};
    }
}

int Depuracao::PlantarValores(const Diagrama& d, int base) {
    int n = 0;
    for (int i = 0; i < d.GetNumBlocos(); ++i) {
        const BlocoProjetoExe* b = d.GetBloco(i);
        for (int l = 0; l < b->GetNumLinks(); ++l) {
            const VarBloco* v = b->GetLink(l)->GetVar();
            const std::optional<std::uint32_t> endereco = v ? Endereco(b, v->nome) : std::nullopt;
            // A null variable also leaves the address empty, so v is dereferenced only when set.
            // Skipped links don't advance n, which keeps the planted values consecutive.
            if (!endereco || v->tipo_var_bloco == tvbEntrada)
                continue;
            const int valor = base + n++;
            sim::Bytes bytes(static_cast<std::size_t>(TamanhoTipoVar(v->tipo_var)));
            std::uint32_t bits = v->tipo_var == tvFloat ? std::bit_cast<std::uint32_t>(valor + 0.5f)
                                 : v->tipo_var == tvBit ? static_cast<std::uint32_t>(valor & 1)
                                                        : static_cast<std::uint32_t>(valor);
            // Filled from the last byte back, so the most significant comes first, as U32 reads
            // it. Bits that don't fit are dropped: 1234567 in two bytes becomes D6 87, which reads
            // back as 54919.
            for (std::size_t k = bytes.size(); k-- > 0; bits >>= 8)
                bytes[k] = static_cast<std::uint8_t>(bits);
            Sim().controlador.EscreverDMEM(*endereco, bytes);
        }
    }
    return n;
}

void Depuracao::EscreverFloat(std::uint32_t endereco, float valor) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(valor);
    Sim().controlador.EscreverDMEM(
        endereco, {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                   static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)});
}

// An empty result means there is nothing to compare, and MostraOControlador skips that link.
QString Depuracao::Esperado(const TFormDiagramaExe& editor, const BlocoProjetoExe* bloco,
                            const OziLink* link) {
    const VarBloco* v = link->GetVar();
    if (!v)
        return {};
    if (v->tipo_var_bloco != tvbEntrada)
        return NaLista(v->debug_as, ValorNoControlador(bloco, v->nome));
    const auto* origem = dynamic_cast<const OziLink*>(link->GetLinkConectado());
    if (!origem || !origem->GetVar() || !origem->GrupoMestre())
        return {}; // an input of its own: its default value, not the controller's
    // The Tag of the source link's master group is the id of the block that feeds this input.
    const BlocoProjetoExe* fonte = editor.GetDiagrama()->GetBlocoPorId(origem->GrupoMestre()->Tag());
    return NaLista(origem->GetVar()->debug_as, ValorNoControlador(fonte, origem->GetVar()->nome));
}

QStringList Depuracao::TextosPintados(const TFormDiagramaExe& editor) {
    GravadorPintura g;
    QPainter p(&g);
    dgr::CenaDesenho* cena = editor.Vista()->Cena();
    // The margins take in what is painted beyond the items' bounds. Source and target have the
    // same size, so the drawing isn't scaled.
    const QRectF desenho = cena->itemsBoundingRect().adjusted(-200, -50, 200, 50);
    cena->render(&p, QRectF(QPointF(0, 0), desenho.size()), desenho);
    return g.textos;
}

// Two checks per link: the editor's text must equal the expected one exactly, while the painted
// text may be shortened and is sought anywhere in the drawing, not at the link's own place. The
// window can lag behind the controller's memory, so call it repeatedly within Esperar. On success
// `diferenca` is left untouched and may still hold an earlier attempt's text.
bool Depuracao::MostraOControlador(const TFormDiagramaExe& editor, QString* diferenca) {
    const Diagrama* d = editor.GetDiagrama();
    const QStringList pintados = TextosPintados(editor);
    for (int i = 0; i < d->GetNumBlocos(); ++i) {
        const BlocoProjetoExe* b = d->GetBloco(i);
        for (int l = 0; l < b->GetNumLinks(); ++l) {
            const OziLink* link = b->GetLink(l);
            const QString esperado = Esperado(editor, b, link);
            if (esperado.isEmpty())
                continue;
            const QString mostrado = editor.TextoValorDebug(b, link).value_or(QStringLiteral("(nothing)"));
            const bool pintado = std::any_of(pintados.begin(), pintados.end(),
                                             [&](const QString& t) { return MostraOValor(t, esperado); });
            if (mostrado != esperado || !pintado) {
                if (diferenca)
                    *diferenca = QStringLiteral("%1 #%2 %3: shows \"%4\"%5, the controller holds \"%6\"")
                                     .arg(b->GetBlocoLib() ? b->GetBlocoLib()->nome : QString())
                                     .arg(b->GetId())
                                     .arg(link->GetVar()->nome, mostrado,
                                          pintado ? QString() : QStringLiteral(" (not painted)"), esperado);
                return false;
            }
        }
    }
    return true;
}

const BlocoProjetoExe* Depuracao::Bloco(const Diagrama* d, const QString& lib) {
    for (int i = 0; i < d->GetNumBlocos(); ++i)
        if (d->GetBloco(i)->GetBlocoLib() && d->GetBloco(i)->GetBlocoLib()->nome == lib)
            return d->GetBloco(i);
    return nullptr;
}

void Depuracao::DuploCliqueNoBloco(TFormDiagramaExe& editor, const BlocoProjetoExe* bloco) {
    DuploCliqueEm(*editor.Vista(), bloco->GetGrupo()->Limites());
}

} // namespace jornada
