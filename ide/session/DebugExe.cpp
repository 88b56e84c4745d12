/*
 * Runs one session between the IDE and a controller, built on a linked executable. An entry call,
 * Conectar or IniciarDownload, first clears the previous session, then parses and verifies the
 * executable, then opens the transport and wraps it in the protocol object. Conectar also proves
 * that the controller holds this very program, while IniciarDownload hands the work to a thread
 * that gets this object. Once the identity is read, IniciarDebug starts a status thread and a
 * variable reader, which share that one protocol object. Failures of preparation are thrown as
 * ErroSessao, while the controller commands return status codes, with kFalhaTransporte standing
 * for a session without a protocol.
 */
#include "DebugExe.h"

#include "ErroSessao.h"
#include "FonteInterfacesOpcoes.h"
#include "TextoValor.h"
#include "ThreadInterface.h"

#include <ArquivoXml.h>
#include <Crc16.h>
#include <FluxoBytes.h>
#include <ImagemExe.h>
#include <KyInterface.h>
#include <KyVMProtocolClass.h>
#include <Opcoes.h>
#include <Textos.h>
#include <TipoVar.h>
#include <Windows1252.h>

#include <QFileInfo>

#include <cstring>

namespace {

// The pmem section is laid out as the vector table (32 bytes), the program, then its 16-byte
// digest. These two sizes give the CRC range, the address of the digest on the controller and the
// shift applied to label addresses.
constexpr std::size_t kTamanhoVetores = 32;
constexpr std::size_t kTamanhoResumo = 16;

[[noreturn]] void Truncado() {
    throw ErroSessao(Texto(textos::kExecutavelTruncado));
}

// Text in the image is Windows-1252, one byte per character, so it has to go through UTF-8 before
// it becomes a QString; accented names would be garbled otherwise.
QString TextoImagem(const std::string& ansi) {
    return QString::fromStdString(win1252::ParaUtf8(ansi));
}

QString LerNome(fluxo::LeitorBytes& l) {
    std::string nome;
    if (!l.Nome(nome))
        Truncado();
    return TextoImagem(nome);
}

// Takes the reader's member function as a parameter so that every fixed-size read shares one
// check: a read past the end throws and no half-read value reaches the caller.
template <typename T> T Ler(fluxo::LeitorBytes& l, bool (fluxo::LeitorBytes::*ler)(T&)) {
    T x{};
    if (!(l.*ler)(x))
        Truncado();
    return x;
}

// Numbers in the image are big-endian: the bytes 00 00 01 00 read as 256.
std::uint32_t U32(fluxo::LeitorBytes& l) {
    return Ler(l, &fluxo::LeitorBytes::U32BE);
}

std::uint8_t U8(fluxo::LeitorBytes& l) {
    return Ler(l, &fluxo::LeitorBytes::U8);
}

} // namespace

DebugExe::DebugExe(FonteInterface* fonte) : fonte_(fonte) {}

DebugExe::~DebugExe() {
    Limpar();
}

// May run inside the download's own finish callback, where waiting for the thread would mean the
// thread waiting for itself. That case is told by NoFim together with isRunning.
void DebugExe::PararDownload() {
    if (!download_)
        return;
    // Ownership leaves download_ before the deletion is queued, so a new download can be stored
    // there at once without destroying the thread that is still returning.
    if (download_->NoFim() && download_->isRunning()) {
        // Called from its finish callback: it cannot be waited for here; it is freed after the
        // callback has returned.
        DownloadThread* t = download_.release();
        ChamarNaInterfaceDepois([t] { delete t; });
        return;
    }
    download_.reset(); // asks it to stop and waits, serving its calls meanwhile
}

// Only ends the local threads and sends the controller no command to clear the breakpoint or run;
// EncerrarDebug does that when the session ends in an orderly way.
void DebugExe::PararThreads() {
    if (leitor_) {
        leitor_->Encerrar();
        EsperarThread(leitor_.get());
        leitor_.reset();
    }
    debug_.reset();
}

