/*
 * Finds the folder of the loaded package through the dynamic linker, looks there for the password
 * file and parses it as INI text. Parsing starts from the built-in values and replaces only the
 * keys it recognises, so a missing folder or file yields the defaults.
 */
#include "SenhasPadrao.h"

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

#include "CaminhoSemCaixa.h"
#include "Windows1252.h"

namespace equip {

namespace {

std::string Aparar(const std::string& s) {
    const auto ini = s.find_first_not_of(" \t");
    if (ini == std::string::npos) return {};
    const auto fim = s.find_last_not_of(" \t");
    return s.substr(ini, fim - ini + 1);
}

// At most four decimal digits pass, so stoul can neither throw nor overflow; "0042" gives 42. On
// failure n is left as it was, which lets Ler ignore the result and keep the default.
bool NumeroDisplay(const std::string& v, std::uint32_t& n) {
    if (v.empty() || v.size() > 4 ||
        !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    n = static_cast<std::uint32_t>(std::stoul(v));
    return true;
}

} // namespace

SenhasPadrao SenhasPadrao::Ler(const std::string& caminho) {
    SenhasPadrao s;
    std::ifstream f(caminho, std::ios::binary);
    if (!f) return s;
    const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    std::string secao;
    for (const std::string& bruta : win1252::DividirLinhas(win1252::DecodificarArquivo(bytes))) {
        const std::string linha = Aparar(bruta);
        if (linha.empty() || linha[0] == ';' || linha[0] == '#') continue;
        if (linha.front() == '[') {
            // A header without its closing bracket clears the section, so the keys after it are
            // skipped until the next valid header.
            secao = linha.back() == ']' ? Aparar(linha.substr(1, linha.size() - 2)) : std::string();
            continue;
        }
        const auto igual = linha.find('=');
        if (igual == std::string::npos || !caminho::IguaisSemCaixa(secao, "Senhas")) continue;
        const std::string chave = Aparar(linha.substr(0, igual));
        // Only the first equals sign separates, so a value may contain others. A repeated key
        // replaces the earlier value.
        const std::string valor = Aparar(linha.substr(igual + 1));
        if (caminho::IguaisSemCaixa(chave, "Web"))
            s.web = valor;
        else if (caminho::IguaisSemCaixa(chave, "SMS"))
            s.sms = valor;
        else if (caminho::IguaisSemCaixa(chave, "Display"))
            NumeroDisplay(valor, s.display);
    }
    return s;
}

// Asks dladdr about this function's own address, so the answer is the object this code was linked
// into. For example, /opt/pkg/vav.so gives /opt/pkg/.
std::string PastaDoPacote() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PastaDoPacote), &info) == 0 || info.dli_fname == nullptr) return {};
    const std::string caminho(info.dli_fname);
    const auto barra = caminho.rfind('/');
    return barra == std::string::npos ? std::string() : caminho.substr(0, barra + 1);
}

SenhasPadrao SenhasPadrao::DoPacote() {
    const std::string pasta = PastaDoPacote();
    // Stops here so that an unknown folder is not searched as an empty path.
    if (pasta.empty()) return {};
    // File names of the installation are matched without regard to case.
    const auto arquivo = caminho::EntradaSemCaixa(pasta, kArquivoSenhas);
    return arquivo ? Ler(arquivo->string()) : SenhasPadrao{};
}

} // namespace equip
