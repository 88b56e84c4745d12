/*
 * Supplies the default parameters of a block and builds the table of the single block a project
 * may have. ValoresPadrao is the one list behind both the lookup of a default and the writing of a
 * new block. Compilar hands the block to KyBlocoZEBT and replaces the caller's code only after a
 * read without errors.
 */
#include "ModuloZEBT.h"

#include "CopiaTabela.h"
#include "KyBlocoZEBT.h"

namespace zebt {

// Holds the parameters that KyBlocoZEBT reads. A name left out here would make a newly placed
// block fail as soon as the reader asks for it.
QList<QPair<QString, QString>> ValoresPadrao() {
    QList<QPair<QString, QString>> v;
    // Both ends are included, and `valor` is called with the index to give the text.
    const auto grupo = [&](const char* formato, int de, int ate, const auto& valor) {
        for (int i = de; i <= ate; ++i)
            v.append({QString::fromLatin1(formato).arg(i), valor(i)});
    };
    // The inner lambda keeps only the pointer, so it must be given text that stays alive, as the
    // literals below do.
    const auto fixo = [](const char* t) { return [t](int) { return QString::fromLatin1(t); }; };
    grupo("var%1_enable", 1, kVariaveis, [](int i) { return QString::fromLatin1(i == 1 ? "1" : "0"); });
    grupo("var%1_name", 1, kVariaveis, [](int i) { return QStringLiteral("Variavel %1").arg(i); });
    grupo("var%1_unit", 1, kVariaveis, fixo(""));
    grupo("var%1_dec", 1, kVariaveis, fixo("1"));
    grupo("var%1_sp", 1, kVariaveis, fixo("0"));
    grupo("var%1_icon", 1, kVariaveis, fixo("0"));
    grupo("sp%1_enable", 1, kSetpoints, fixo("0"));
    grupo("sp%1_name", 1, kSetpoints, [](int i) { return QStringLiteral("Setpoint %1").arg(i); });
    grupo("sp%1_unit", 1, kSetpoints, fixo(""));
    grupo("sp%1_dec", 1, kSetpoints, fixo("1"));
    grupo("sp%1_min", 1, kSetpoints, fixo("0"));
    grupo("sp%1_max", 1, kSetpoints, fixo("100"));
    grupo("sp%1_incr", 1, kSetpoints, fixo("1"));
    // Written as the page stores an untouched icon.
    grupo("sp%1_icon", 1, kSetpoints, fixo("0"));
    grupo("sch%1_enable", 1, kProgHorarias, fixo("0"));
    grupo("sch%1_name", 1, kProgHorarias, [](int i) { return QStringLiteral("Schedule %1").arg(i); });
    grupo("sch%1_type", 1, kProgHorarias, fixo("0"));
    grupo("sch%1_reg", 1, kProgHorarias, fixo("0"));
    grupo("clima%1_text", 0, kModosClima - 1, fixo(""));
    grupo("clima%1_icon", 0, kModosClima - 1, fixo("0"));
    grupo("state%1_name", 0, kEstados - 1, fixo(""));
    v.append({QStringLiteral("tipo_modo"), QStringLiteral("2")});
    v.append({QStringLiteral("tipo_ventilador"), QStringLiteral("3")});
    grupo("ctrl%1_icon", 1, kCtrls, fixo("0"));
    grupo("alm%1_text", 1, kAlarmes, fixo(""));
    grupo("alm%1_sev", 1, kAlarmes, fixo("1"));
    return v;
}

// Builds the whole list again on each call and returns a null string for an unknown name.
QString ValorPadrao(const QString& nome) {
    for (const auto& [n, valor] : ValoresPadrao())
        if (n == nome)
            return valor;
    if (nome.startsWith(QLatin1String("sp")) && nome.endsWith(QLatin1String("_icon")))
        return QStringLiteral("0");
    return {};
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco) {
    const QString m = QString::fromLatin1(kId);
    for (const auto& [nome, valor] : ValoresPadrao())
        bloco.SetValorParamModulo(m, nome, valor);
}

// Needs exactly one block. With two or more, nothing is read and the error goes on the second.
// With none it returns false and adds no error line, so a caller cannot count on finding one.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros,
              LeituraEscritaModuloGlobaisGenerica* globais) {
    if (blocos.Count() >= 2) {
        erros.push_back(LinhaErroModulo{QString::fromUtf8(kErroMaisDeUmBloco),
                                        blocos[1] != nullptr ? blocos[1]->GetBloco() : nullptr});
        return false;
    }
    if (blocos.Count() == 0 || blocos[0] == nullptr)
        return false;
    KyBlocoZEBT bloco(*blocos[0], erros);
    if (bloco.Erro())
        return false;
    QStringList tabela;
    bloco.GerarTabela(tabela);
    codigo = tabela;
    // Nothing reads the copy: failing to write it never fails the build.
    kit::SalvarCopiaTabela(globais, QString::fromLatin1(kCopiaTabela), codigo, erros);
    return true;
}

} // namespace zebt