// The order matters: the threads hold raw pointers to the protocol, and the protocol holds one to
// the transport, so each user goes before what it uses. Parsed data is dropped in between, when no
// session thread is left to read it.
void DebugExe::Limpar() {
    PararDownload();
    PararThreads();
    projeto_ = ProjetoSessao{};
    imagem_.clear();
    secoes_.clear();
    header_ = HeaderExe{};
    vetores_ = TabelaVetores{};
    resumo_ = {};
    vars_.clear();
    attrVars_.clear();
    params_.clear();
    labels_.clear();
    modulos_.clear();
    id_ = KYVM_ID{};
    protocolo_.reset();
    transporte_.reset(); // closes it and destroys it through its package
    erroTransporte_.clear();
}

// A successful return means the controller answered and the digest stored in it equals the one in
// the file. Equipment, configuration and module checks are separate methods and are not made here.
// After a throw the loaded image and transport stay in place until the next Limpar.
void DebugExe::Conectar(const ProjetoSessao& projeto) {
    Limpar();
    CarregarExe(projeto);
    CarregarInterface();
    try {
        // The identity gives the firmware text of the status line and the memory sizes. A
        // controller that never answered is told apart from one that answered with a refusal.
        const int id = ReadID();
        if (id == kyvm::kFalhaTransporte)
            throw ErroSessao(ComErroTransporte(Texto(textos::kNaoFoiPossivelConectar)));
        if (id != 0)
            throw ErroSessao(Texto(textos::kSemComunicacao));
        std::uint8_t lido[kTamanhoResumo];
        // The digest follows the vectors and the program: for a program of 1000 bytes it is read
        // at 32 + 1000 = 1032. Comparing these 16 bytes spares reading the whole program back.
        const std::uint32_t endereco = kTamanhoVetores + vetores_.TamanhoPrograma();
        const int r = protocolo_->ReadPMEM(projeto_.endereco, endereco, kTamanhoResumo, lido);
        if (r == kyvm::kFalhaTransporte)
            throw ErroSessao(Texto(textos::kNaoFoiPossivelConectar));
        if (r != 0)
            throw ErroSessao(Texto(textos::kErroLeituraMemoriaPrograma));
        if (std::memcmp(lido, resumo_.data(), kTamanhoResumo) != 0)
            throw ErroSessao(Texto(textos::kExecutavelDiferente));
    } catch (const ErroSessao&) {
        throw;
    } catch (const std::exception& e) {
        // Other exceptions raised while talking to the controller are turned into ErroSessao, so
        // callers have one type to catch for this stage.
        throw ErroSessao(QString::fromStdString(e.what()));
    }
}

// Returns as soon as the thread is started; later results arrive through the callbacks. Errors in
// the file or the interface name are still thrown here, before any thread exists.
void DebugExe::IniciarDownload(const ProjetoSessao& projeto, bool paraDebug,
                               DownloadThread::Progresso progresso, DownloadThread::Status status,
                               DownloadThread::Fim fim) {
    Limpar();
    CarregarExe(projeto);
    CarregarInterface();
    download_ = std::make_unique<DownloadThread>(paraDebug, this, esperas_.aposReset);
    // Set before start, since the thread could otherwise run without them.
    download_->DefinirCallbacks(std::move(progresso), std::move(status), std::move(fim));
    download_->start();
}

void DebugExe::CarregarExe(const ProjetoSessao& projeto) {
    projeto_ = projeto;
    const QString caminho = projeto.CaminhoExe();
    // Read as every document is: a FIFO would block, a link to a device would never end.
    QByteArray dados;
    QString erro;
    if (!LerArquivoDocumento(caminho, dados, &erro)) {
        // exists() follows links, so it is also false for a link whose target is gone. The
        // isSymLink test keeps that case out of "not found" and reports it as a read error.
        const QFileInfo info(caminho);
        if (!info.exists() && !info.isSymLink())
            throw ErroSessao(TextoF(textos::kArquivoNaoEncontrado, {caminho}));
        throw ErroSessao(Texto(textos::kErroLeituraExecutavel) + erro);
    }
    try {
        CarregarImagem(std::vector<std::uint8_t>(dados.begin(), dados.end()));
    } catch (const ErroSessao& e) {
        // The parser's messages say only what is wrong with the content; the common prefix for a
        // failed executable read is added here.
        throw ErroSessao(Texto(textos::kErroLeituraExecutavel) + e.Texto());
    }
}

