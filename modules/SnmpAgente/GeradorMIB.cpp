/*
 * Builds the MIB module text from the project's blocks and writes it to disk. GerarMIB needs the
 * equipment block first, because its name and OID give the module name and the node that the
 * objects hang from. It then checks and formats each object into a separate list, noting which
 * syntaxes were used, and puts header, imports, identity and objects together at the end. The
 * first fault stops it with a message and no lines.
 */
#include "GeradorMIB.h"

#include <QRegularExpression>
#include <QSet>

#include "GravacaoKit.h"
#include "ModuloSNMS.h"
#include "NumerosModulo.h"

namespace snms {

namespace {

// A text inside SMI quotes: ASCII only (accents dropped), no double quote.
QString TextoSMI(const QString& texto) {
    QString r;
    // Form D splits an accented letter into its base letter and a combining mark, and the filter
    // below drops the mark: "Vazão" becomes "Vazao". Line breaks and other control characters
    // except tab are dropped too.
    for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
        // A double quote would end the quoted SMI string early, so it becomes an apostrophe.
        if (c == u'"')
            r += u'\'';
        else if (c == u'\t' || (c.unicode() >= 0x20 && c.unicode() < 0x7F))
            r += c;
    }
    return r;
}

QString PrimeiraMinuscula(QString nome) {
    if (!nome.isEmpty())
        nome[0] = nome[0].toLower();
    return nome;
}

QString Falta(const char* modelo, const QString& valor) {
    return QString::fromUtf8(modelo).arg(valor);
}

} // namespace

