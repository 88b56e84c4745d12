#pragma once

#include <functional>
#include <mutex>
#include <string>

#include <QString>
#include <QTime>

#include "ListaGenerica.h"
#include "ListaMensagensGenerica.h"
#include "Mensagem.h"

class ListaMensagens;

// Where new messages are shown (the message panel). Always called on the user-interface thread.
class SaidaMensagens {
public:
    virtual ~SaidaMensagens() = default;
    // Message `indice` of `lista` was just appended.
    virtual void AddLinha(const ListaMensagens* lista, int indice) = 0;
    // Nesting of the rows: back to the top level; later rows become children of the last row added
    // at the current level; one level up.
    virtual void VoltarParaRaiz() {}
    virtual void EntrarNivel() {}
    virtual void SairNivel() {}
};

// Installs the panel (not owned; null: messages are only kept). Answers the previous one.
SaidaMensagens* DefinirSaidaMensagens(SaidaMensagens* saida);

// The message list of a project group. Appends may come from the build thread; the panel reads on
// the user-interface thread, so the items are guarded and read through the accessors below.
class ListaMensagens final : public ListaGenerica<Mensagem>, public ListaMensagensGenerica {
public:
    ListaMensagens() = default;
    explicit ListaMensagens(const ListaMensagens* outra); // deep copy, texts unchanged
    ~ListaMensagens();

    // Stamps the time of day, appends, then has the panel show the new row: from another thread by
    // a blocking call into the user-interface thread, directly when already on it.
    void AddMensagem(TipoMensagem tipo, const std::string& texto, int linha, ComponenteProjeto* componente,
                     Projeto* projeto) override;
    void AddMensagem(TipoMensagem tipo, const QString& texto, int linha = -1,
                     ComponenteProjeto* componente = nullptr, Projeto* projeto = nullptr);

    // The panel's nesting, on the user-interface thread as AddMensagem does.
    void VoltarParaRaiz();
    void EntrarNivel();
    void SairNivel();

    int Quantidade() const;
    // A copy of message i (the list may grow meanwhile); a default message when out of range.
    Mensagem GetMensagem(int i) const;
    void Limpar(); // deletes every message

    // Clock of the time stamps; tests fix it. Null: the machine's local time.
    static void DefinirRelogio(std::function<QTime()> relogio);

private:
    mutable std::mutex mutex_;
};