// Works strictly in file order: header, section index, program check, then debug tables. The
// tables are filled only after the CRC and the digest match. A throw midway leaves the members
// partly filled, so the object is usable only after a normal return.
void DebugExe::CarregarImagem(std::vector<std::uint8_t> bytes) {
    imagem_ = std::move(bytes);
    secoes_.clear();
    vars_.clear();
    attrVars_.clear();
    params_.clear();
    labels_.clear();
    modulos_.clear();
    const std::size_t total = imagem_.size();
    // The readers point into imagem_ without a copy of their own being made here, so imagem_ must
    // not be changed while parsing goes on.
    fluxo::LeitorBytes l(imagem_);

    // Header.
    const std::uint8_t* magia = nullptr;
    if (!l.Bloco(5, magia))
        Truncado();
    if (std::memcmp(magia, "KyEXE", 5) != 0)
        throw ErroSessao(Texto(textos::kExecutavelInvalido));
    for (auto& b : header_.versao)
        b = U8(l);
    header_.numSecoes = U8(l);
    for (auto& b : header_.reservado)
        b = U8(l);
    header_.equipamento = U32(l);

    // Section index: every section lies inside the file.
    for (unsigned i = 0; i < header_.numSecoes; ++i) {
        // Each index entry takes 24 bytes: an 8-byte name and four 32-bit words.
        const std::uint8_t* nome = nullptr;
        if (!l.Bloco(8, nome))
            Truncado();
        HeaderSecao s;
        // A name that fills all 8 bytes has no terminator, so the length search is capped at 8;
        // shorter names end at their first zero.
        s.nome = TextoImagem(std::string(reinterpret_cast<const char*>(nome),
                                         strnlen(reinterpret_cast<const char*>(nome), 8)));
        s.offset = U32(l);
        s.tamanho = U32(l);
        s.terceira = U32(l);
        s.registros = U32(l);
        // Added in 64 bits because the 32-bit sum could wrap: offset 0xFFFFFFF0 with size 0x20
        // would give 0x10 and pass as inside the file.
        if (std::uint64_t{s.offset} + s.tamanho > total)
            Truncado();
        secoes_.push_back(s);
    }
    for (const char* exigida : {"pmem", "dmem", "cfgeq"})
        if (GetSecao(exigida) == nullptr)
            throw ErroSessao(TextoF(textos::kSecaoAusente, {exigida}));

    // Vector table, program and its digest; the CRC and the MD5 must match what the linker wrote.
    const HeaderSecao& pmem = *GetSecao("pmem");
    fluxo::LeitorBytes p(imagem_.data() + pmem.offset, pmem.tamanho);
    vetores_.crc = Ler(p, &fluxo::LeitorBytes::U16BE);
    vetores_.byte2 = U8(p);
    vetores_.byte3 = U8(p);
    for (auto& w : vetores_.palavras)
        w = U32(p);
    const std::uint32_t programa = vetores_.TamanhoPrograma();
    const std::uint8_t* codigo = nullptr;
    const std::uint8_t* resumo = nullptr;
    // The program size comes from the table just read, so it must be checked against the section
    // before the digest is copied and the CRC runs over those bytes.
    if (!p.Bloco(programa, codigo) || !p.Bloco(kTamanhoResumo, resumo))
        Truncado();
    std::copy(resumo, resumo + kTamanhoResumo, resumo_.begin());
    const std::uint8_t* secao = imagem_.data() + pmem.offset;
    // The CRC covers everything after its own two bytes up to the end of the digest. With a
    // program of 100 bytes that is 30 + 100 + 16 = 146 bytes, starting at byte 2 of the section.
    if (crc16::Modbus(secao + 2, kTamanhoVetores - 2 + programa + kTamanhoResumo) != vetores_.crc)
        throw ErroSessao(Texto(textos::kCrcProgramaInvalido));
    std::array<std::uint8_t, 16> md5{};
    // The digest covers the program alone, without the vectors. It is computed again here because
    // Conectar later relies on resumo_ to identify the program.
    if (!kylinker::Md5(codigo, programa, md5) || md5 != resumo_)
        throw ErroSessao(Texto(textos::kMd5ProgramaInvalido));

    // Debug tables and modules, each read within its own section.
    for (const HeaderSecao& s : secoes_) {
        fluxo::LeitorBytes r(imagem_.data() + s.offset, s.tamanho);
        if (s.nome == "debugv") {
            for (std::uint32_t i = 0; i < s.registros; ++i) {
                DebugVarExe v;
                v.nome = LerNome(r);
                v.endereco = U32(r);
                v.tipo = U8(r);
                v.tamanhoArray = U32(r);
                vars_.push_back(v);
            }
        } else if (s.nome == "debugav") {
            for (std::uint32_t i = 0; i < s.registros; ++i) {
                DebugAttrVarExe v;
                v.nome = LerNome(r);
                v.valor = U32(r);
                v.byte = U8(r);
                attrVars_.push_back(v);
            }
        } else if (s.nome == "debugap") {
            for (std::uint32_t i = 0; i < s.registros; ++i) {
                DebugParamExe v;
                v.nome = LerNome(r);
                v.valor = U32(r);
                params_.push_back(v);
            }
        } else if (s.nome == "debugl") {
            for (std::uint32_t i = 0; i < s.registros; ++i) {
                DebugLabelExe v;
                v.nome = LerNome(r);
                // Label addresses in the file count from the start of the program, while
                // breakpoints take program memory addresses, where the vectors come first. A label
                // stored as 0x10 becomes 0x30.
                v.endereco = U32(r) + static_cast<std::uint32_t>(kTamanhoVetores);
                labels_.push_back(v);
            }
        } else if (s.nome == "modules") {
            for (std::uint32_t i = 0; i < s.registros; ++i) {
                const std::uint8_t* id = nullptr;
                if (!r.Bloco(4, id))
                    Truncado();
                // Each record is a four-byte id and a one-byte required version. If an id is
                // repeated, the last version read stands.
                modulos_[TextoImagem(std::string(reinterpret_cast<const char*>(id), 4))] = U8(r);
            }
        }
    }
}

