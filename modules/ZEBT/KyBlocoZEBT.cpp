/*
 * Turns the parameters and pin names of one block into the source text of its table. The
 * constructor reads the whole block through Ler, and GerarTabela is meant to run only when Erro()
 * is false, since a failed read leaves the later fields at their defaults. The small readers add
 * an error line and return false, and Ler passes that false straight up, so a block gives at most
 * one error. GerarTabela writes a head of subtable addresses, then the subtables, while Referencia
 * gathers their texts in strings_ for the list that closes the source.
 */
#include "KyBlocoZEBT.h"

#include "EmissorTabela.h"
#include "NumerosModulo.h"

namespace zebt {

namespace {

// The order is that of the sensors subtable, and GerarTabela gives index 0 another type than the
// rest, so RESET_TIMER has to stay first.
const char* const kSensores[6] = {"RESET_TIMER", "TEMPERATURE", "HUMIDITY", "CO2", "AI1", "AI2"};

QString Nome(const char* formato, int i) {
    return QString::fromLatin1(formato).arg(i);
}

} // namespace

// Ler runs in the body, when the members already have their defaults. The block and the error list
// are kept as references and must outlive this object.
KyBlocoZEBT::KyBlocoZEBT(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo& erros)
    : blocoInstancia_(bloco.GetBloco()), erros_(erros), bloco_(bloco) {
    erro_ = !Ler();
}

// Always returns false, so a reader can report and fail in one return statement.
bool KyBlocoZEBT::Falha(const QString& texto) {
    erros_.push_back(LinhaErroModulo{texto, blocoInstancia_});
    return false;
}

// Only an absent parameter is an error; an empty text is accepted and passed on.
bool KyBlocoZEBT::Texto(const QString& nome, QString& valor) {
    if (!bloco_.GetValorParamModulo(QString::fromLatin1(kId), nome, valor))
        return Falha(QStringLiteral("Bloco sem parâmetro '") + nome + u'\'');
    return true;
}

// Accepts exactly "0" or "1". Texts such as "true" or " 1" are errors here and do not count as
// off.
bool KyBlocoZEBT::Flag(const QString& nome, bool& valor) {
    QString t;
    if (!Texto(nome, t))
        return false;
    if (t != QLatin1String("0") && t != QLatin1String("1"))
        return Falha(QStringLiteral("Parâmetro '") + nome +
                     QStringLiteral("' não tem um valor booleano válido (") + t + QStringLiteral(")!"));
    valor = t == QLatin1String("1");
    return true;
}

// The limits are applied in 64 bits before the value is narrowed. The defaults span the int32
// range, so the cast loses nothing.
bool KyBlocoZEBT::Inteiro(const QString& nome, std::int32_t& valor, qint64 minimo, qint64 maximo) {
    QString t;
    if (!Texto(nome, t))
        return false;
    qint64 v;
    if (!kit::TextoParaInteiroEntre(t, minimo, maximo, v))
        return Falha(QStringLiteral("Parâmetro '") + nome +
                     QStringLiteral("' não tem um valor inteiro válido (") + t + QStringLiteral(")!"));
    valor = static_cast<std::int32_t>(v);
    return true;
}

// Takes an int32 and keeps its low eight bits: 300 gives 44 and -1 gives 255.
bool KyBlocoZEBT::Byte(const QString& nome, std::uint8_t& valor) {
    std::int32_t v;
    if (!Inteiro(nome, v))
        return false;
    valor = static_cast<std::uint8_t>(v);
    return true;
}

// Goes through 64 bits to an unsigned result, so 3000000000, which Inteiro would refuse, fits
// unchanged.
bool KyBlocoZEBT::Numero(const QString& nome, std::uint32_t& valor) {
    QString t;
    if (!Texto(nome, t))
        return false;
    qint64 v;
    if (!kit::TextoParaInteiro(t, v))
        return Falha(QStringLiteral("Parâmetro '") + nome +
                     QStringLiteral("' não tem um valor numérico válido (") + t + QStringLiteral(")!"));
    valor = static_cast<std::uint32_t>(v);
    return true;
}

bool KyBlocoZEBT::Float(const QString& nome, float& valor) {
    QString t;
    if (!Texto(nome, t))
        return false;
    if (!kit::TextoParaFloat(t, valor))
        return Falha(QStringLiteral("Parâmetro '") + nome +
                     QStringLiteral("' não tem um valor float válido (") + t + QStringLiteral(")!"));
    return true;
}

// Gives the VM name behind a pin. A pin that is absent and one whose VM name the emitter cannot
// write get the same message, which names the pin.
bool KyBlocoZEBT::Pino(const QString& nome, QString& nomeVM) {
    // The table takes the pin's address: a block without it would give a table that cannot be
    // assembled.
    if (!bloco_.GetNomeVar(nome, nomeVM) || !kit::EmissorTabela::NomeValido(nomeVM))
        return Falha(QStringLiteral("Bloco sem variável '") + nome + u'\'');
    return true;
}

// The order of the reads decides which fault is reported when a block has several. Parameter names
// mostly count from 1 and the arrays from 0, hence the i - 1; climate modes and states count from
// 0 in both.
bool KyBlocoZEBT::Ler() {
    for (int i = 1; i <= kVariaveis; ++i) {
        ZEBT_VARINFO& v = vars_[i - 1];
        if (!Flag(Nome("var%1_enable", i), v.enabled))
            return false;
        // Leaves before the other parameters are read, so a disabled variable may lack its name or
        // its pin without failing the block.
        if (!v.enabled)
            continue;
        ++numVars_;
        // The || chain stops at the first failure, which keeps it to one error line.
        if (!Texto(Nome("var%1_name", i), v.name) || !Texto(Nome("var%1_unit", i), v.unit) ||
            !Byte(Nome("var%1_dec", i), v.dec) || !Byte(Nome("var%1_sp", i), v.sp) ||
            !Byte(Nome("var%1_icon", i), v.icon) || !Pino(Nome("INT_VAR%1", i), v.nomeVM))
            return false;
    }
    if (!Pino(QStringLiteral("INT_VARSTATUS"), nomeVarStatus_))
        return false;
    for (int i = 1; i <= kSetpoints; ++i) {
        ZEBT_SPINFO& s = sps_[i - 1];
        if (!Flag(Nome("sp%1_enable", i), s.enabled))
            return false;
        if (!s.enabled)
            continue;
        ++numSps_;
        if (!Texto(Nome("sp%1_name", i), s.name) || !Texto(Nome("sp%1_unit", i), s.unit) ||
            !Float(Nome("sp%1_min", i), s.min) || !Float(Nome("sp%1_max", i), s.max) ||
            !Float(Nome("sp%1_incr", i), s.incr) || !Byte(Nome("sp%1_dec", i), s.dec) ||
            !Byte(Nome("sp%1_icon", i), s.icon) || !Pino(Nome("SETPOINT%1", i), s.nomeVM))
            return false;
    }
    for (int i = 1; i <= kProgHorarias; ++i) {
        ZEBT_SCHINFO& p = schs_[i - 1];
        if (!Flag(Nome("sch%1_enable", i), p.enabled))
            return false;
        if (!p.enabled)
            continue;
        ++numSchs_;
        if (!Texto(Nome("sch%1_name", i), p.name) || !Byte(Nome("sch%1_type", i), p.type) ||
            !Numero(Nome("sch%1_reg", i), p.reg))
            return false;
    }
    if (!Pino(QStringLiteral("INT_ALARMS"), nomeAlarmes_))
        return false;
    for (int i = 1; i <= kAlarmes; ++i) {
        ZEBT_ALMINFO& a = alms_[i - 1];
        if (!Texto(Nome("alm%1_text", i), a.text) || !Byte(Nome("alm%1_sev", i), a.sev))
            return false;
        // The number written is zero-based: "alm1_text" goes with number 0.
        a.number = static_cast<std::uint8_t>(i - 1);
    }
    // Icon codes go out as one byte each.
    if (!Pino(QStringLiteral("CLIMATE_MODE"), nomeClima_))
        return false;
    // The range admits a byte in signed or unsigned form: -56 and 200 are both 0xC8.
    for (int i = 0; i < kModosClima; ++i)
        if (!Texto(Nome("clima%1_text", i), climaTexto_[i]) ||
            !Inteiro(Nome("clima%1_icon", i), climaIcone_[i], -128, 255))
            return false;
    if (!Pino(QStringLiteral("INT_STATE"), nomeEstado_))
        return false;
    for (int i = 0; i < kEstados; ++i)
        if (!Texto(Nome("state%1_name", i), estado_[i]))
            return false;
    if (!Pino(QStringLiteral("INT_CTRL"), nomeCtrl_))
        return false;
    for (int i = 1; i <= kCtrls; ++i)
        if (!Inteiro(Nome("ctrl%1_icon", i), ctrlIcone_[i - 1], -128, 255))
            return false;
    if (!Byte(QStringLiteral("tipo_modo"), tipoModo_) ||
        !Byte(QStringLiteral("tipo_ventilador"), tipoVentilador_) ||
        !Pino(QStringLiteral("OPER_MODE"), nomeOperMode_) || !Pino(QStringLiteral("FAN_SP"), nomeFanSp_) ||
        !Pino(QStringLiteral("INT_FANSPEED"), nomeFanSpeed_))
        return false;
    for (int k = 0; k < 6; ++k)
        if (!Pino(QString::fromLatin1(kSensores[k]), nomeSensor_[k]))
            return false;
    return true;
}

// Stores the text and returns the line that points to it. Each call takes the next index, equal
// texts included, so the calls must follow the order in which the lines are appended.
QString KyBlocoZEBT::Referencia(const QString& texto) {
    strings_.append(texto);
    QString comentario = texto;
    // The comment must stay on its line.
    comentario.replace(u'\r', u' ').replace(u'\n', u' ');
    // The index is filled in before the comment is joined on, so a "%1" inside a user's text stays
    // as it is.
    const QString linha = QStringLiteral(".dd &zebt_string_%1\t//").arg(strings_.size() - 1);
    return comentario.isEmpty() ? linha : linha + u' ' + comentario;
}

void KyBlocoZEBT::GerarTabela(QStringList& codigo) {
    QStringList linhas;
    kit::EmissorTabela e(linhas);
    // Without this a second call would start its numbering after the texts of the first.
    strings_.clear();
    const auto pino = [&](const QString& nome, const char* tipo) {
        e.ImportVar(nome, QString::fromLatin1(tipo));
        e.Endereco(nome);
    };
    // Gives the order of the addresses in the head. Each name needs its matching label further
    // down, or the address points at nothing.
    const char* const subtabelas[] = {"var", "sp", "sch", "alm", "clim", "state", "ctrls", "misc", "sensors"};
    const auto label = [](const char* s) {
        return QStringLiteral("__module_zebt_%1_tbl").arg(QLatin1String(s));
    };

    e.ExportLabel(QStringLiteral("__module_zebt_table"));
    e.Label(QStringLiteral("__module_zebt_table"));
    e.Db(1);
    for (const char* s : subtabelas)
        e.Endereco(label(s));

    e.Label(label("var"));
    // The count and the loop below depend on the same enabled flags, so they agree.
    e.Db(numVars_);
    pino(nomeVarStatus_, "u16");
    for (int i = 0; i < kVariaveis; ++i) {
        const ZEBT_VARINFO& v = vars_[i];
        if (!v.enabled)
            continue;
        e.ImportVar(v.nomeVM, QStringLiteral("float"));
        linhas.append(Referencia(v.name));
        linhas.append(Referencia(v.unit));
        e.Db(v.dec);
        e.Db(v.sp);
        e.Db(v.icon);
        e.Endereco(v.nomeVM);
        // Keeps the variable's original position, which skipping the disabled ones would lose:
        // with only 1 and 3 enabled, the count is 2 and these bytes are 0 and 2.
        e.Db(i);
    }

    e.Label(label("sp"));
    e.Db(numSps_);
    for (const ZEBT_SPINFO& s : sps_) {
        if (!s.enabled)
            continue;
        e.ImportVar(s.nomeVM, QStringLiteral("float"));
        linhas.append(Referencia(s.name));
        linhas.append(Referencia(s.unit));
        e.Df(static_cast<double>(s.min));
        e.Df(static_cast<double>(s.max));
        e.Df(static_cast<double>(s.incr));
        e.Db(s.dec);
        e.Db(s.icon);
        e.Endereco(s.nomeVM);
    }

    e.Label(label("sch"));
    e.Db(numSchs_);
    for (const ZEBT_SCHINFO& p : schs_) {
        if (!p.enabled)
            continue;
        linhas.append(Referencia(p.name));
        e.Db(p.type);
        e.Dd(p.reg);
    }

    e.Label(label("alm"));
    pino(nomeAlarmes_, "u16");
    // Alarms have no enable flag, so all kAlarmes entries go out and no count is written.
    for (const ZEBT_ALMINFO& a : alms_) {
        linhas.append(Referencia(a.text));
        e.Db(a.number);
        e.Db(a.sev);
    }

    e.Label(label("clim"));
    pino(nomeClima_, "u8");
    // Counts the modes up to the first blank text, and the list ends there: with the texts A,
    // blank, B the count is 1 and B is not written. A block with default values gives 0.
    int modos = 0;
    while (modos < kModosClima && !kit::EmissorTabela::Aparar(climaTexto_[modos]).isEmpty())
        ++modos;
    e.Db(modos);
    for (int i = 0; i < modos; ++i) {
        linhas.append(Referencia(climaTexto_[i]));
        e.Db(climaIcone_[i]);
    }

    e.Label(label("state"));
    pino(nomeEstado_, "u8");
    for (const QString& nome : estado_)
        linhas.append(Referencia(nome));

    e.Label(label("ctrls"));
    pino(nomeCtrl_, "u8");
    for (std::int32_t icone : ctrlIcone_)
        e.Db(icone);

    e.Label(label("misc"));
    e.Db(tipoModo_);
    e.Db(tipoVentilador_);
    pino(nomeOperMode_, "u8");
    pino(nomeFanSp_, "u8");
    pino(nomeFanSpeed_, "u8");

    e.Label(label("sensors"));
    for (int k = 0; k < 6; ++k)
        pino(nomeSensor_[k], k == 0 ? "u32" : "float");

    linhas.append(QStringLiteral("//----- String list ------------------------------------"));
    // Has to come after the last Referencia call, when strings_ is complete. The labels use the
    // same indexes as the pointers.
    for (qsizetype n = 0; n < strings_.size(); ++n) {
        e.Label(QStringLiteral("zebt_string_%1").arg(n));
        QString db = QStringLiteral(".db ");
        // The texts go out as UTF-8 in signed bytes with a closing zero: "é" becomes ".db -61,
        // -87, 0" and an empty text ".db 0".
        for (char c : strings_[n].toUtf8())
            db += QString::number(static_cast<signed char>(c)) + QStringLiteral(", ");
        linhas.append(db + u'0');
    }
    codigo = linhas;
}

} // namespace zebt