ResultadoMIB GerarMIB(const ListaBlocosModulo& blocos, const QDateTime& agora) {
    ResultadoMIB r;
    LeituraEscritaModuloGenerica* equip = nullptr;
    // The first equipment block is used; the object loop below skips further ones without an
    // error.
    for (LeituraEscritaModuloGenerica* b : blocos.itens)
        if (TipoDoBloco(*b) == QLatin1String("equip")) {
            equip = b;
            break;
        }
    if (equip == nullptr) {
        r.erro = QStringLiteral("Necessário criar bloco SNMPS_EQUIP");
        return r;
    }
    const QString modulo = ValorModulo(*equip, "NAME");
    // A hyphen must stand between letters or digits: "Tarko-2" passes, while "Tarko-" and
    // "Tarko--2" do not.
    static const QRegularExpression nomeModulo(QStringLiteral("^[A-Z][A-Za-z0-9]*(-[A-Za-z0-9]+)*$"));
    static const QRegularExpression descritor(QStringLiteral("^[a-z][A-Za-z0-9]*$"));
    if (modulo.size() > 64 || !nomeModulo.match(modulo).hasMatch()) {
        r.erro = Falta("Nome do módulo MIB inválido: '%1'. Use uma letra maiúscula seguida de letras, "
                       "dígitos ou '-'.",
                       modulo);
        return r;
    }
    qint64 oidEquip = 0;
    if (!kit::TextoParaInteiroEntre(ValorModulo(*equip, "OID"), 0, 0xFFFFFFFFLL, oidEquip)) {
        r.erro = Falta("OID do bloco SNMPS_EQUIP inválido: '%1'.", ValorModulo(*equip, "OID"));
        return r;
    }
    // Hyphens are allowed in the module name but not in the descriptors used here, so "Tarko-2"
    // gives "tarko2MIB".
    const QString identidade = PrimeiraMinuscula(QString(modulo).remove(u'-')) + QStringLiteral("MIB");
    // One stamp serves both LAST-UPDATED and REVISION, which must agree for the newest revision.
    // 14:05 at UTC-3 is written as 1705Z.
    const QString stamp = agora.toUTC().toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral("Z");
    QStringList objetos;
    // The module's own two descriptors are taken from the start, so an object named "Velmora" is
    // refused as repeated.
    QSet<QString> usados = {identidade, QStringLiteral("velmora")};
    bool temInteiro = false;
    bool temFloat = false;
    for (LeituraEscritaModuloGenerica* b : blocos.itens) {
        const QString tipoTexto = TipoDoBloco(*b);
        if (tipoTexto == QLatin1String("equip"))
            continue;
        const TipoObjeto* tipo = TipoPorTexto(tipoTexto);
        const QString nome = ValorModulo(*b, "NAME");
        if (tipo == nullptr) {
            r.erro = Falta("Tipo de bloco inválido no objeto '%1'.", nome);
            return r;
        }
        const QString d = PrimeiraMinuscula(nome);
        // The check runs on the lowered name, so "Bit1" and "bit1" collide and the second is
        // refused.
        if (d.size() > 64 || !descritor.match(d).hasMatch() || usados.contains(d)) {
            r.erro = Falta("Nome de objeto inválido ou repetido para a MIB: '%1'. Use letras e dígitos, "
                           "começando por uma letra.",
                           nome);
            return r;
        }
        usados.insert(d);
        qint64 oid = 0;
        if (!kit::TextoParaInteiroEntre(ValorModulo(*b, "OID"), 0, 0xFFFFFFFFLL, oid)) {
            r.erro = Falta("OID inválido no objeto '%1'.", nome);
            return r;
        }
        QString sintaxe;
        if (tipo->familia == Familia::Bit) {
            sintaxe = QStringLiteral("INTEGER { false(0), true(1) }");
        } else if (tipo->familia == Familia::Float) {
            // Float objects carry no range in the MIB, so their MIN and MAX are not read here.
            sintaxe = QStringLiteral("Float32TC");
            temFloat = true;
        } else if (!tipo->escrita) {
            // A read-only integer takes no value from the network, so it needs no range and its
            // MIN and MAX are not checked.
            sintaxe = QStringLiteral("Integer32");
            temInteiro = true;
        } else {
            qint64 mn = 0;
            qint64 mx = 0;
            // A range with equal ends is accepted. MIN 0 and MAX 100 give "Integer32 (0..100)".
            if (!kit::TextoParaInteiroEntre(ValorModulo(*b, "MIN"), INT32_MIN, INT32_MAX, mn) ||
                !kit::TextoParaInteiroEntre(ValorModulo(*b, "MAX"), INT32_MIN, INT32_MAX, mx) || mn > mx) {
                r.erro = Falta("Faixa inválida no objeto '%1'.", nome);
                return r;
            }
            sintaxe = QStringLiteral("Integer32 (%1..%2)").arg(mn).arg(mx);
            temInteiro = true;
        }
        // Each object hangs directly under the module identity: object 1 of equipment 1000 is
        // enterprises.32473.1000.1.
        objetos << d + QStringLiteral(" OBJECT-TYPE") << QStringLiteral("\tSYNTAX\t") + sintaxe
                << QStringLiteral("\tMAX-ACCESS\t") + (tipo->escrita ? "read-write" : "read-only")
                << QStringLiteral("\tSTATUS\tcurrent")
                << QStringLiteral("\tDESCRIPTION\t\"%1\"").arg(TextoSMI(ValorModulo(*b, "DESCR")))
                << QStringLiteral("\t::= { %1 %2 }").arg(identidade).arg(oid) << QString();
    }
    // Only symbols that the text uses are imported, so OBJECT-TYPE and Integer32 depend on what
    // the loop above met.
    QStringList importa = {QStringLiteral("MODULE-IDENTITY"), QStringLiteral("enterprises")};
    if (!objetos.isEmpty())
        importa.insert(1, QStringLiteral("OBJECT-TYPE"));
    if (temInteiro)
        importa << QStringLiteral("Integer32");
    // The semicolon closes the whole IMPORTS clause and so belongs after the last FROM; with
    // floats, that is the FLOAT-TC-MIB line.
    r.linhas << modulo + QStringLiteral(" DEFINITIONS ::= BEGIN") << QString() << QStringLiteral("IMPORTS")
             << QStringLiteral("\t") + importa.join(QStringLiteral(", ")) +
                    (temFloat ? QStringLiteral(" FROM SNMPv2-SMI") : QStringLiteral(" FROM SNMPv2-SMI;"));
    if (temFloat)
        r.linhas << QStringLiteral("\tFloat32TC FROM FLOAT-TC-MIB;");
    r.linhas << QString() << identidade + QStringLiteral(" MODULE-IDENTITY")
             << QStringLiteral("\tLAST-UPDATED \"%1\"").arg(stamp)
             << QStringLiteral("\tORGANIZATION \"Velmora\"")
             << QStringLiteral("\tCONTACT-INFO \"%1\"").arg(QString::fromLatin1(kContato))
             << QStringLiteral("\tDESCRIPTION \"SNMP objects defined in Tarko controller\"")
             << QStringLiteral("\tREVISION \"%1\"").arg(stamp)
             << QStringLiteral("\tDESCRIPTION \"Objects generated from the project.\"")
             << QStringLiteral("\t::= { velmora %1 }").arg(oidEquip) << QString()
             << QStringLiteral("velmora OBJECT IDENTIFIER ::= { enterprises %1 }").arg(kNumeroEmpresa)
             << QString() << objetos << QStringLiteral("END");
    // Set only here, so each early return above leaves ok false and linhas empty.
    r.ok = true;
    return r;
}

bool SalvarMIB(const QString& caminho, const QStringList& linhas) {
    QByteArray bytes;
    // Lines from GerarMIB are already ASCII, as names are matched against patterns and
    // descriptions filtered, so toLatin1 has nothing to replace in them.
    for (const QString& l : linhas)
        bytes += (l + QStringLiteral("\r\n")).toLatin1();
    return kit::GravarArquivo(caminho, bytes);
}

} // namespace snms