// Failing to open the transport is not an error here: the protocol object is created anyway and
// the first request fails. Only a missing interface name is refused at once.
void DebugExe::CarregarInterface() {
    if (projeto_.nomeInterface.isEmpty())
        throw ErroSessao(Texto(textos::kConfigurarInterface));
    if (fonte_ == nullptr) {
        // The default source is created on first need and kept in a member, because fonte_ only
        // points to it and later sessions use it again.
        fontePadrao_ = std::make_unique<FonteInterfacesOpcoes>(Opcoes::GetInstancia());
        fonte_ = fontePadrao_.get();
    }
    transporte_ = fonte_->Criar(projeto_.nomeInterface);
    KyInterface* t = transporte_->Get();
    // Starts from a closed transport, so that Open below really opens it and tells whether it
    // works.
    if (t->IsOpen())
        t->Close();
    // A transport that did not open fails the requests with the transport status; its reason is
    // shown with the message of that failure.
    erroTransporte_.clear();
    if (!t->Open()) {
        if (!transporte_->Configurado())
            erroTransporte_ = TextoF(textos::kInterfaceNaoConfigurada, {projeto_.nomeInterface});
        else if (const char* erro = t->ErroAbertura())
            erroTransporte_ = QString::fromUtf8(erro);
    }
    protocolo_ = std::make_unique<KyVMProtocolClass>(t);
    protocolo_->DefinirEsperaErase(esperas_.aposErase);
}

// The reason recorded when opening failed wins over that of the last transaction, being the root
// cause. With no reason at all the text comes back unchanged, without an empty second line.
QString DebugExe::ComErroTransporte(const QString& texto) const {
    QString motivo = erroTransporte_;
    // An open transport may still tell why the request failed: no answer, or an error answered.
    if (motivo.isEmpty() && transporte_ && transporte_->Get())
        if (const char* falha = transporte_->Get()->ErroTransacao(); falha && *falha)
            motivo = QString::fromUtf8(falha);
    return motivo.isEmpty() ? texto : texto + u'\n' + motivo;
}

