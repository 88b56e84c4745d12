#pragma once

// The image linker: joins the object images of one equipment project, the library objects and the
// module tables into the executable image "KyEXE". One Linker serves one link: construct, Linkar,
// SalvarExe, destroy. It never throws to its caller: errors go to the message list and the
// operation answers false.

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DadosLinker.h"
#include "Exporta.h"
#include "ListaMensagensGenerica.h"
#include "MensagemLinker.h"

class DRAVIK_VISIVEL Linker {
public:
    // `objetos` is the caller's list of object paths; the paths whose file name contains "_table"
    // are taken out of it here and loaded after all the others. `projeto` and `equipamento` are
    // copied; a null one is reported by Linkar. `mensagens` may be null.
    Linker(const ProjetoLinker* projeto, std::vector<std::string>* objetos,
           const EquipamentoLinker* equipamento, const std::string& pastaLibs,
           ListaMensagensGenerica* mensagens);
    ~Linker();
    Linker(const Linker&) = delete;
    Linker& operator=(const Linker&) = delete;

    // Loads every object, resolves and relocates. True on success.
    bool Linkar();
    // Builds the image and writes it to `arquivo` through the one writer (arquivo::GravarArquivoComum),
    // replacing only a regular file `pode` allows there (unset: any; what else lies there stays,
    // said). True on success, `colocado` (when given) then the stamp of the file put in place as the
    // writer told it: what a caller records as written, never a later look at the name. No file on
    // failure.
    bool SalvarExe(const std::string& arquivo, const std::function<bool(const struct stat&)>& pode = {},
                   struct stat* colocado = nullptr);

    // Adds one error (kind 6, line -1).
    void AddErro(const std::string& texto);

    // Every message of this link in order, also those dropped for want of a message list.
    const std::vector<MensagemLinker>& GetMensagens() const;

    struct Impl;

private:
    bool SemEstado();

    std::unique_ptr<Impl> impl_;
    ListaMensagensGenerica* mensagens_; // also here: reports when the linker could not be set up
};

DRAVIK_EXPORTA const char* _GetLinkerVersion();
