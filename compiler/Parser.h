#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Lexer.h"
#include "ListaMensagensGenerica.h"
#include "Objeto.h"

// One-pass assembler: reads each line once and puts what it defines or assembles into the object.
class Parser {
public:
    Parser(const std::string* caminhoProjeto, std::string pastaInclude,
           const std::vector<std::string>* palavrasReservadas, ListaMensagensGenerica* mensagens,
           Projeto* projeto);
    ~Parser();

    // Compiles the lines (expanding `.include` into them); null when any error was reported.
    std::unique_ptr<Objeto> Parse(std::vector<std::string>& linhas);
    // Compiles a Windows-1252 text (lines end at CR LF, LF or CR); the expansion is not kept.
    std::unique_ptr<Objeto> Parse(std::string_view texto);
    // Every file the last compilation opened for `.include`, as found.
    const std::vector<std::string>& Lidos() const { return lidos_; }

private:
    // Scratch record the operand readers fill for the statement that called them.
    struct Diretiva {
        std::string nome;
        std::uint32_t offsetAtributo = 0;
        std::uint32_t tamanhoArray = 0;
        std::uint8_t tipo = 0;
        std::int32_t valor = 0;   // 32-bit value or float bit pattern
        std::int64_t inteiro = 0; // integer as read, before the statement's range check
    };

    // Where each source line came from, so an include cycle is caught.
    struct Inclusao {
        std::string arquivo;
        int pai;
    };

    std::unique_ptr<Objeto> Compilar(const std::function<std::unique_ptr<Lexer>()>& criarLexer);

    // Statements.
    void Define();
    void Variavel();
    void Label();
    void Export();
    void Import();
    void Atributo();
    void Include();
    int FimDoElemento();
    void DadosInteiros(int bytes);
    void DadosFloat();
    void DadosCaracteres();
    void Instrucao();

    // Instruction forms.
    void Contado(std::uint8_t base, int padrao, int primeiro);
    void GetSave(std::uint8_t base);
    void JumpCall(std::uint8_t base);
    void Jumpi();
    void Tipada(std::uint8_t base);
    void Shift(std::uint8_t base);
    void Teste(std::uint8_t base);
    void Trap();
    void Load();
    void Store();
    void AcessoTipado(std::uint8_t baseAtributo, std::uint8_t baseMemoria, int tipo);
    void Imediato();
    void EmitirImediato(std::uint32_t v, bool negativo);
    void Endereco();
    void AcessoMemoria(std::uint8_t base, int tipo);
    void AcessoAtributo(std::uint8_t base, int tipo);
    void OffsetAtributo();
    bool EnderecoDados(std::vector<std::uint8_t>& buffer, struct RefPendente& ref);

    // Operand readers: true, or report and false.
    bool EsperarFimDeLinha();
    bool EsperarIdentificador();
    bool LerNomeDiretiva();
    bool LerTipo(bool arrays);
    bool LerTamanhoArray();
    bool LerInteiro();
    bool LerFloat();
    bool LerValor();
    bool LerOffset();
    static int LerNomeTipo(const std::string& texto);

    int Proximo();
    void Emitir(std::uint8_t b) { objeto_->EscreverPmem(b); }
    void EmitirContado(std::uint8_t base, int n);
    bool Pontuacao(char c) const;

    // Line -1 stands for the current line.
    void Reportar(int id, const std::vector<std::string>& argumentos = {}, int linha = -1);
    void ReportarTexto(const std::string& texto, int linha);
    std::string Escrito() const;
    std::string Minusculo() const;

    Diretiva diretiva_;
    std::unique_ptr<Lexer> lexer_;
    std::unique_ptr<Objeto> objeto_;
    std::vector<std::string> labelsExportados_;
    std::vector<std::string> varsExportadas_;
    ListaMensagensGenerica* mensagens_;
    Projeto* projeto_;
    int ultimoTipo_ = tkFimLinha;
    std::string pastaInclude_;
    const std::string* caminhoProjeto_;
    const std::vector<std::string>* palavrasReservadas_;
    std::unordered_set<std::string> reservadas_;
    int erros_ = 0;

    std::vector<Inclusao> inclusoes_; // the lexer tags each file's lines with its index here
    std::vector<std::string> lidos_;
    std::uintmax_t bytesIncluidos_ = 0;
    std::size_t linhasIncluidas_ = 0;
};