// Only the name asked for is lowered; stored names are compared as the image has them, so an entry
// is found only if it is stored in lower case. The pointer is valid until the tables are cleared
// or loaded again.
const DebugVarExe* DebugExe::GetVarDebug(const QString& nome) const {
    const QString n = nome.toLower();
    for (const auto& v : vars_)
        if (v.nome == n)
            return &v;
    return nullptr;
}

const DebugLabelExe* DebugExe::GetLabelDebug(const QString& nome) const {
    const QString n = nome.toLower();
    for (const auto& v : labels_)
        if (v.nome == n)
            return &v;
    return nullptr;
}

// Unlike the debug lookups, this one is case-sensitive. If two sections share a name, the first in
// the index is returned.
const HeaderSecao* DebugExe::GetSecao(const QString& nome) const {
    for (const auto& s : secoes_)
        if (s.nome == nome)
            return &s;
    return nullptr;
}

std::optional<std::uint32_t> DebugExe::GetEnderecoVarDebug(const QString& nome) const {
    if (const DebugVarExe* v = GetVarDebug(nome))
        return v->endereco;
    return std::nullopt;
}

// Returns 0 when there is no transport, so the caller must not divide by it or use it as a step
// unchecked.
unsigned DebugExe::GetTamanhoMaxBloco() const {
    return transporte_ ? transporte_->Get()->MaxBlockSize() : 0;
}

// This and the checks down to DMEMExcedida compare against id_, which ReadID fills. They mean
// something only after a ReadID that returned 0; before that id_ holds its initial values.
bool DebugExe::VerificarEquipamento() const {
    return id_.EquipmentId == header_.equipamento;
}

bool DebugExe::VerificarVersaoConfig() const {
    return id_.ConfigVersion == projeto_.versaoConfig;
}

bool DebugExe::VerificarTamanhoConfig() const {
    return id_.ConfigSize == projeto_.tamanhoConfig;
}

// The whole section counts, vectors and digest included, since all of it occupies program memory.
// An exact fit is accepted, and a missing section counts as exceeded.
bool DebugExe::PMEMExcedida() const {
    const HeaderSecao* s = GetSecao("pmem");
    return s == nullptr || id_.PmemSize < s->tamanho;
}

bool DebugExe::DMEMExcedida() const {
    // The linker writes the data memory the program needs in the third word; the size is 0.
    const HeaderSecao* s = GetSecao("dmem");
    // Taking the larger value covers both places where the need may be written: size 0 and third
    // word 4096 against a controller with 2048 bytes compares 2048 < 4096, so it is exceeded.
    return s == nullptr || id_.DmemSize < std::max(s->tamanho, s->terceira);
}

// Returns false with a message in erro, either because the versions could not be read or for the
// first module that does not pass; erro is left untouched on success.
bool DebugExe::VerificarModulos(QString& erro) {
    std::vector<std::string> ids;
    for (const auto& [id, versao] : modulos_)
        ids.push_back(id.toStdString());
    // Runs parallel to ids: versoes[i] answers ids[i]. Both follow the iteration order of
    // modulos_, which the loop below repeats, so the map must not change in between.
    std::vector<std::uint8_t> versoes(ids.size(), 0);
    int r = kyvm::kFalhaTransporte;
    if (protocolo_) {
        try {
            // Asked even with no modules: the controller learns that the image needs none.
            r = protocolo_->ReadModulesVersions(projeto_.endereco, ids, versoes.data());
        } catch (const std::exception&) {
            r = kyvm::kParametroInvalido;
        }
    }
    // A controller that does not know the command is not refused outright: all versions count as
    // 0, so only modules that require version 0 pass.
    if (r == kyvm::kComandoDesconhecido)
        std::fill(versoes.begin(), versoes.end(), 0);
    else if (r != 0) {
        erro = Texto(textos::kLendoModulosSuportados);
        return false;
    }
    std::size_t i = 0;
    for (const auto& [id, exigida] : modulos_) {
        const std::uint8_t v = versoes[i++];
        // 255 is not compared as a version number: it passes only where 0 is required. Requiring
        // 2, an answer of 3 passes while 1 and 255 fail; requiring 0, any answer passes.
        const bool passa = (exigida == 0 && v == 255) || (v != 255 && v >= exigida);
        if (!passa) {
            erro = TextoF(textos::kModuloNaoSuportado, {id, QString::number(exigida)});
            return false;
        }
    }
    return true;
}

