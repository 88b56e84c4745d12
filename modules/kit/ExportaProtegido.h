#pragma once

// Nothing crosses a package's C boundary as an exception: each export runs its body through one
// of these, which turn an exception into the export's failure answer.

#include <exception>
#include <initializer_list>
#include <utility>

#include <QString>

#include "ContratoModulo.h"

namespace kit {

// The body's answer, or `falha` when it throws.
template <typename R, typename F> R Protegido(R falha, F&& corpo) noexcept {
    try {
        return std::forward<F>(corpo)();
    } catch (...) {
        return falha;
    }
}

// For exports without an answer.
template <typename F> void ProtegidoSemRetorno(F&& corpo) noexcept {
    try {
        std::forward<F>(corpo)();
    } catch (...) {
    }
}

// For exports that answer a refusal: empty when the body ran through, else the text of what it
// threw (UTF-8), or a general text for anything else.
template <typename F> QString RecusaProtegida(F&& corpo) noexcept {
    QString texto;
    try {
        std::forward<F>(corpo)();
        return {};
    } catch (const std::exception& e) {
        texto = Protegido(QString(), [&] { return QString::fromUtf8(e.what()); });
    } catch (...) {
    }
    // Never empty: an empty answer would place the block.
    return texto.isEmpty() ? QStringLiteral("Erro inesperado no módulo.") : texto;
}

// An error line of _Compile about one block (null: about the project).
inline void ErroBloco(ListaErrosModulo* erros, const QString& texto, LeituraEscritaModuloGenerica* bloco) {
    if (erros != nullptr)
        erros->push_back(LinhaErroModulo{texto, bloco != nullptr ? bloco->GetBloco() : nullptr});
}

// How _Compile's lines name a placed block: the first of the module values `chaves` that is not
// blank, else its instance name (its library block's name, "_" and its number), as the diagram
// compiler names it; that name is read off the VM name of the block's variable bound to the module
// (its library value "var"). Empty when there is none.
inline QString NomeBloco(LeituraEscritaModuloGenerica& bloco, const QString& modulo,
                         std::initializer_list<const char*> chaves = {}) {
    for (const char* chave : chaves) {
        QString nome;
        if (bloco.GetValorParamModulo(modulo, QString::fromLatin1(chave), nome) && !nome.trimmed().isEmpty())
            return nome;
    }
    QString variavel, nomeVM;
    if (!bloco.GetDefaultParamModulo(modulo, QStringLiteral("var"), variavel) ||
        !bloco.GetNomeVar(variavel, nomeVM) || !nomeVM.endsWith(u'_' + variavel))
        return {};
    return nomeVM.chopped(variavel.size() + 1);
}

// _Compile's body: an exception becomes one error line, the package's prefix ("MP-BUS: ", UTF-8;
// none when null) and the exception's text, and the answer false.
template <typename F>
bool CompilarProtegido(ListaErrosModulo* erros, const char* prefixo, F&& corpo) noexcept {
    const auto linha = [&](const QString& texto) {
        try {
            ErroBloco(erros, QString::fromUtf8(prefixo != nullptr ? prefixo : "") + texto, nullptr);
        } catch (...) {
        }
    };
    try {
        return std::forward<F>(corpo)();
    } catch (const std::exception& e) {
        linha(QString::fromUtf8(e.what()));
        return false;
    } catch (...) {
        linha(QStringLiteral("Erro inesperado ao gerar a tabela do módulo."));
        return false;
    }
}

} // namespace kit
