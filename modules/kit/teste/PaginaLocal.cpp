/*
 * Lets a test switch the number locale, work a module page as a user would and see what that did
 * to the block's stored values. LocalidadeTeste holds the locale for its lifetime, Digitar fills a
 * field, and ConfirmarOuRecusar applies the page and checks the outcome. Alterados then reads the
 * block's log of writes, while Diferencas compares the stored values themselves. Both need a copy
 * of the block taken before the page was applied.
 */
#include "PaginaLocal.h"

#include <clocale>
#include <map>
#include <set>

#include <QApplication>
#include <QDateTimeEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "CampoDigitado.h"
#include "ServicoDialogosTeste.h"
#include "TFrameModuloGenerico.h"

namespace kit {

const QStringList& LocalidadesTeste() {
    static const QStringList nomes = {QStringLiteral("C"), QStringLiteral("en_US"), QStringLiteral("pt_BR"),
                                      QStringLiteral("de_DE")};
    return nomes;
}

// The C library's old locale name is copied into a string, because a later setlocale may overwrite
// the buffer it returned. "pt_BR" is asked for as "pt_BR.UTF-8"; if that fails, Qt's default still
// changes and only cAtivo_ tells that the two differ.
LocalidadeTeste::LocalidadeTeste(const QString& nome) : antigoQt_(QLocale()) {
    const char* c = std::setlocale(LC_NUMERIC, nullptr);
    antigoC_ = c != nullptr ? c : "C";
    const std::string alvo = nome == QLatin1String("C") ? std::string("C") : nome.toStdString() + ".UTF-8";
    cAtivo_ = std::setlocale(LC_NUMERIC, alvo.c_str()) != nullptr;
    QLocale::setDefault(nome == QLatin1String("C") ? QLocale::c() : QLocale(nome));
}

// Both locales are process-wide, so nested instances must end in the reverse order of their
// creation.
LocalidadeTeste::~LocalidadeTeste() {
    std::setlocale(LC_NUMERIC, antigoC_.c_str());
    QLocale::setDefault(antigoQt_);
}

QString ValorGuardado::Ler(BlocoFalso& bloco) const {
    QString v;
    switch (onde) {
    case Onde::Modulo:
        bloco.GetValorParamModulo(modulo, nome, v);
        break;
    case Onde::Param:
        bloco.GetValorParam(nome, v);
        break;
    case Onde::Config:
        bloco.GetValorConfig(nome, v);
        break;
    }
    return v;
}

void ValorGuardado::Guardar(BlocoFalso& bloco, const QString& texto) const {
    switch (onde) {
    case Onde::Modulo:
        bloco.ValorModulo(modulo, nome, texto);
        break;
    case Onde::Param:
        bloco.Param(nome, texto);
        break;
    case Onde::Config:
        bloco.Config(nome, texto);
        break;
    }
}

// Gives the same key forms that Alterados takes apart, so a description can be matched against its
// lines.
QString ValorGuardado::Descricao() const {
    switch (onde) {
    case Onde::Modulo:
        return modulo + u'.' + nome;
    case Onde::Param:
        return QStringLiteral("param ") + nome;
    case Onde::Config:
        break;
    }
    return QStringLiteral("config ") + nome;
}

QStringList Alterados(const BlocoFalso& antes, const BlocoFalso& depois) {
    BlocoFalso lido = antes;
    QStringList alterados;
    // Starts after the writes `antes` already had, so the log must not be cleared between the copy
    // and this call.
    for (qsizetype i = antes.escritas.size(); i < depois.escritas.size(); ++i) {
        const QString& e = depois.escritas[i];
        const qsizetype igual = e.indexOf(u'=');
        if (igual < 0)
            continue;
        const QString chave = e.left(igual);
        const QString novo = e.mid(igual + 1);
        QString velho;
        bool tinha = false;
        // The key's form picks the getter: "param TIME" asks for parameter "TIME", and
        // "zebt.sp1_incr" splits at its first dot into module "zebt" and name "sp1_incr". "array "
        // keys are left with `tinha` false and so are not reported.
        if (chave.startsWith(QLatin1String("param ")))
            tinha = lido.GetValorParam(chave.mid(6), velho);
        else if (chave.startsWith(QLatin1String("config ")))
            tinha = lido.GetValorConfig(chave.mid(7), velho);
        else if (!chave.startsWith(QLatin1String("array "))) {
            const qsizetype ponto = chave.indexOf(u'.');
            tinha = ponto > 0 && lido.GetValorParamModulo(chave.left(ponto), chave.mid(ponto + 1), velho);
        }
        // `velho` comes from the state before the page, not from the previous write: a key written
        // twice with new values gives two lines, both starting from the same old value.
        if (tinha && velho != novo)
            alterados << QStringLiteral("%1: '%2' -> '%3'").arg(chave, velho, novo);
    }
    return alterados;
}

QStringList Diferencas(const BlocoFalso& antes, const BlocoFalso& depois) {
    const auto porChave = [](const BlocoFalso& b) {
        std::map<QString, QString> m;
        for (const QString& g : b.Guardados()) {
            const qsizetype igual = g.indexOf(u'=');
            m[g.left(igual)] = g.mid(igual + 1);
        }
        return m;
    };
    const std::map<QString, QString> a = porChave(antes);
    const std::map<QString, QString> d = porChave(depois);
    // Quotes keep a stored empty text, shown as '', apart from a key that is absent.
    const auto texto = [](const std::map<QString, QString>& m, const QString& chave) {
        const auto it = m.find(chave);
        return it == m.end() ? QStringLiteral("(nenhum)") : u'\'' + it->second + u'\'';
    };
    // The set joins the keys of both sides, so added and removed values are found too, and the
    // lines come out sorted by key.
    std::set<QString> chaves;
    for (const auto& [c, v] : a)
        chaves.insert(c);
    for (const auto& [c, v] : d)
        chaves.insert(c);
    QStringList diferentes;
    for (const QString& c : chaves)
        if (texto(a, c) != texto(d, c))
            diferentes << QStringLiteral("%1: %2 -> %3").arg(c, texto(a, c), texto(d, c));
    return diferentes;
}

void Digitar(QWidget* campo, const QString& texto) {
    // A time field is typed section by section from the first, "02:30" as the user types it.
    if (auto* hora = qobject_cast<QDateTimeEdit*>(campo)) {
        hora->setCurrentSectionIndex(0);
        // Selecting the section makes the first key replace its old digits.
        hora->setSelectedSection(hora->sectionAt(0));
        QTest::keyClicks(hora, texto);
        teste::Sair(campo);
        return;
    }
    if (teste::LinhaDoCampo(campo) != nullptr)
        teste::DigitarESair(campo, texto);
}

void ConfirmarOuRecusar(TFrameModuloGenerico& pagina, const BlocoFalso& bloco, const char* mensagem) {
    ConfirmarOuRecusar(pagina, bloco, QString::fromUtf8(mensagem));
}

// The dialog service's messages are compared whole and not cleared here, so the caller must have
// emptied them as well. An accepted page must also have written at least one value.
void ConfirmarOuRecusar(TFrameModuloGenerico& pagina, const BlocoFalso& bloco, const QString& mensagem) {
    teste::ServicoDialogosTeste& servico = teste::Mensagens();
    const bool aceito = mensagem.isEmpty();
    EXPECT_EQ(pagina.Aplicar(), aceito);
    EXPECT_EQ(servico.mensagens, aceito ? QStringList() : QStringList{mensagem});
    EXPECT_EQ(bloco.escritas.isEmpty(), !aceito);
}

// "0,05" becomes "0.05" under en_US and stays as it is under pt_BR.
QString ComoDigitado(const QString& numero) {
    QString t = numero;
    return t.replace(u',', QLocale().decimalPoint());
}

} // namespace kit