// Besides returning the status it fills id_, used by the memory and configuration checks, the
// status line and the reader's memory size.
int DebugExe::ReadID() {
    return protocolo_ ? protocolo_->ReadID(projeto_.endereco, &id_) : kyvm::kFalhaTransporte;
}

int DebugExe::ResetVM(bool executar) {
    return protocolo_ ? protocolo_->ResetVM(projeto_.endereco, executar) : kyvm::kFalhaTransporte;
}

int DebugExe::ErasePMEM() {
    return protocolo_ ? protocolo_->ErasePMEM(projeto_.endereco) : kyvm::kFalhaTransporte;
}

int DebugExe::WritePMEMBlock(unsigned offset, const std::uint8_t* dados, std::uint16_t tamanho) {
    return protocolo_ ? protocolo_->WritePMEMBlock(projeto_.endereco, offset, dados, tamanho)
                      : kyvm::kFalhaTransporte;
}

int DebugExe::WriteConfigBlock(unsigned offset, std::uint16_t tamanho, const std::uint8_t* dados) {
    return protocolo_ ? protocolo_->WriteConfigBlock(projeto_.endereco, offset, tamanho, dados)
                      : kyvm::kFalhaTransporte;
}

int DebugExe::ApplyConfigs() {
    return protocolo_ ? protocolo_->ApplyConfigs(projeto_.endereco) : kyvm::kFalhaTransporte;
}

int DebugExe::SetBreakpoint(unsigned enderecoPMEM) {
    return protocolo_ ? protocolo_->SetHWBreakpoint(projeto_.endereco, enderecoPMEM) : kyvm::kFalhaTransporte;
}

int DebugExe::ClearBreakpoint() {
    return protocolo_ ? protocolo_->ClearHWBreakpoint(projeto_.endereco, 0) : kyvm::kFalhaTransporte;
}

int DebugExe::TimeSync() {
    return protocolo_ ? protocolo_->TimeSync(projeto_.endereco) : kyvm::kFalhaTransporte;
}

// Can be called again during a session: running threads are kept and only their callbacks are
// replaced. It needs an earlier ReadID, because the reader is given id_.DmemSize when created.
void DebugExe::IniciarDebug(KyDebugThread::Parado parado, LeituraVarsThread::PorLista porLista,
                            LeituraVarsThread::FimCiclo fimCiclo) {
    if (!protocolo_)
        throw ErroSessao(Texto(textos::kSemComunicacao));
    // Noted before the objects are created, since afterwards the pointers no longer tell which
    // threads still have to be started.
    const bool novoDebug = !debug_, novoLeitor = !leitor_;
    if (novoDebug)
        debug_ = std::make_unique<KyDebugThread>(protocolo_.get(), projeto_.endereco, esperas_.evento,
                                                 esperas_.status);
    if (novoLeitor)
        leitor_ = std::make_unique<LeituraVarsThread>(protocolo_.get(), projeto_.endereco, id_.DmemSize,
                                                      esperas_.ciclo);
    // Both threads get their callbacks before either one starts. The status callback captures this
    // object, so the threads must end before it is destroyed, which the destructor ensures through
    // Limpar.
    debug_->DefinirCallbacks(
        [this](const QString& estado, std::optional<bool> rodando) { MostrarStatus(estado, rodando); },
        std::move(parado));
    leitor_->DefinirCallbacks(std::move(porLista), std::move(fimCiclo));
    if (novoDebug)
        debug_->start();
    if (novoLeitor)
        leitor_->start();
}

// While the debug thread exists the command goes through it rather than straight to the protocol;
// Pausar follows the same rule.
int DebugExe::Rodar() {
    return debug_ ? debug_->Rodar()
                  : (protocolo_ ? protocolo_->Run(projeto_.endereco) : kyvm::kFalhaTransporte);
}

