#pragma once

// Journeys with a live debug session: the sample's controller simulated on loopback, the gateway
// set as the README says, and what the controller holds read back beside what the windows show.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QLabel>
#include <QString>
#include <QStringList>

#include "ControladorSimulado.h"
#include "Jornada.h"
#include "ServidorSimulado.h"
#include "TMainForm.h"

class BlocoProjetoExe;
class Diagrama;
class OziLink;
class TFormDiagramaExe;

namespace jornada {

// build/tools/simcontroller --tcp <port> --config-version 7 --config-size 344 --module io__=1
struct ControladorDaAmostra {
    ControladorDaAmostra();
    sim::ControladorSimulado controlador;
    sim::ServidorSimulado servidor;
    std::uint16_t porta = 0;
};

class Depuracao : public Jornada {
protected:
    // The sample's controller, started on first use.
    ControladorDaAmostra& Sim();
    // Arquivo ▸ Opções ▸ Conexões: the interface chosen, "Configurar", the gateway's address and
    // port typed, "Salvar", then OK.
    void ConfigurarGateway(std::uint16_t porta);
    // The sample opened, the gateway set to its controller and "Iniciar debug" pressed, until the
    // session is connected (Desconectar enabled).
    void IniciarDepuracao();
    bool Ligado(TMainForm::Comando c) { return janela()->Botao(c)->isEnabled(); }
    QString Estado() { return janela()->lbStatus2->text(); }
    // "Desconectar", until the session ended (Conectar enabled), then the program closed.
    void EncerrarDepuracao();
    // Until the status line shows `estado`; false (the last status in the test's output) on time-out.
    bool EsperarEstado(const QString& estado, int ms = 10000);

    // The commands that reached the controller since its log was last emptied, in order, without
    // the polls (status and data memory reads).
    std::vector<int> Comandos();

    // The data address of a placed block's variable in the session's image.
    std::optional<std::uint32_t> Endereco(const BlocoProjetoExe* bloco, const QString& var) const;
    // A real written with a comma ("12,5") as the debugger shows it: with the user's separator.
    static QString Mostrado(const QString& comVirgula);
    // Whether a box's text shows that value: the text itself, or, where the box had no room for
    // it, a shorter number within half a unit of its last digit ("3,396E+38" for "3,3961514E+38").
    static bool MostraOValor(const QString& pintado, const QString& valor);
    // The controller's value of a placed block's variable as the debugger writes it ("T"/"F",
    // decimal, "0.0" with the user's separator), read from the simulated memory; empty when it has
    // no address.
    // Debug-as lists are not applied.
    QString ValorNoControlador(const BlocoProjetoExe* bloco, const QString& var);
    // A value written into the controller's memory for every output of every placed block of the
    // diagram, as the running program writes them: `base` + the output's position, Bools
    // alternating; answers how many.
    int PlantarValores(const Diagrama& d, int base);
    void EscreverFloat(std::uint32_t endereco, float valor);

    // A value as a debug-as list of the program folder shows it: "<text> (<value>)" when the list
    // knows it, else the value.
    QString NaLista(const QString& lista, const QString& valor) const;
    // What the window must show beside the link: the controller's value of its own variable on
    // an output, of the variable that feeds it on a connected input, through the variable's
    // debug-as list.
    QString Esperado(const TFormDiagramaExe& editor, const BlocoProjetoExe* bloco, const OziLink* link);
    // The texts the window's drawing paints, all of it.
    static QStringList TextosPintados(const TFormDiagramaExe& editor);
    // Every link of every placed block of the window shows what the controller holds, and the
    // drawing paints it; the first difference in `diferenca`.
    bool MostraOControlador(const TFormDiagramaExe& editor, QString* diferenca = nullptr);

    // The first placed block of that library block in the diagram, or null.
    static const BlocoProjetoExe* Bloco(const Diagrama* d, const QString& lib);
    // A double click on the placed block's drawing, as the mouse gives it.
    static void DuploCliqueNoBloco(TFormDiagramaExe& editor, const BlocoProjetoExe* bloco);

private:
    std::unique_ptr<ControladorDaAmostra> sim_;
};

} // namespace jornada
