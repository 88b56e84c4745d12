#pragma once

// A file made unreadable by its mode (0) is still read by the superuser, who reads past a file's
// mode: for a test that needs the system to refuse a read (EACCES), that right (CAP_DAC_OVERRIDE
// and CAP_DAC_READ_SEARCH) is set aside, on this thread for a scope (what the thread starts
// meanwhile, a build thread too, starts without it), or for good for a program it runs. A user who
// is no superuser has no such right: nothing to set aside.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace teste {

namespace detalhe {

inline constexpr unsigned kDireitosDeLer = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

inline bool LerDireitos(__user_cap_header_struct& cabecalho, __user_cap_data_struct (&dados)[2]) {
    cabecalho = {_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &cabecalho, dados) == 0;
}

} // namespace detalhe

// While it lives, this thread reads no file its mode refuses it.
class SemDireitoDeLer {
public:
    SemDireitoDeLer() {
        if (!detalhe::LerDireitos(cabecalho_, dados_))
            return;
        efetivos_ = dados_[0].effective;
        dados_[0].effective &= ~detalhe::kDireitosDeLer;
        feito_ = ::syscall(SYS_capset, &cabecalho_, dados_) == 0;
    }
    ~SemDireitoDeLer() {
        if (!feito_)
            return;
        dados_[0].effective = efetivos_;
        (void)::syscall(SYS_capset, &cabecalho_, dados_);
    }
    SemDireitoDeLer(const SemDireitoDeLer&) = delete;
    SemDireitoDeLer& operator=(const SemDireitoDeLer&) = delete;

    // Whether the right is set aside (or was never had).
    bool Feito() const { return feito_; }

private:
    __user_cap_header_struct cabecalho_{};
    __user_cap_data_struct dados_[2] = {};
    unsigned efetivos_ = 0;
    bool feito_ = false;
};

// The words that run a program without that right, for good (util-linux's setpriv takes it out
// of what the program may ever have), to be put before the program and its arguments; none for a
// user who has no such right.
inline std::vector<std::string> SemDireitoDeLerAoRodar() {
    if (::geteuid() != 0)
        return {};
    return {"/usr/bin/setpriv", "--inh-caps=-dac_override,-dac_read_search",
            "--bounding-set=-dac_override,-dac_read_search", "--"};
}

} // namespace teste