int DebugExe::Pausar() {
    return debug_ ? debug_->Pausar()
                  : (protocolo_ ? protocolo_->Halt(projeto_.endereco) : kyvm::kFalhaTransporte);
}

// Throws instead of returning null, so callers can use the label at once. The reference points
// into labels_ and lasts until the image is cleared or reloaded.
const DebugLabelExe& DebugExe::MainLoop() const {
    const DebugLabelExe* l = GetLabelDebug("main_loop");
    if (l == nullptr)
        throw ErroSessao(Texto(textos::kSemMainLoop));
    return *l;
}

// A step is one pass of the program: it runs until it reaches the main loop label again. If the
// breakpoint cannot be set the program is not started, as nothing would stop it there.
int DebugExe::Passo() {
    const int r = SetBreakpoint(MainLoop().endereco);
    return r != 0 ? r : Rodar();
}

int DebugExe::Resetar() {
    // Called only for its exception: without the label, Passo would throw after the reset and
    // leave the controller reset but not running.
    MainLoop(); // before touching the controller
    const int r = ResetVM(false);
    return r != 0 ? r : Passo();
}

// Ends debugging only; the transport, the protocol and the parsed tables stay until Limpar.
void DebugExe::Desconectar() {
    EncerrarDebug();
}

void DebugExe::EncerrarDebug() {
    if (!debug_ && !leitor_)
        return;
    // Must come before Rodar below, or the program would halt again at the main loop with no IDE
    // there to resume it. The result is ignored, so that a lost connection does not keep the
    // threads from being ended.
    ClearBreakpoint();
    if (leitor_) {
        leitor_->Encerrar();
        EsperarThread(leitor_.get());
        leitor_.reset();
    }
    if (debug_)
        debug_->Rodar(); // the controller keeps running after the IDE leaves
    debug_.reset();
}

void DebugExe::MostrarStatus(const QString& estado, std::optional<bool> rodando) {
    if (barraStatus_)
        barraStatus_(
            TextoF(textos::kConectadoA, {projeto_.nome, QString::fromStdString(id_.FirmwareVersion)}), estado,
            rodando);
}

void DebugExe::AddListaLeitura(ListaVarsLeitura* lista) {
    if (leitor_)
        leitor_->AddLista(lista);
    else
        delete lista; // the reader owns what it is handed; without one nothing would free it
}

// A one-off read through the reader thread's object. Without a reader, or when the read fails, the
// error text is returned; a type not listed gives an empty string and reads nothing.
QString DebugExe::LerValorTexto(unsigned endereco, std::uint8_t tipo) {
    if (!leitor_)
        return Texto(textos::kValorErro);
    LeituraVarsThread& l = *leitor_;
    int r = 0;
    QString texto;
    switch (tipo) {
    case tvBit: {
        bool b = false;
        r = l.LerBool(endereco, b);
        texto = b ? "T" : "F";
        break;
    }
    case tvU8: {
        std::uint8_t x = 0;
        r = l.LerU8(endereco, x);
        texto = QString::number(x);
        break;
    }
    case tvS8: {
        std::int8_t x = 0;
        r = l.LerS8(endereco, x);
        texto = QString::number(x);
        break;
    }
    case tvS16: {
        std::int16_t x = 0;
        r = l.LerS16(endereco, x);
        texto = QString::number(x);
        break;
    }
    case tvU16: {
        std::uint16_t x = 0;
        r = l.LerU16(endereco, x);
        texto = QString::number(x);
        break;
    }
    case tvU32: {
        std::uint32_t x = 0;
        r = l.LerU32(endereco, x);
        texto = QString::number(x);
        break;
    }
    case tvS32: {
        std::int32_t x = 0;
        r = l.LerS32(endereco, x);
        texto = QString::number(x);
        break;
    }
    case tvFloat: {
        float x = 0;
        r = l.LerFloat(endereco, x);
        texto = TextoReal(x);
        break;
    }
    default:
        return {};
    }
    // The text was formatted even when the read failed, from the initial 0 or false, so it must be
    // thrown away here rather than shown as a real value.
    return r == 0 ? texto : Texto(textos::kValorErro);
}
