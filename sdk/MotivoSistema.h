#pragma once

// The system's reason for a failed file operation (an errno), in the program's own words. The C
// library words it in the language of the user's locale, and Qt's catalogue only a few: the
// program, its packages and its tools say it in one language, whatever the locale. No Qt.

#include <cerrno>
#include <string>

namespace sistema {

// The reason for `erro`, UTF-8; one the table lacks is named by its number.
inline std::string Motivo(int erro) {
    struct Linha {
        int erro;
        const char* texto;
    };
    static constexpr Linha kTabela[] = {
        {EPERM, "Operação não permitida"},
        {ENOENT, "Não existe o arquivo ou pasta"},
        {EINTR, "Operação interrompida"},
        {EIO, "Erro de entrada e saída no dispositivo"},
        {ENXIO, "O dispositivo não existe ou não responde"},
        {EBADF, "Descritor de arquivo inválido"},
        {EAGAIN, "Recurso temporariamente indisponível"},
        {ENOMEM, "Memória insuficiente"},
        {EACCES, "Permissão negada"},
        {EBUSY, "Dispositivo ou recurso ocupado"},
        {EEXIST, "O arquivo já existe"},
        {EXDEV, "Os nomes estão em dispositivos diferentes"},
        {ENODEV, "O dispositivo não existe"},
        {ENOTDIR, "Não é uma pasta"},
        {EISDIR, "É uma pasta"},
        {EINVAL, "Argumento inválido"},
        {ENFILE, "Arquivos abertos demais no sistema"},
        {EMFILE, "Muitos arquivos abertos"},
        {ETXTBSY, "O arquivo é um programa em execução"},
        {EFBIG, "Arquivo grande demais"},
        {ENOSPC, "Não há mais espaço no dispositivo"},
        {ESPIPE, "O arquivo não permite posicionamento"},
        {EROFS, "Sistema de arquivos somente leitura"},
        {EMLINK, "Ligações demais para o arquivo"},
        {ENAMETOOLONG, "Nome de arquivo longo demais"},
        {ENOLCK, "Não há travas disponíveis"},
        {ENOSYS, "Função não implementada pelo sistema"},
        {ENOTEMPTY, "A pasta não está vazia"},
        {ELOOP, "Ligações simbólicas demais no caminho"},
        {ENODATA, "Não há dados disponíveis"},
        {EOVERFLOW, "Valor grande demais para o tipo de dado"},
        {EOPNOTSUPP, "Operação não suportada"},
        {ENOTCONN, "O sistema de arquivos não está conectado"},
        {ETIMEDOUT, "Tempo de espera esgotado"},
        {ESTALE, "O arquivo não é mais válido no servidor (identificador obsoleto)"},
        {EDQUOT, "Cota de disco excedida"},
        {ENOMEDIUM, "Não há mídia no dispositivo"},
        {EUCLEAN, "O sistema de arquivos precisa de reparo"},
    };
    for (const Linha& l : kTabela)
        if (l.erro == erro)
            return l.texto;
    return "Erro do sistema número " + std::to_string(erro);
}

} // namespace sistema
