#include "ModuloSNMC.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include "Compilador.h"
#include "EditIPv4.h"

namespace snmc {

namespace {
const QString kModulo = QString::fromLatin1(kId);
} // namespace

QString ArquivoConfiguracao() {
    if (QCoreApplication::instance() == nullptr)
        return {};
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("DravikConfig.ini"));
}

PadroesSNMC LerPadroes(const QString& arquivoIni) {
    PadroesSNMC p;
    if (arquivoIni.isEmpty())
        return p;
    QSettings ini(arquivoIni, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("SnmpGerente"));
    p.community = ini.value(QStringLiteral("CommunityPadrao"), p.community).toString();
    quint32 agente = 0;
    if (widgets::EditIPv4::TextoParaIPv4(ini.value(QStringLiteral("AgentePadrao")).toString(), agente))
        p.agente = agente;
    return p;
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, const PadroesSNMC& padroes) {
    const auto escrever = [&](const char* nome, const QString& valor) {
        bloco.SetValorParamModulo(kModulo, QString::fromLatin1(nome), valor);
    };
    escrever("agent_ip", QString::number(padroes.agente));
    escrever("agent_port", QStringLiteral("161"));
    escrever("object_id", QStringLiteral("1.3.0"));
    escrever("description", QString());
    escrever("community", padroes.community);
}

bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros) {
    return Compilador(erros).Compilar(blocos, codigo);
}

} // namespace snmc
