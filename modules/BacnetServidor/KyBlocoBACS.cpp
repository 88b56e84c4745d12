/*
 * Reads the parameters of a block into one BACnet object and writes that object as rows of the
 * module table. The constructor that takes a block reads it through Ler and the readers of its
 * kind; the ZEB and ZEBTOUCH methods instead make an analog value from one setpoint or mode. Read
 * failures go through Falha, which reports them and sets `erro`. EscreverTabela writes a header,
 * the extension size and the extension, while texts go to a second emitter and are reached by
 * label. GetTamanhoExtensao must count exactly what EscreverTabela writes after the size byte.
 */
#include "KyBlocoBACS.h"

#include <limits>

#include "EmissorTabela.h"
#include "ExportaProtegido.h"
#include "ModuloBACS.h"
#include "NumerosModulo.h"
#include "ObjetosBACS.h"

namespace bacs {

namespace {

bool Inteiro32(const QString& texto, qint64& valor) {
    return kit::TextoParaInteiroEntre(texto, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max(), valor);
}

// Starts the string labels. Instances may repeat between types, so analog value 5 and binary value
// 5 need the different prefixes "av_" and "bv_" to keep their labels apart.
QString Prefixo(std::uint8_t tipo) {
    switch (tipo) {
    case kAnalogValue:
        return QStringLiteral("av_");
    case kBinaryValue:
        return QStringLiteral("bv_");
    case kSchedule:
        return QStringLiteral("sch_");
    case kTrendLog:
        return QStringLiteral("tlog_");
    case kNotificationClass:
        return QStringLiteral("notf_");
    case kCalendar:
        return QStringLiteral("cal_");
    default:
        return QStringLiteral("obj%1_").arg(tipo);
    }
}

// The codes a list of the page keeps that parameter by; none at all without the list.
objetos::CodigosLista CodigosDaPagina(std::string_view parametro) {
    // The fallback range 0 to -1 is empty: a value tested against it always fails, so a missing
    // list rejects every code.
    return objetos::CodigosDe(parametro).value_or(objetos::CodigosLista{0, -1});
}

} // namespace

// Reads nothing; LerSetpointZEB, LerSetpointZEBTOUCH, LerModoZEBTOUCH or DefinirModoZEBTOUCH fills
// the object afterwards.
KyBlocoBACS::KyBlocoBACS(ListaErrosModulo& erros) : erros_(erros) {}

KyBlocoBACS::KyBlocoBACS(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros)
    : bloco_(bloco), erros_(erros) {
    // A failed read throws nothing; `erro` is what tells that the fields may be only partly
    // filled.
    erro = !Ler();
}

KyBlocoBACS::~KyBlocoBACS() = default;

// Always answers false, so a reader can report and leave in one statement: `return Falha(...)`.
bool KyBlocoBACS::Falha(const QString& texto) {
    kit::ErroBloco(&erros_, texto, bloco_);
    erro = true;
    return false;
}

void KyBlocoBACS::MarcarErro(const QString& texto) {
    Falha(texto);
}

// Stays silent on failure, unlike LerParametro, so that the caller can give its own message or, as
// LerVersao does, accept the absence.
bool KyBlocoBACS::LerPadrao(const QString& chave, QString& valor) {
    return bloco_ != nullptr && bloco_->GetDefaultParamModulo(QString::fromLatin1(kId), chave, valor);
}

// Reports the failure itself; callers just return false, or the error would be listed twice.
bool KyBlocoBACS::LerParametro(const QString& chave, QString& valor) {
    if (bloco_ != nullptr && bloco_->GetValorParamModulo(QString::fromLatin1(kId), chave, valor))
        return true;
    return Falha(QStringLiteral("BACS: bloco sem tipo definido!"));
}

bool KyBlocoBACS::LerInteiro(const QString& chave, qint64& valor) {
    QString texto;
    if (!LerParametro(chave, texto))
        return false;
    if (!kit::TextoParaInteiro(texto, valor))
        return Falha(QStringLiteral("Valor '%1' não é um inteiro válido!").arg(texto));
    return true;
}

bool KyBlocoBACS::LerBooleano(const QString& chave, bool& valor) {
    QString texto;
    if (!LerParametro(chave, texto))
        return false;
    // Only the exact lower-case words count; "1" or "True" is an error.
    if (texto != QLatin1String("true") && texto != QLatin1String("false"))
        return Falha(QStringLiteral("O valor '%1' não é um booleano válido - %2").arg(texto, chave));
    valor = texto == QLatin1String("true");
    return true;
}

// A negative code means an unknown text. The field is then left alone and the caller reports the
// error.
bool KyBlocoBACS::LerTipoObjeto(const QString& texto) {
    const int t = TipoObjeto(texto);
    if (t < 0)
        return false;
    tipoObjeto = static_cast<std::uint8_t>(t);
    return true;
}

bool KyBlocoBACS::LerSubtipo(const QString& texto) {
    const int s = Subtipo(texto);
    if (s < 0)
        return false;
    subtipo = static_cast<std::uint8_t>(s);
    return true;
}

bool KyBlocoBACS::LerVersao() {
    QString texto;
    // A block without a version is valid and gets 0, for which EscreverTabela writes the short
    // header. A version that is present must fit in one byte.
    if (!LerPadrao(QStringLiteral("version"), texto)) {
        versao = 0;
        return true;
    }
    qint64 v;
    if (!kit::TextoParaInteiroEntre(texto, 0, 255, v))
        return Falha(QStringLiteral("BACS: versão inválida!"));
    versao = static_cast<std::uint8_t>(v);
    return true;
}

// Reads what all kinds share first, then what the kind adds, then the event data of outputs. Type
// and subtype must come first, as the later steps branch on them. It stops at the first failure,
// so a block reports one error at a time.
bool KyBlocoBACS::Ler() {
    const QString m = QString::fromLatin1(kId);
    QString texto;
    // Success here also proves that bloco_ is not null, which the direct uses of it below rely on.
    if (!LerPadrao(QStringLiteral("object"), texto))
        return Falha(QStringLiteral("BACS: bloco sem tipo definido!"));
    if (!LerTipoObjeto(texto))
        return Falha(QStringLiteral("BACS: bloco com tipo inválido!"));
    if (!LerPadrao(QStringLiteral("subtype"), texto))
        return Falha(QStringLiteral("BACS: bloco sem subtipo definido!"));
    if (!LerSubtipo(texto))
        return Falha(QStringLiteral("BACS: bloco com subtipo inválido!"));
    if (!bloco_->GetValorParamModulo(m, QStringLiteral("instance"), texto))
        return Falha(QStringLiteral("BACS: bloco sem instância definida!"));
    qint64 v;
    if (!Inteiro32(texto, v))
        return Falha(QStringLiteral("BACS: instância inválida!"));
    if (v < 0 || v > kInstanciaMaxima)
        return Falha(QStringLiteral("BACS: instância deve estar na faixa de 0 a 9999!"));
    instancia = static_cast<std::uint16_t>(v);
    QString var;
    if (!LerPadrao(QStringLiteral("var"), var))
        return Falha(QStringLiteral("BACS: variável não definida no bloco"));
    // "var" holds the name of a variable inside the block; GetNomeVar turns it into the name whose
    // address EscreverTabela writes.
    if (!bloco_->GetNomeVar(var, nomeVar))
        return Falha(QStringLiteral("BACS: variável %1 não existe no bloco").arg(var));
    if (!bloco_->GetValorParamModulo(m, QStringLiteral("name"), nome))
        return Falha(QStringLiteral("BACS: bloco sem nome definido!"));
    if (!LerVersao())
        return false;

    switch (tipoObjeto) {
    case kAnalogValue:
        if (!bloco_->GetValorParamModulo(m, QStringLiteral("units"), texto))
            return Falha(QStringLiteral("BACS: bloco sem unidade definida!"));
        if (!Inteiro32(texto, v))
            return Falha(QStringLiteral("BACS: unidade inválida!"));
        unidade = static_cast<std::int16_t>(v);
        break;
    case kBinaryValue:
        if (!bloco_->GetValorParamModulo(m, QStringLiteral("active_text"), textoAtivo))
            return Falha(QStringLiteral("BACS: ActiveText não definido!"));
        if (!bloco_->GetValorParamModulo(m, QStringLiteral("inactive_text"), textoInativo))
            return Falha(QStringLiteral("BACS: InactiveText não definido!"));
        break;
    case kSchedule:
        // The other schedule subtypes have no exception count. The same test stands in
        // GetTamanhoExtensao and EscreverTabela, so a new subtype with a count must be added in
        // all three.
        if (subtipo == kBin2 || subtipo == kExtBin) {
            if (!bloco_->GetValorParamModulo(m, QStringLiteral("num_exc"), texto))
                return Falha(QStringLiteral("BACS: 'Num Exceções' não definido!"));
            if (!kit::TextoParaInteiroEntre(texto, 0, 255, v))
                return Falha(QStringLiteral("BACS: 'Num Exceções' inválido!"));
            numExcecoes = static_cast<std::uint8_t>(v);
        }
        break;
    case kTrendLog:
        // Optional for a trend log: when absent, the class keeps the value it had.
        if (bloco_->GetValorParamModulo(m, QStringLiteral("notif_class"), texto)) {
            if (!kit::TextoParaInteiroEntre(texto, 0, 255, v))
                return Falha(QStringLiteral("BACS: NotificationClass inválida!"));
            classeNotificacao = static_cast<std::uint8_t>(v);
        }
        break;
    case kNotificationClass:
        if (!LerNotificacao())
            return false;
        break;
    case kCalendar: {
        int tamanho = 0;
        if (!bloco_->GetTamanhoArray(QStringLiteral("ENTRIES"), tamanho))
            return Falha(QStringLiteral("BACS: ENTRIES não definido!"));
        // Each calendar entry takes nine elements of the array, so a size of 27 gives 3 entries.
        numEntradas = static_cast<std::uint8_t>(tamanho / 9);
        break;
    }
    default:
        break;
    }
    // Only the output subtype carries event data; the others are complete here.
    if (subtipo != kOut)
        return true;
    return LerEventos();
}

// Checks the event parameters of an output and keeps those that go into the table. FAULT_CODE and
// ALARM_VALUE are only checked: their values are not stored in this object.
bool KyBlocoBACS::LerEventos() {
    const QString m = QString::fromLatin1(kId);
    QString texto;
    qint64 v;
    if (!bloco_->GetValorParam(QStringLiteral("FAULT_CODE"), texto))
        return Falha(QStringLiteral("BACS: FaultCode não definido!"));
    if (!Inteiro32(texto, v))
        return Falha(QStringLiteral("BACS: FaultCode inválido!"));
    // The controller reports it as the object's reliability: only the codes of the page's list.
    const objetos::CodigosLista falhas = CodigosDaPagina("FAULT_CODE");
    if (v < falhas.primeiro || v > falhas.ultimo)
        return Falha(QStringLiteral("BACS: FaultCode deve estar entre %1 e %2!")
                         .arg(falhas.primeiro)
                         .arg(falhas.ultimo));
    // A binary output's alarm state is one of its two states, written as the page writes it.
    const objetos::CodigosLista estados = CodigosDaPagina("ALARM_VALUE");
    // Absence is accepted here. Comparing with the number written back refuses other spellings of
    // a valid value, such as "01" or "+1".
    if (tipoObjeto == kBinaryValue && bloco_->GetValorParam(QStringLiteral("ALARM_VALUE"), texto)) {
        bool numero = false;
        const int estado = texto.toInt(&numero);
        if (!numero || estado < estados.primeiro || estado > estados.ultimo ||
            texto != QString::number(estado))
            return Falha(QStringLiteral("BACS: AlarmValue deve ser %1 ou %2!")
                             .arg(estados.primeiro)
                             .arg(estados.ultimo));
    }
    if (!bloco_->GetValorParamModulo(m, QStringLiteral("notif_class"), texto))
        return Falha(QStringLiteral("BACS: NotificationClass não definida!"));
    if (!Inteiro32(texto, v))
        return Falha(QStringLiteral("BACS: NotificationClass inválida!"));
    // The class has four bits in the event byte, hence at most 15.
    if (v < 0 || v > 15)
        return Falha(QStringLiteral("BACS: NotificationClass deve estar entre 0 e 15!"));
    classeNotificacao = static_cast<std::uint8_t>(v);
    if (!bloco_->GetValorParamModulo(m, QStringLiteral("transitions_en"), texto))
        return Falha(QStringLiteral("BACS: TransitionEnabled não definida!"));
    if (!Inteiro32(texto, v))
        return Falha(QStringLiteral("BACS: TransitionsEnabled inválida!"));
    // One bit for each of the three transitions, hence at most 7.
    if (v < 0 || v > 7)
        return Falha(QStringLiteral("BACS: TransitionsEnabled deve estar entre 0 e 7!"));
    transicoes = static_cast<std::uint8_t>(v);
    if (!bloco_->GetValorParamModulo(m, QStringLiteral("notify_type"), texto))
        return Falha(QStringLiteral("BACS: NotifyType não definida!"));
    if (texto != QLatin1String("a") && texto != QLatin1String("e"))
        return Falha(QStringLiteral("BACS: NotifyType inválida!"));
    // The text is exactly "a" or "e" by now, so one character holds it all; "e" sets the top bit
    // of the event byte.
    tipoNotificacao = texto[0];
    if (!bloco_->GetValorParamModulo(m, QStringLiteral("offnormal_text"), textoOffnormal))
        return Falha(QStringLiteral("BACS: OffnormalText não definido!"));
    if (!bloco_->GetValorParamModulo(m, QStringLiteral("fault_text"), textoFault))
        return Falha(QStringLiteral("BACS: FaultText não definido!"));
    if (!bloco_->GetValorParamModulo(m, QStringLiteral("normal_text"), textoNormal))
        return Falha(QStringLiteral("BACS: NormalText não definido!"));
    return true;
}

// Reads three priorities, three acknowledgement marks and then the destinations, numbered from 0:
// a count of 2 needs "destination0" and "destination1".
bool KyBlocoBACS::LerNotificacao() {
    static const char* const kPrioridades[] = {"priority1", "priority2", "priority3"};
    static const char* const kAck[] = {"ack_tooffnormal", "ack_tofault", "ack_tonormal"};
    qint64 v;
    for (int i = 0; i < 3; ++i) {
        if (!LerInteiro(QString::fromLatin1(kPrioridades[i]), v))
            return false;
        // Each priority is one byte of the table.
        if (v < 0 || v > 255)
            return Falha(QStringLiteral("BACS: prioridade deve estar entre 0 e 255!"));
        prioridades[i] = static_cast<std::uint8_t>(v);
    }
    for (int i = 0; i < 3; ++i)
        if (!LerBooleano(QString::fromLatin1(kAck[i]), ackRequerido[i]))
            return false;
    if (!LerInteiro(QStringLiteral("destination_count"), v))
        return false;
    // The count is one byte of the table; beyond it the controller's reader loses step.
    if (v < 0 || v > kDestinosMaximo)
        return Falha(
            QStringLiteral("BACS: número de destinos deve estar entre 0 e %1!").arg(kDestinosMaximo));
    numDestinos = static_cast<std::uint32_t>(v);
    for (std::uint32_t i = 0; i < numDestinos; ++i) {
        QString texto;
        if (!LerParametro(QStringLiteral("destination%1").arg(i), texto))
            return false;
        // Added before it is read, so a destination that fails stays in the list half filled; the
        // error flag set by Falha marks the whole object.
        destinos.push_back(std::make_unique<KyBacnetDestination>());
        if (!destinos.back()->LerTexto(texto))
            return Falha(QStringLiteral("Configuração invalida para destino %1").arg(i));
    }
    return true;
}

// Reads setpoint `n` from keys ending in its number: for 2, "instance2", "name2" and "unit2". The
// version key has no number and is common to the block.
bool KyBlocoBACS::LerSetpoint(LeituraEscritaModuloGenerica* bloco, int n, const QString& variavel) {
    // Set before anything is read, because Falha and LerVersao both work through bloco_.
    bloco_ = bloco;
    tipoObjeto = kAnalogValue;
    subtipo = kRefCfg;
    tipoValor = 0;
    const QString m = QString::fromLatin1(kId);
    const QString num = QString::number(n);
    QString texto;
    qint64 v;
    if (!bloco->GetValorParamModulo(m, QStringLiteral("instance") + num, texto))
        return Falha(QStringLiteral("BACS: bloco sem instância%1 definida!").arg(num));
    if (!Inteiro32(texto, v))
        return Falha(QStringLiteral("BACS: instância%1 inválida!").arg(num));
    if (v < 0 || v > kInstanciaMaxima)
        return Falha(QStringLiteral("BACS: instância%1 deve estar na faixa de 0 a 9999!").arg(num));
    instancia = static_cast<std::uint16_t>(v);
    if (!bloco->GetNomeVar(variavel, nomeVar))
        return Falha(QStringLiteral("BACS: variável '%1' não existe no bloco").arg(variavel));
    if (!bloco->GetValorParamModulo(m, QStringLiteral("name") + num, nome))
        return Falha(QStringLiteral("BACS: bloco sem nome definido!"));
    if (!bloco->GetValorParamModulo(m, QStringLiteral("unit") + num, texto))
        return Falha(QStringLiteral("BACS: Setpoint%1 sem unidade definida!").arg(num));
    if (!Inteiro32(texto, v))
        return Falha(QStringLiteral("BACS: unidade inválida!"));
    unidade = static_cast<std::int16_t>(v);
    return LerVersao();
}

// The two displays differ only in the variable's name: setpoint 2 is "SP2" here and "SETPOINT2" in
// LerSetpointZEBTOUCH.
void KyBlocoBACS::LerSetpointZEB(LeituraEscritaModuloGenerica* bloco, int n) {
    erro = !LerSetpoint(bloco, n, QStringLiteral("SP%1").arg(n));
}

void KyBlocoBACS::LerSetpointZEBTOUCH(LeituraEscritaModuloGenerica* bloco, int n) {
    erro = !LerSetpoint(bloco, n, QStringLiteral("SETPOINT%1").arg(n));
}

// Fills the object from values already known, with fixed unit and version, and clears `erro`. It
// does not check `inst`, which must already be within 0 to kInstanciaMaxima; LerModoZEBTOUCH
// checks it before calling.
void KyBlocoBACS::DefinirModoZEBTOUCH(LeituraEscritaModuloGenerica* bloco, std::uint8_t tipo,
                                      const QString& var, const QString& nomeModo, int inst) {
    bloco_ = bloco;
    tipoObjeto = kAnalogValue;
    subtipo = kRefCfg;
    tipoValor = tipo;
    instancia = static_cast<std::uint16_t>(inst);
    nomeVar = var;
    nome = nomeModo;
    unidade = 95;
    versao = 3;
    erro = false;
}

// Collects name, instance and variable in locals and hands them over only when all have been read,
// so a failure leaves the object without a partial mode but with `erro` set.
void KyBlocoBACS::LerModoZEBTOUCH(LeituraEscritaModuloGenerica* bloco, const QString& chaveNome,
                                  const QString& chaveInstancia, const QString& variavel) {
    bloco_ = bloco;
    tipoObjeto = kAnalogValue;
    const QString m = QString::fromLatin1(kId);
    QString nomeModo, texto, var;
    qint64 v;
    if (!bloco->GetValorParamModulo(m, chaveNome, nomeModo)) {
        Falha(QStringLiteral("BACS: bloco sem nome definido!"));
        return;
    }
    if (!bloco->GetValorParamModulo(m, chaveInstancia, texto)) {
        Falha(QStringLiteral("BACS: bloco sem instância definida!"));
        return;
    }
    if (!Inteiro32(texto, v)) {
        Falha(QStringLiteral("BACS: instância inválida!"));
        return;
    }
    if (v < 0 || v > kInstanciaMaxima) {
        Falha(QStringLiteral("BACS: instância deve estar na faixa de 0 a 9999!"));
        return;
    }
    if (!bloco->GetNomeVar(variavel, var)) {
        Falha(QStringLiteral("BACS: variável '%1' não existe no bloco").arg(variavel));
        return;
    }
    DefinirModoZEBTOUCH(bloco, kTipoValorModo, var, nomeModo, static_cast<int>(v));
}

// Bytes that follow the size byte. An analog value has its 2-byte unit; a binary value has two
// text addresses of 4 bytes. The output subtype adds 1 + 3 * 4 = 13, so an analog output gives 15
// and a binary output 21.
int KyBlocoBACS::GetTamanhoExtensao() const {
    int n = 0;
    switch (tipoObjeto) {
    case kAnalogValue:
        n = 2;
        break;
    case kBinaryValue:
        n = 8;
        break;
    case kNotificationClass:
        // Three priorities, the acknowledgement byte and the destination count; the destinations
        // vary in length and add their own sizes.
        n = 5;
        for (const auto& d : destinos)
            n += d->GetTamanhoTabela();
        break;
    case kSchedule:
        n = subtipo == kBin2 || subtipo == kExtBin ? 1 : 0;
        break;
    case kTrendLog:
    case kCalendar:
        n = 1;
        break;
    default:
        break;
    }
    // The event byte and the three event-text addresses, for every kind that has them.
    if (subtipo == kOut)
        n += 13;
    return n;
}

// For example "av_5_string_1". Type and instance make the label unique in the table only while no
// two objects share both, which CompiladorBACS checks.
QString KyBlocoBACS::GetRotuloString() const {
    return Prefixo(tipoObjeto) + QString::number(instancia) + QStringLiteral("_string_") +
           QString::number(contadorStrings_);
}

// Writes the address in the object's row and the text in the other emitter under the same label.
// The label is taken before the counter moves, so both sides match and the next text gets a new
// one.
void KyBlocoBACS::AdicionarString(kit::EmissorTabela& codigo, kit::EmissorTabela& strings,
                                  const QString& texto) {
    const QString rotulo = GetRotuloString();
    ++contadorStrings_;
    codigo.Endereco(rotulo);
    strings.EntradaTexto(rotulo, texto);
}

void KyBlocoBACS::EscreverTabela(kit::EmissorTabela& codigo, kit::EmissorTabela& strings) {
    // Restarting at 1 makes repeated calls produce the same labels; the object name is always
    // string 1.
    contadorStrings_ = 1;
    codigo.Comentario(QString(50, u'-'));
    codigo.Db(tipoObjeto);
    // The top bit announces the longer header: subtype 2 with a version is written as 130, and the
    // four bytes written below, beginning with the version, are then present.
    codigo.Db(subtipo + (versao != 0 ? 128 : 0));
    codigo.Dw(instancia);
    codigo.Endereco(nomeVar);
    AdicionarString(codigo, strings, nome);
    if (versao != 0) {
        codigo.Db(versao);
        codigo.Db(tipoValor);
        codigo.Db(0);
        codigo.Db(0);
    }
    // Has to come before the extension, as it tells how many bytes follow.
    codigo.Db(GetTamanhoExtensao());
    switch (tipoObjeto) {
    case kAnalogValue:
        codigo.Dw(static_cast<std::uint16_t>(unidade));
        break;
    case kBinaryValue:
        AdicionarString(codigo, strings, textoAtivo);
        AdicionarString(codigo, strings, textoInativo);
        break;
    case kSchedule:
        if (subtipo == kBin2 || subtipo == kExtBin)
            codigo.Db(numExcecoes);
        break;
    case kNotificationClass:
        for (std::uint8_t p : prioridades)
            codigo.Db(p);
        // One bit per transition, in the order they were read: offnormal 1, fault 2, normal 4.
        // Offnormal and normal together give 5.
        codigo.Db((ackRequerido[0] ? 1 : 0) | (ackRequerido[1] ? 2 : 0) | (ackRequerido[2] ? 4 : 0));
        codigo.Db(destinos.size());
        for (const auto& d : destinos)
            d->EscreverTabela(codigo);
        break;
    case kTrendLog:
        codigo.Db(classeNotificacao);
        break;
    case kCalendar:
        codigo.Db(numEntradas);
        break;
    default:
        break;
    }
    if (subtipo == kOut) {
        // Class in bits 0 to 3, transitions in bits 4 to 6, notify type in bit 7. Class 3 with all
        // transitions and type "e" gives 3 + 112 + 128 = 243.
        codigo.Db((classeNotificacao & 15) | ((transicoes & 7) << 4) | (tipoNotificacao == u'e' ? 128 : 0));
        AdicionarString(codigo, strings, textoOffnormal);
        AdicionarString(codigo, strings, textoFault);
        AdicionarString(codigo, strings, textoNormal);
    }
}

} // namespace bacs
