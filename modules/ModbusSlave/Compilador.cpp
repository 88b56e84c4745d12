/*
 * Builds the slave's register map entry by entry, then writes it out as the rows of
 * __module_mdbs_table. AddBloco picks a path by the block's type: a plain block becomes one
 * KyBloco that reads itself, while the two room display types expand into a fixed run of entries
 * counted from one base address. Both paths test a range against registros_ before adding it and
 * report through the shared erros_ list. In the other Add helpers true means failure, so a chain
 * of || stops at the first fault; AddBloco folds that result into falhou_, which GerarTabela
 * checks before it writes a row.
 */
#include "Compilador.h"

#include <algorithm>

#include "EmissorTabela.h"
#include "ModuloMDBS.h"
#include "NumerosModulo.h"

namespace mdbs {

bool Compilador::AddBloco(LeituraEscritaModuloGenerica* bloco) {
    blocoAtual_ = bloco;
    bool erro;
    const QString tipo = bloco != nullptr ? Padrao(*bloco, QStringLiteral("type")) : QString();
    if (tipo == QLatin1String("zeb")) {
        erro = AddBlocoZEB();
    } else if (tipo == QLatin1String("zebtouch")) {
        erro = AddBlocoZEBTOUCH();
    } else {
        auto* entrada = new KyBloco(bloco, &erros_);
        // An entry that failed to read may hold no usable address and already has its error line,
        // so it skips the overlap test. The test has to run before Add, or the entry would collide
        // with itself.
        if (!entrada->erro && EnderecoOcupado(entrada->endereco, entrada->numRegistros)) {
            entrada->erro = true;
            erros_.push_back(LinhaErroModulo{QString::fromUtf8(kMsgSobreposicao), entrada->objetoErro});
        }
        registros_.Add(entrada);
        erro = entrada->erro;
    }
    // The failure is kept here and not in the return value, which is true even for a faulty block.
    // Once set, it stays set for the life of the object.
    falhou_ = falhou_ || erro;
    return true;
}

bool Compilador::EnderecoOcupado(std::int32_t endereco, std::int32_t registros) const {
    // Half-open ranges in 64 bits, so an address near INT32_MAX cannot overflow. Two registers at
    // 10 give fim = 12: an entry starting at 11 collides, one starting at 12 does not. A count of
    // 0 is tested as one register.
    const qint64 fim = qint64{endereco} + std::max(registros, 1);
    for (const KyBloco* r : registros_.itens)
        if (r->numRegistros > 0 && r->endereco < fim && endereco < qint64{r->endereco} + r->numRegistros)
            return true;
    return false;
}

// Returns true, the failure value of the Add helpers, so callers can return it directly.
// KyBloco::Falha uses the opposite sense.
bool Compilador::Falha(const QString& texto) {
    erros_.push_back(LinhaErroModulo{texto, blocoAtual_->GetBloco()});
    return true;
}

// Takes over the entry: it ends up in registros_ or is deleted here, so the caller must not touch
// it afterwards. The caller sets endereco and tipo first, because the register count comes from
// tipo.
bool Compilador::AddEntrada(KyBloco* entrada, const QString& variavel) {
    entrada->numRegistros = entrada->GetNumRegistros();
    entrada->registroZEB = true;
    entrada->escrita = true;
    entrada->objetoErro = blocoAtual_->GetBloco();
    entrada->erros = &erros_;
    // A missing variable would leave a nameless reference in the table.
    if (!blocoAtual_->GetNomeVar(variavel, entrada->nomeVar)) {
        delete entrada;
        return Falha(QString::fromUtf8(kMsgVariavelNaoEncontrada).arg(variavel));
    }
    if (EnderecoOcupado(entrada->endereco, entrada->numRegistros)) {
        // The entry is kept but marked, so its range still counts as taken for later blocks.
        entrada->erro = true;
        registros_.Add(entrada);
        return Falha(QString::fromUtf8(kMsgSobreposicao));
    }
    registros_.Add(entrada);
    return false;
}

bool Compilador::AddSetpoint(std::int32_t endereco, const QString& variavel, const QString& secao,
                             const QString& nomeMin, const QString& nomeMax) {
    auto* e = new KyBloco;
    e->endereco = endereco;
    e->tipo = KyBloco::tFloat;
    e->config = true;
    QString minimo, maximo;
    if (!blocoAtual_->GetValorParamModulo(secao, nomeMin, minimo)) {
        delete e;
        return Falha(QString::fromUtf8(kMsgSemMinimoSetpoint));
    }
    if (!blocoAtual_->GetValorParamModulo(secao, nomeMax, maximo)) {
        delete e;
        return Falha(QString::fromUtf8(kMsgSemMaximoSetpoint));
    }
    // The address of the text tells which field receives the number: the first pass fills
    // minimoReal, the second maximoReal. The entry is not in registros_ yet, so each failure exit
    // has to delete it.
    for (const QString* t : {&minimo, &maximo})
        if (!kit::TextoParaFloat(*t, t == &minimo ? e->minimoReal : e->maximoReal)) {
            delete e;
            return Falha(QString::fromUtf8(kMsgDecimalInvalido).arg(*t));
        }
    return AddEntrada(e, variavel);
}

bool Compilador::AddSetpointZEB(std::int32_t endereco, int k) {
    return AddSetpoint(endereco, QStringLiteral("SP%1").arg(k), QStringLiteral("zeb0"),
                       QStringLiteral("setp%1_min").arg(k), QStringLiteral("setp%1_max").arg(k));
}

bool Compilador::AddSetpointZEBTOUCH(std::int32_t endereco, int k) {
    return AddSetpoint(endereco, QStringLiteral("SETPOINT%1").arg(k), QStringLiteral("zebt"),
                       QStringLiteral("sp%1_min").arg(k), QStringLiteral("sp%1_max").arg(k));
}

bool Compilador::AddRegistroDias(std::int32_t endereco, const QString& variavel) {
    auto* e = new KyBloco;
    e->endereco = endereco;
    e->tipo = KyBloco::tU8;
    e->config = true;
    e->maximo = 255;
    return AddEntrada(e, variavel);
}

bool Compilador::AddRegistroHora(std::int32_t endereco, const QString& variavel) {
    auto* e = new KyBloco;
    e->endereco = endereco;
    e->tipo = KyBloco::tHora;
    e->config = true;
    e->maximo = 2400;
    return AddEntrada(e, variavel);
}

bool Compilador::AddRegistroModo(std::int32_t endereco, const QString& variavel, std::int32_t maximo) {
    auto* e = new KyBloco;
    e->endereco = endereco;
    e->tipo = KyBloco::tU8;
    e->registroModo = true;
    e->maximo = maximo;
    return AddEntrada(e, variavel);
}

bool Compilador::AddAgendaZEB(std::int32_t base, int n) {
    for (int k = 1; k <= 4; ++k) {
        const QString prefixo = QStringLiteral("PH%1_P%2").arg(n).arg(k);
        // Three registers per period: days, start, end. With base 120 and n = 2, period 3 puts
        // PH2_P3_DIAS at 126, PH2_P3_HI at 127 and PH2_P3_HF at 128.
        const std::int32_t dias = base + 3 * (k - 1);
        if (AddRegistroDias(dias, prefixo + QStringLiteral("_DIAS")) ||
            AddRegistroHora(dias + 1, prefixo + QStringLiteral("_HI")) ||
            AddRegistroHora(dias + 2, prefixo + QStringLiteral("_HF")))
            return true;
    }
    return false;
}

// Layout from base a: four float setpoints at a to a + 7, two schedules of 12 registers at a + 8
// and a + 20, and the mode at a + 32. That makes 33 registers, the count kTipos must give for
// "zeb", since LerEndereco checks the range with it.
bool Compilador::AddBlocoZEB() {
    std::int32_t a = 0;
    if (!KyBloco::LerEndereco(*blocoAtual_, RegistrosDoTipo(QStringLiteral("zeb")), a, &erros_))
        return true;
    for (int k = 1; k <= 4; ++k)
        if (AddSetpointZEB(a + 2 * (k - 1), k))
            return true;
    if (AddAgendaZEB(a + 8, 1) || AddAgendaZEB(a + 20, 2))
        return true;
    return AddRegistroModo(a + 32, QStringLiteral("MODE"), 2);
}

// Twelve float setpoints fill a to a + 23 and three single registers follow, 27 in all, matching
// the "zebtouch" row of kTipos.
bool Compilador::AddBlocoZEBTOUCH() {
    std::int32_t a = 0;
    if (!KyBloco::LerEndereco(*blocoAtual_, RegistrosDoTipo(QStringLiteral("zebtouch")), a, &erros_))
        return true;
    for (int k = 1; k <= 12; ++k)
        if (AddSetpointZEBTOUCH(a + 2 * (k - 1), k))
            return true;
    return AddRegistroModo(a + 24, QStringLiteral("OPER_MODE"), 2) ||
           AddRegistroModo(a + 25, QStringLiteral("CLIMATE_MODE"), 255) ||
           AddRegistroModo(a + 26, QStringLiteral("FAN_SP"), 4);
}

bool Compilador::GerarTabela(QStringList& codigo) {
    // The per-entry flags are not enough: a room display entry that failed early was deleted and
    // left no trace in registros_.
    if (falhou_)
        return false;
    for (const KyBloco* r : registros_.itens)
        if (r->erro)
            return false;
    QStringList linhas;
    kit::EmissorTabela e(linhas);
    for (const KyBloco* r : registros_.itens)
        e.ImportVar(r->nomeVar, r->GetNomeTipo());
    e.ExportLabel(QStringLiteral("__module_mdbs_table"));
    e.Label(QStringLiteral("__module_mdbs_table"));
    // The number of entries comes first and must match the groups of rows written by the loop
    // below.
    e.Dd(static_cast<qint64>(registros_.Count()));
    for (const KyBloco* r : registros_.itens)
        r->EscreverTabela(e);
    // Assigned at the end, so a refused build leaves the caller's text as it was.
    codigo = linhas;
    return true;
}

} // namespace mdbs
