// The configuration dialogs driven through `_EditConfigs` of the built packages, headless.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "ApoioDialogos.h"
#include "CampoDigitado.h"

using namespace teste;

namespace {

// Answers the positions at which two blocks differ. Only the length they share is compared, so a
// difference in size does not show here and a caller that cares must check it apart.
std::set<std::size_t> Diferentes(const Bytes& a, const Bytes& b) {
    std::set<std::size_t> r;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            r.insert(i);
    return r;
}

// The bytes of one element of a setting in a version's block.
std::set<std::size_t> BytesDoCampo(const equip::Modelo& m, int versao, const std::string& campo, int elem) {
    // Stays empty when the version does not store the setting. Callers rely on that to tell a
    // control that changes the block from one that is only shown.
    std::set<std::size_t> r;
    for (const equip::ItemLayout& it : m.LayoutDaVersao(versao).itens) {
        if (it.campo != campo)
            continue;
        // A text is one unit: it answers its full width and ignores `elem`, since a change to the
        // text may touch any of its bytes.
        if (it.cod == equip::Codificacao::Texto) {
            for (std::size_t b = 0; b < it.largura; ++b)
                r.insert(it.offset + b);
            continue;
        }
        // A setting's elements may be spread over several items, each starting at its own
        // `primeiro`. An item with primeiro = 4 and quantidade = 4 holds elements 4 to 7, so
        // element 5 is its second and element 3 must be found in another item.
        if (elem < it.primeiro || elem >= it.primeiro + it.quantidade)
            continue;
        // The index is taken relative to the item's first element before it is multiplied by the
        // step. Element 5 of an item with primeiro = 4 and a step of 2 starts at offset + 2, not
        // at offset + 10.
        const std::size_t ini = it.offset + static_cast<std::size_t>(elem - it.primeiro) * equip::Passo(it);
        for (std::size_t b = 0; b < equip::LarguraElemento(it.cod, 0); ++b)
            r.insert(ini + b);
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// The items of every list, model by model and version by version, as the model descriptions give them.

struct RegraLista {
    // One rule says which items a group of lists offers in a span of versions. "*" as the model
    // fits all of them, both version ends are included, and `itens` holds the item texts in order,
    // joined by "|", the same form in which the test collects them from the dialog.
    std::string modelo;
    std::string nomes; // "comboTipoEntrada1-4", "comboTipoAO5-8", "comboAuxBaud", "comboPolaridade*"
    int de, ate;       // versions
    std::string itens;
};

// Starts shared by several lists. Later versions append items to them, so the order matters: the
// test compares the whole joined text, and a swapped pair fails as much as a missing item.
const std::string kBase3 = "Digital|NTC AN|NTC CP";
const std::string kSinal4 = "0-20mA|4-20mA|0-10V|2-10V";
const std::string kLurin7 = "Digital|NTC AN|NTC CP|0-20mA|4-20mA|0-10V|2-10V";
const std::string kSembra8 = "Digital|NTC 10k tipo III|NTC 10k tipo II|0-20mA|4-20mA|0-10V|2-10V|NTC 50k JCI";
const std::string kVav = "0-10V|2-10V|0-20mA|4-20mA";

// For a given model, version and list name exactly one row must fit, because the test reports a
// second match as an error. When a version gains an item, end the old row at the version before
// and start a new one. The upper bound 99 lies above the versions used here, so those rows hold
// for later ones too.
const std::vector<RegraLista> kListas = {
    {"*", "comboPolaridade*", 1, 99, "Normal|Invertida"},
    {"*", "comboAuxProtocolo", 1, 99, "Desabilitada|Modbus escravo|Modbus Mestre|BACnet MS/TP|Climate"},
    {"*", "comboAuxBaud", 1, 99, "9600 bps|19200 bps|38400 bps|57600 bps|76800 bps|115200 bps"},
    {"*", "comboAuxParity", 1, 99, "Nenhuma|Ímpar|Par"},
    {"*", "comboAuxStops", 1, 99, "1 stop|2 stops"},
    {"Vesna", "comboTipoEntrada1-4", 1, 3, kBase3},
    {"Vesna", "comboTipoEntrada1-4", 4, 4, kBase3 + "|Pulso"},
    {"Vesna", "comboTipoEntrada1-4", 5, 6, kBase3 + "|Pulso|NTC JCI 50k"},
    {"Vesna", "comboTipoEntrada1-4", 7, 7, kBase3 + "|Pulso|NTC JCI 50k|NTC Honeywell 20k"},
    {"Vesna", "comboTipoEntrada5-18", 1, 4, kBase3},
    {"Vesna", "comboTipoEntrada5-18", 5, 6, kBase3 + "|NTC JCI 50k"},
    {"Vesna", "comboTipoEntrada5-18", 7, 7, kBase3 + "|NTC JCI 50k|NTC Honeywell 20k"},
    {"Vesna", "comboTipoAI1-8", 1, 7, kSinal4},
    {"Vesna", "comboTipoAO1-4", 1, 7, kSinal4},
    {"Vesna", "comboTipoAO5-8", 1, 7, "0-10V|2-10V"},
    {"PelinA", "comboTipoEntrada1-18", 1, 4, kBase3},
    {"PelinA", "comboTipoEntrada1-18", 5, 5, kBase3 + "|NTC JCI 50k"},
    {"PelinA", "comboTipoEntrada1-18", 6, 6, kBase3 + "|NTC JCI 50k|NTC Honeywell 20k"},
    {"PelinA", "comboTipoAI1-8", 1, 6, kSinal4},
    {"PelinA", "comboTipoAO1-4", 1, 6, kSinal4},
    {"PelinD", "comboTipoEntrada1-18", 1, 3, kBase3},
    {"PelinD", "comboTipoEntrada1-18", 4, 4, kBase3 + "|NTC JCI 50k"},
    {"PelinD", "comboTipoEntrada19-26", 1, 4, kBase3},
    {"PelinD", "comboTipoAO1-4", 1, 4, kSinal4},
    {"SembraIOT", "comboTipoEntrada1-4", 1, 4, kSembra8},
    {"SembraIOT", "comboTipoEntrada6-8", 1, 4, kSembra8},
    {"SembraIOT", "comboTipoEntrada1-4", 5, 7, kSembra8 + "|Pulso"},
    {"SembraIOT", "comboTipoEntrada6-8", 5, 7, kSembra8 + "|Pulso"},
    {"SembraIOT", "comboTipoEntrada5", 1, 2, kSembra8},
    {"SembraIOT", "comboTipoEntrada5", 3, 4, kSembra8 + "|ABNT/CODI"},
    {"SembraIOT", "comboTipoEntrada5", 5, 7, kSembra8 + "|ABNT/CODI|Pulso"},
    {"SembraIOT", "comboMQTTInterface", 1, 7, "4G/GSM|Ethernet"},
    {"SembraIOT", "comboWEBSInterface", 1, 7, "4G/GSM|Ethernet"},
    {"SembraIOT", "comboCODIProtocol", 1, 7, "Padrão|Estendido"},
    {"LurinETH", "comboTipoEntrada1-8", 1, 2, kLurin7},
    {"LurinETH", "comboTipoEntrada1-8", 3, 3, kLurin7 + "|NTC 50k JCI"},
    {"LurinETH", "comboTipoEntrada1-8", 4, 5, kLurin7 + "|NTC 50k JCI|NTC 5k Carrier"},
    {"LurinETH", "comboTipoAO1-2", 1, 5, kSinal4},
    {"LurinETH", "comboTipoAO3", 1, 5, "0-10V|2-10V"},
    {"Lurin", "comboTipoEntrada1-8", 1, 4, kLurin7},
    {"Lurin", "comboTipoEntrada1-8", 5, 5, kLurin7 + "|NTC JCI 50k"},
    {"Lurin", "comboTipoEntrada1-8", 6, 6, kLurin7 + "|NTC JCI 50k|NTC Carrier 5k"},
    {"Lurin", "comboTipoAO1-2", 1, 6, kSinal4},
    {"Lurin", "comboTipoAO3", 1, 6, "0-10V|2-10V"},
    {"Lurin_3", "comboTipoEntrada1-8", 1, 2, kLurin7 + "|JCI 50k|Carrier 5k"},
    {"Lurin_3", "comboTipoEntrada1-8", 3, 3, kLurin7 + "|JCI 50k|Carrier 5k|NTC Honeywell 20k"},
    {"Lurin_3", "comboTipoAO1-2", 1, 3, kSinal4},
    {"Lurin_3", "comboTipoAO3", 1, 3, "0-10V|2-10V"},
    {"Lurin_3", "comboFreqRede", 1, 3, "60 Hz|50 Hz"},
    {"Kavir", "comboTipoEntrada1-4", 1, 5, kBase3 + "|NTC 20k Honeywell"},
    {"Kavir", "comboTipoEntrada5-6", 1, 5, "0-10V|2-10V"},
    {"Kavir", "comboTipoAO1-2", 1, 5, "0-10V|2-10V"},
    {"Kavir", "comboModeloControle", 1, 3, "Springer R14E|Hitachi|YORK YB1FA"},
    {"Kavir", "comboModeloControle", 4, 5, "Springer R14E|Hitachi|YORK YB1FA|Carrier CR4104020"},
    {"DorvaETH", "comboTipoEntrada1-8", 1, 1, "Digital|NTC|0-20mA|4-20mA|0-10V|2-10V"},
    {"DorvaETH", "comboCurvaNTC1-8", 1, 1, "AN (Tipo III)|CP (Tipo II)|JCI 50k|Carrier 5k"},
    {"DorvaETH", "comboTipoAO1-4", 1, 1, kSinal4},
    {"Dorva", "comboTipoEntrada1-8", 1, 1, kLurin7 + "|NTC JCI 50k|NTC Carrier 5k"},
    {"Dorva", "comboTipoAO1-4", 1, 1, kSinal4},
    {"VAV", "comboTipoEntrada1-2", 1, 2, kBase3},
    {"VAV", "comboTipoEntrada3", 1, 2, kVav},
    {"VAV", "comboTipoAO1", 1, 2, kVav},
    {"Ventrax", "comboTipoEntrada1-2", 1, 1, kBase3},
    {"Ventrax", "comboTipoEntrada3", 1, 1, kVav},
    {"Ventrax", "comboTipoAO1", 1, 1, kVav},
    {"Nuvo", "comboTipoEntrada1-6", 1, 2, kBase3},
    {"Nuvo", "comboTipoAI1-2", 1, 2, kSinal4},
};

// Tells whether a control name fits a pattern of the table. "comboPolaridade*" asks only for the
// same start, "comboTipoAO5-8" asks for the prefix and a number from 5 to 8, and a pattern without
// a dash asks for the very same name. The pattern must not be empty, as its last character is read
// first.
bool NomeCasa(const std::string& padrao, const std::string& nome) {
    if (padrao.back() == '*')
        return nome.rfind(padrao.substr(0, padrao.size() - 1), 0) == 0;
    const auto traco = padrao.find('-');
    if (traco == std::string::npos)
        return nome == padrao;
    // Walks back from the dash over the digits of the lower bound. For "comboTipoEntrada19-26" it
    // stops at the "1", which leaves the prefix "comboTipoEntrada" and the bounds 19 and 26. The
    // cast to unsigned char is needed because isdigit is undefined for negative values.
    std::size_t ini = traco;
    while (ini > 0 && std::isdigit(static_cast<unsigned char>(padrao[ini - 1])))
        --ini;
    const std::string prefixo = padrao.substr(0, ini);
    const int de = std::stoi(padrao.substr(ini, traco - ini));
    const int ate = std::stoi(padrao.substr(traco + 1));
    // A name that is only the prefix is refused here, since std::stoi would throw on the empty
    // text that is left.
    if (nome.rfind(prefixo, 0) != 0 || nome.size() == prefixo.size())
        return false;
    const std::string num = nome.substr(prefixo.size());
    // What follows the prefix must be digits alone. std::stoi stops quietly at the first other
    // character, so without this check a name ending in "3b" would pass as 3.
    if (!std::all_of(num.begin(), num.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    const int n = std::stoi(num);
    return n >= de && n <= ate;
}

} // namespace

// Opens the default block of each version, notes the items of the named lists and then compares
// them with the one fitting rule. A list without a rule fails as well, so a list added to a dialog
// must be added to the table.
TEST(Dialogos, EveryListOffersTheItemsOfItsModelAndVersion) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        for (int v = 1; v <= p.versaoEquip(); ++v) {
            Bytes b = p.Padrao(v);
            std::map<std::string, std::string> vistos;
            // The dialog is only read inside the callback and the comparison runs after it has
            // closed. The texts are therefore copied into `vistos`, as the list widgets do not
            // outlive the call.
            const Edicao e = Editar(p, v, b, [&](QDialog& d) {
                for (const QComboBox* c : d.findChildren<QComboBox*>())
                    if (!c->objectName().isEmpty())
                        vistos[c->objectName().toStdString()] = Itens(*c);
                Cancelar(d);
            });
            ASSERT_TRUE(e.abriu) << nome << " v" << v;
            EXPECT_FALSE(vistos.empty());
            for (const auto& [lista, itens] : vistos) {
                // The search goes on after a match instead of stopping, so that two overlapping
                // rows are reported. If it stopped at the first one, the outcome would silently
                // depend on the order of the table.
                const RegraLista* regra = nullptr;
                for (const RegraLista& r : kListas)
                    if ((r.modelo == "*" || r.modelo == nome) && v >= r.de && v <= r.ate &&
                        NomeCasa(r.nomes, lista)) {
                        EXPECT_EQ(regra, nullptr) << nome << " " << lista << ": duas regras";
                        regra = &r;
                    }
                ASSERT_NE(regra, nullptr) << nome << " v" << v << " " << lista << " sem regra";
                EXPECT_EQ(itens, regra->itens) << nome << " v" << v << " " << lista;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Tabs shown, groups hidden and controls disabled, by model and version.

namespace {

// Writes what the user can see and use as one line of text: visible tabs, then hidden groups, then
// disabled controls, each name with a space before it and a ";" after it. The expected texts of
// kAparencias have to follow this form to the letter.
std::string Aparencia(QDialog& d) {
    std::ostringstream s;
    QTabWidget& abas = Abas(d);
    s << "abas:";
    for (int i = 0; i < abas.count(); ++i)
        if (abas.isTabVisible(i))
            s << " " << abas.tabText(i).toStdString() << ";";
    s << " ocultos:";
    // isHidden tells whether the group itself was hidden. isVisible would not do, because it is
    // also false for each group on a tab that is not the current one.
    for (const QGroupBox* g : d.findChildren<QGroupBox*>())
        if (g->isHidden())
            s << " " << g->title().trimmed().toStdString() << ";";
    s << " desabilitados:";
    for (const QWidget* w : d.findChildren<QWidget*>()) {
        const QString n = w->objectName();
        // Only setting controls are listed, known by the start of their names. Labels, buttons and
        // the inner parts Qt makes for its own widgets would otherwise fill the list.
        const bool controle = n.startsWith(QLatin1String("combo")) || n.startsWith(QLatin1String("edit")) ||
                              n.startsWith(QLatin1String("check")) || n.startsWith(QLatin1String("ZEB_"));
        if (controle && !w->isEnabled())
            s << " " << n.toStdString() << ";";
    }
    return s.str();
}

// Hidden groups and disabled controls as sets: the order in which the form holds them is no rule.
std::string Normalizar(const std::string& aparencia) {
    // Cuts the text into its three parts, sorts the items of the last two and joins them again. "
    // ocultos: B; A;" becomes " ocultos: A; B;". The expected and the seen text both go through
    // here, so only the names matter in those parts.
    std::string r;
    std::size_t ini = 0;
    // Each pass cuts up to the next heading, and the empty string stands for the end of the text.
    // The headings must come in this order, because the search starts where the last cut ended.
    for (const char* secao : {" ocultos:", " desabilitados:", ""}) {
        const std::size_t fim = *secao ? aparencia.find(secao, ini) : aparencia.size();
        // Text without one of the headings comes back as it was, so a malformed row shows up in
        // the comparison as a difference and is not mended here.
        if (fim == std::string::npos)
            return aparencia;
        std::string trecho = aparencia.substr(ini, fim - ini);
        // ini is 0 only on the first pass, which holds the tabs. They keep their order, since the
        // order of the tabs is part of what the test checks.
        if (ini != 0) {
            const auto doisPontos = trecho.find(':');
            std::vector<std::string> itens;
            std::istringstream in(trecho.substr(doisPontos + 1));
            // Pieces made of spaces alone are dropped. They arise after the last ";" and would
            // otherwise sort first and add an empty item.
            for (std::string item; std::getline(in, item, ';');)
                if (item.find_first_not_of(' ') != std::string::npos)
                    itens.push_back(item);
            std::sort(itens.begin(), itens.end());
            trecho = trecho.substr(0, doisPontos + 1);
            for (const std::string& item : itens)
                trecho += item + ";";
        }
        r += trecho;
        ini = fim;
    }
    return r;
}

// Builds a run of numbered names in the form Aparencia writes: ("editFiltro", 1, 3) gives "
// editFiltro1; editFiltro2; editFiltro3;". A lower bound above the upper one gives an empty text.
std::string Lista(const std::string& prefixo, int de, int ate) {
    std::string r;
    for (int i = de; i <= ate; ++i)
        r += " " + prefixo + std::to_string(i) + ";";
    return r;
}

// One row gives the whole appearance for an inclusive span of versions of one model, in the text
// form of Aparencia.
struct AparenciaEsperada {
    std::string modelo;
    int de, ate;
    std::string esperado;
};

// Tab titles in the order of the tab bar, each with its leading space and ";". Optional tabs such
// as "Objetos BACnet" are added by the rows, since they appear only from a certain version on.
const std::string kAbasVesna =
    " Entradas digitais; Entradas analógicas; NTCs; Saídas digitais; Saídas analógicas; "
    "Comunicação; Diversos;";
const std::string kAbas5 = " Entradas; Saídas; Comunicação; Diversos; BACnet;";
const std::string kAbasKavir = " Entradas; Saídas; Comunicação; BACnet; Diversos;";
// The controls of the auxiliary port that are off in a default block, because its protocol is then
// the first item, "Desabilitada". The protocol list itself stays enabled and is not named.
const std::string kPortaDesabilitada = " editAuxAddress; comboAuxBaud; comboAuxParity; comboAuxStops;";

// The spans of one model must cover version 1 up to its newest without overlap. A version without
// a row stops the test, but of two fitting rows the later one is used without a word.
const std::vector<AparenciaEsperada> kAparencias = {
    {"Vesna", 1, 2, "abas:" + kAbasVesna + " ocultos: Filtro entradas de pulso (ms); desabilitados:"},
    {"Vesna", 3, 3,
     "abas:" + kAbasVesna +
         " Objetos BACnet; ocultos: Filtro entradas de pulso (ms); desabilitados: "
         "editLocalInstalacao;"},
    {"Vesna", 4, 7, "abas:" + kAbasVesna + " Objetos BACnet; ocultos: desabilitados: editLocalInstalacao;"},
    {"PelinA", 1, 3, "abas:" + kAbasVesna + " ocultos: desabilitados:"},
    {"PelinA", 4, 6, "abas:" + kAbasVesna + " Objetos BACnet; ocultos: desabilitados:"},
    {"PelinD", 1, 2,
     "abas: Entradas digitais; NTCs; Saídas digitais; Saídas analógicas; Comunicação; Diversos; ocultos: "
     "desabilitados:"},
    {"PelinD", 3, 4,
     "abas: Entradas digitais; NTCs; Saídas digitais; Saídas analógicas; Comunicação; Diversos; Objetos "
     "BACnet; "
     "ocultos: desabilitados:"},
    {"SembraIOT", 1, 1,
     "abas:" + kAbas5 + " ocultos: MQTT; WebServicos; desabilitados:" + Lista("editFiltro", 1, 8) +
         " editSMSDeviceName; editSMS_WritePassword; editEscalaAtiva; editEscalaReativa; comboCODIProtocol;"},
    {"SembraIOT", 2, 2,
     "abas:" + kAbas5 + " ocultos: MQTT; WebServicos; desabilitados:" + Lista("editFiltro", 1, 8) +
         " editEscalaAtiva; editEscalaReativa; comboCODIProtocol;"},
    {"SembraIOT", 3, 3,
     "abas:" + kAbas5 + " ocultos: MQTT; WebServicos; desabilitados:" + Lista("editFiltro", 1, 8)},
    {"SembraIOT", 4, 4,
     "abas:" + kAbas5 + " ocultos: WebServicos; desabilitados:" + Lista("editFiltro", 1, 8)},
    {"SembraIOT", 5, 5, "abas:" + kAbas5 + " ocultos: WebServicos; desabilitados:"},
    {"SembraIOT", 6, 7, "abas:" + kAbas5 + " ocultos: desabilitados:"},
    {"LurinETH", 1, 4, "abas:" + kAbas5 + " ocultos: desabilitados: ZEB_NumBlocks;"},
    {"LurinETH", 5, 5, "abas:" + kAbas5 + " ocultos: desabilitados:"},
    {"Lurin", 1, 1, "abas: Entradas; Saídas; Comunicação; Diversos; ocultos: Interface ZEB; desabilitados:"},
    {"Lurin", 2, 3, "abas: Entradas; Saídas; Comunicação; Diversos; ocultos: desabilitados:"},
    {"Lurin", 4, 6, "abas:" + kAbas5 + " ocultos: desabilitados:"},
    {"Lurin_3", 1, 1, "abas: Entradas; Saídas; Comunicação; Diversos; ocultos: Região; desabilitados:"},
    {"Lurin_3", 2, 3, "abas:" + kAbas5 + " ocultos: desabilitados:"},
    {"Kavir", 1, 5, "abas:" + kAbasKavir + " ocultos: desabilitados:" + kPortaDesabilitada},
    {"DorvaETH", 1, 1,
     "abas: Entradas; Alarme entradas analógicas; Saídas; Comunicação; Diversos; BACnet; ocultos: "
     "desabilitados:"},
    {"Dorva", 1, 1, "abas:" + kAbas5 + " ocultos: desabilitados:"},
    {"VAV", 1, 2, "abas:" + kAbasKavir + " ocultos: desabilitados:" + kPortaDesabilitada},
    {"Ventrax", 1, 1, "abas:" + kAbasKavir + " ocultos: desabilitados:" + kPortaDesabilitada},
    {"Nuvo", 1, 2, "abas: Entradas; Saídas; Comunicação; Diversos; ocultos: desabilitados:"},
};

} // namespace

TEST(Dialogos, TabsGroupsAndControlsFollowTheVersion) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        for (int v = 1; v <= p.versaoEquip(); ++v) {
            const AparenciaEsperada* esperada = nullptr;
            for (const AparenciaEsperada& a : kAparencias)
                if (a.modelo == nome && v >= a.de && v <= a.ate)
                    esperada = &a;
            ASSERT_NE(esperada, nullptr) << nome << " v" << v;
            Bytes b = p.Padrao(v);
            std::string vista;
            Editar(p, v, b, [&](QDialog& d) {
                // Copied into a string declared outside the callback, as the comparison takes
                // place once the dialog has been cancelled.
                vista = Aparencia(d);
                Cancelar(d);
            });
            EXPECT_EQ(Normalizar(vista), Normalizar(esperada->esperado)) << nome << " v" << v;
        }
    }
}

// Opens version 1 of each dialog with a parent of its own, checks the names, captions and starting
// state, and then makes sure that nothing of the dialog stays behind.
TEST(Dialogos, CaptionsAndButtonsAreThoseOfTheModel) {
    const std::map<std::string, std::pair<std::string, std::string>> titulos = {
        {"Vesna", {"formVesnaConfigs", "Configurações Vesna"}},
        {"PelinA", {"formPelinAConfigs", "Configurações Pelin-A"}},
        {"PelinD", {"formPelinDConfigs", "Configurações Pelin-D"}},
        {"SembraIOT", {"formSembraIOTConfigs", "Configurações Sembra-IoT"}},
        {"LurinETH", {"formLurinETHConfigs", "Configurações Lurin-ETH"}},
        {"Lurin", {"formLurinConfigs", "Configurações Lurin"}},
        {"Lurin_3", {"formLurin3xxConfigs", "Configurações Lurin-3.xx"}},
        {"Kavir", {"formKavirConfigs", "Configurações Kavir"}},
        {"DorvaETH", {"formDorvaETHConfigs", "Configurações Dorva-ETH"}},
        {"Dorva", {"formDorvaConfigs", "Configurações Dorva"}},
        {"VAV", {"formVAVConfigs", "Configurações VAV"}},
        {"Ventrax", {"formVentraxConfigs", "Configurações Ventra-PRO"}},
        {"Nuvo", {"formNuvoConfigs", "Configurações Nuvo-PRO"}},
    };
    // The application object must exist before `dono` is made, because Qt ends the program when a
    // widget is built without one.
    Aplicacao();
    QWidget dono;
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        Bytes b = p.Padrao(1);
        Editar(
            p, 1, b,
            [&](QDialog& d) {
                // The dialog must belong to the window passed in and be modal, so that the
                // caller's window is blocked until the user has saved or cancelled.
                EXPECT_EQ(d.parentWidget(), &dono);
                EXPECT_TRUE(d.isModal());
                EXPECT_EQ(d.objectName().toStdString(), titulos.at(nome).first);
                EXPECT_EQ(d.windowTitle().toStdString(), titulos.at(nome).second);
                EXPECT_EQ(Achar<QPushButton>(d, "btnSalvar")->text(), "Salvar");
                EXPECT_EQ(Achar<QPushButton>(d, "btnCancelar")->text(), "Cancelar");
                EXPECT_EQ(Abas(d).currentIndex(), 0);
                for (const QGroupBox* g : d.findChildren<QGroupBox*>()) {
                    const QString t = g->title();
                    // A group title is its text with two spaces on both sides. The sizes rule out
                    // a third space: "  Região  " has 10 characters and 6 once trimmed, and 6 + 4
                    // = 10.
                    EXPECT_TRUE(t.startsWith("  ") && t.endsWith("  ") && t.trimmed().size() + 4 == t.size())
                        << nome << " [" << t.toStdString() << "]";
                }
                Cancelar(d);
            },
            &dono);
        // Gone before the call returned: the program unloads the package right after it.
        for (const QWidget* w : QApplication::allWidgets())
            EXPECT_NE(w->objectName().toStdString(), titulos.at(nome).first);
    }
}

// Labels, box texts, hints and group titles as the models give them.
TEST(Dialogos, TextsAreThoseOfTheModels) {
    // One text to look for. `tipo` decides where it is searched and therefore what `nome` means,
    // as the name of a control for 'r', 't' and 'd' and the shown text of a tab or group for 'a'
    // and 'g'.
    struct Texto {
        std::string modelo;
        const char* nome; // control, or the tab's or group's text for 'a' and 'g'
        char tipo;        // 'r' label, 't' box text, 'd' hint, 'a' tab hint, 'g' group title exists
        const char* texto;
    };
    const char* zeb = "Define o número do bloco ZEB da lógica a ser usado na interface local.";
    const std::vector<Texto> textos = {
        {"Vesna", "comboTipoEntrada1", 'r', "DI/NTC1:"},
        {"Vesna", "comboPolaridadeE18", 'r', "DI18:"},
        {"Vesna", "editFiltroPulso4", 'r', "Pulso 4:"},
        {"Vesna", "comboTipoAI8", 'r', "AI8:"},
        {"Vesna", "editNTCOffset18", 'r', "NTC18:"},
        {"Vesna", "comboPolaridadeS16", 'r', "Saída 16:"},
        {"Vesna", "comboTipoAO5", 'r', "AO5:"},
        {"Vesna", "editSenhaWeb", 'r', "Senha configuração web:"},
        {"Vesna", "editLocalInstalacao", 'r', "Local de instalação:"},
        {"Vesna", "checkNTC01", 't', "NTC_01"},
        {"Vesna", "checkAI8", 't', "AI_8"},
        {"Vesna", "checkDO16", 't', "DO_16"},
        {"Vesna", "editFeriado20", 'r', "20:"},
        {"Vesna", "editHorarioVeraoIni", 'r', "Início:"},
        {"Vesna", "editHorarioVeraoFim", 'r', "Fim:"},
        {"Vesna", "Filtro entradas de pulso (ms)", 'g', ""},
        {"Vesna", "Polaridade da saída", 'g', ""},
        {"PelinA", "comboTipoEntrada18", 'r', "E18/NTC18:"},
        {"PelinA", "comboTipoAI1", 'r', "E19/AI1:"},
        {"PelinA", "comboTipoAI8", 'r', "E26/AI8:"},
        {"PelinA", "comboTipoAO4", 'r', "A4:"},
        {"PelinA", "comboPolaridadeE1", 'r', "Entrada 1:"},
        {"PelinA", "editBacnetMaxInfoFrames", 'r', "MS/TP Max Info frames:"},
        {"PelinD", "comboTipoEntrada26", 'r', "E26/NTC26:"},
        {"PelinD", "checkBI26", 't', "DI_26"},
        {"SembraIOT", "comboTipoEntrada5", 'r', "U5:"},
        {"SembraIOT", "editSMSDeviceName", 'r', "Nome dispositivo:"},
        {"SembraIOT", "editSMS_WritePassword", 'r', "Senha para escrita:"},
        {"SembraIOT", "editEscalaAtiva", 'r', "Escala pulso ativa:"},
        {"SembraIOT", "editEscalaReativa", 'r', "Escala pulso reativa:"},
        {"SembraIOT", "comboCODIProtocol", 'r', "Protocolo:"},
        {"SembraIOT", "comboWEBSInterface", 'r', "Interface:"},
        {"SembraIOT", "editSenhaWeb", 'r', "Senha interface web:"},
        {"SembraIOT", "checkBO4", 't', "BO_4"},
        {"SembraIOT", "Filtro entradas PULSO", 'g', ""},
        {"SembraIOT", "Habilitação dos objetos", 'g', ""},
        {"LurinETH", "editSenhaIHM", 'r', "Senha display:"},
        {"LurinETH", "ZEB_NumBlocks", 'r', "Num blocos:"},
        {"LurinETH", "checkUseZEB", 't', "Habilita interface ZEB no display local"},
        {"LurinETH", "checkUseZEB", 'd',
         "Esta opção habilita o modo ZEB na interface local do Lurin-ETH.\n"
         "É necessário que um bloco do tipo ZEB seja criado na lógica."},
        {"LurinETH", "Diversos", 'a', zeb},
        {"LurinETH", "comboTipoAO3", 'r', "AO3:"},
        {"Lurin", "editSenhaIHM", 'r', "Senha configuração web:"},
        {"Lurin", "editZEBInstance", 'r', "Instância bloco:"},
        {"Lurin", "Diversos", 'a', zeb},
        {"Lurin_3", "comboFreqRede", 'r', "Frequência rede:"},
        {"Lurin_3", "checkUseZEB", 'd',
         "Esta opção habilita o modo ZEB na interface local do Lurin.\n"
         "É necessário que um bloco do tipo ZEB seja criado na lógica."},
        {"Lurin_3", "Região", 'g', ""},
        {"Kavir", "comboTipoEntrada5", 'r', "AI1:"},
        {"Kavir", "comboAuxProtocolo", 'r', "Protocolo:"},
        {"Kavir", "editAuxAddress", 'r', "Endereço:"},
        {"Kavir", "comboAuxBaud", 'r', "Velocidade:"},
        {"Kavir", "comboAuxParity", 'r', "Paridade:"},
        {"Kavir", "comboAuxStops", 'r', "Stop bits:"},
        {"Kavir", "comboModeloControle", 'r', "Modelo:"},
        {"Kavir", "checkNTC4", 't', "NTC_4"},
        {"Kavir", "editBacnetDeviceName", 'r', "Device name:"},
        {"Kavir", "editBacnetAPDUTimeout", 'r', "APDU Timeout:"},
        {"Kavir", "editBacnetAPDURetries", 'r', "APDU Retries:"},
        {"Kavir", "editBacnetNotifPriority0", 'r', "To-Offnormal priority:"},
        {"Kavir", "editBacnetNotifPriority1", 'r', "To-Normal priority:"},
        {"Kavir", "editBacnetNotifPriority2", 'r', "To-Fault priority:"},
        {"Kavir", "checkAckReq2", 't', "Ack Required"},
        {"Kavir", "editModbusTimeout", 'r', "Timeout:"},
        {"Kavir", "editModbusRetries", 'r', "Tentativas de comunicação:"},
        {"Kavir", "editModbusAtraso", 'r', "Atraso entre leituras:"},
        {"Kavir", "Diversos", 'a', zeb},
        {"Kavir", "Controle remoto (Remo_IR)", 'g', ""},
        {"Kavir", "Porta 485 Auxiliar", 'g', ""},
        {"Kavir", "Habilitação objetos", 'g', ""},
        {"Kavir", "Notification Class", 'g', ""},
        {"DorvaETH", "checkEnableSuperior8", 't', "Limite superior:"},
        {"DorvaETH", "checkEnableInferior1", 't', "Limite inferior:"},
        {"DorvaETH", "editDeadband8", 'r', "Banda morta:"},
        {"DorvaETH", "editAtraso1", 'r', "Atraso (s):"},
        {"DorvaETH", "comboCurvaNTC8", 'r', "UI8:"},
        {"DorvaETH", "UI8", 'g', ""},
        {"DorvaETH", "Curva NTC", 'g', ""},
        {"Dorva", "editSenhaIHM", 'r', "Senha configuração web:"},
        {"Dorva", "checkUseZEB", 'd',
         "Esta opção habilita o modo ZEB na interface local do Dorva.\n"
         "É necessário que um bloco do tipo ZEB seja criado na lógica."},
        {"VAV", "editTempoAbertura", 'r', "Tempo abertura:"},
        {"VAV", "checkPressure", 't', "Pressure"},
        {"VAV", "checkDamper", 't', "Damper"},
        {"VAV", "comboTipoEntrada3", 'r', "AI1:"},
        {"VAV", "Damper", 'g', ""},
        {"Ventrax", "Diversos", 'a', zeb},
        {"Nuvo", "comboTipoEntrada6", 'r', "BI/S6:"},
        {"Nuvo", "comboPolaridadeE10", 'r', "BI10:"},
        {"Nuvo", "comboPolaridadeS10", 'r', "DO10:"},
        {"Nuvo", "Tipo entrada analógica", 'g', ""},
    };
    // Grouped by model, so that one opening of a dialog serves all its rows. The map holds
    // pointers into `textos`, which stays unchanged and alive until the end of the test.
    std::map<std::string, std::vector<const Texto*>> porModelo;
    for (const Texto& t : textos)
        porModelo[t.modelo].push_back(&t);
    for (const auto& [nome, lista] : porModelo) {
        Pacote p(nome);
        // The newest version is used, so a row must name something that this version still has.
        const int v = p.versaoEquip();
        Bytes b = p.Padrao(v);
        // The two names come from a structured binding, which a lambda could not capture before
        // C++20. Giving them again as references in the capture list gets round that.
        Editar(p, v, b, [&, &nome = nome, &lista = lista](QDialog& d) {
            for (const Texto* t : lista) {
                // Tab and group texts hold accents, as in "Região", so the bytes are read as
                // UTF-8.
                const QString alvo = QString::fromUtf8(t->nome);
                std::string visto;
                if (t->tipo == 'a') {
                    QTabWidget& abas = Abas(d);
                    for (int i = 0; i < abas.count(); ++i)
                        if (abas.tabText(i) == alvo)
                            visto = abas.tabToolTip(i).toStdString();
                } else if (t->tipo == 'g') {
                    // For a group only its presence counts, tested with the two spaces put back on
                    // both sides. `visto` stays empty and meets the empty text of the 'g' rows in
                    // the common comparison below.
                    bool achou = false;
                    for (const QGroupBox* g : d.findChildren<QGroupBox*>())
                        achou = achou || g->title() == "  " + alvo + "  ";
                    EXPECT_TRUE(achou) << nome << " grupo " << t->nome;
                } else if (t->tipo == 'r') {
                    QWidget* w = Achar<QWidget>(d, alvo);
                    // A label is found through its buddy, the control it belongs to. This checks
                    // the link along with the wording: a right text attached to the wrong control
                    // leaves `visto` empty or different.
                    for (const QLabel* l : d.findChildren<QLabel*>())
                        if (l->buddy() == w)
                            visto = l->text().toStdString();
                } else if (t->tipo == 't') {
                    visto = Achar<QCheckBox>(d, alvo)->text().toStdString();
                } else {
                    visto = Achar<QWidget>(d, alvo)->toolTip().toStdString();
                }
                EXPECT_EQ(visto, t->texto) << nome << " " << t->nome;
            }
            Cancelar(d);
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Round trips: one field changed per tab, "Salvar", and exactly those bytes (and the CRC) change.

namespace {

// Changes a control's value; answers false for a control it cannot change.
bool Mudar(QWidget* w) {
    // Tries the widget classes one after another, and the first cast that succeeds decides how the
    // value is changed. A widget of another class answers false and the caller moves on to the
    // next.
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // With fewer than two items there is no other choice to make.
        if (c->count() < 2)
            return false;
        // Goes to the next item and wraps at the end: with 3 items, index 2 becomes 0. A list that
        // shows no item has index -1, which is taken as 0 so that the result is index 1.
        c->setCurrentIndex((std::max(c->currentIndex(), 0) + 1) % c->count());
        return true;
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
        // Steps down when the value already stands at the maximum, as setValue would crop a higher
        // number and nothing would change.
        s->setValue(s->value() < s->maximum() ? s->value() + 1 : s->value() - 1);
        return true;
    }
    if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
        // Moves by the field's own step, so the new value is one the field can show with its
        // decimals and not one it would round back.
        s->setValue(s->value() < s->maximum() ? s->value() + s->singleStep() : s->value() - s->singleStep());
        return true;
    }
    if (auto* e = qobject_cast<QDateEdit*>(w)) {
        // Sets 15 October of the current year. The block stores a date as day and month, as the
        // check of bytes 132 and 133 of Kavir shows, so the year has no part in the result.
        e->setDate(QDate(QDate::currentDate().year(), 10, 15));
        return true;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // The display password must be a number made of the digits 1 to 4, otherwise "Salvar"
        // keeps the dialog open and the test would never get its result. The other edits take a
        // short mixed text that fits even the smallest of them.
        e->setText(e->objectName() == "editSenhaIHM" ? "1234" : "Ab1");
        return true;
    }
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setChecked(!c->isChecked());
        return true;
    }
    return false;
}

} // namespace

TEST(Dialogos, ChangingOneFieldPerTabChangesExactlyItsBytes) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        const equip::Modelo& m = Tabela(nome);
        for (int v = 1; v <= p.versaoEquip(); ++v) {
            const Bytes antes = p.Padrao(v);
            Bytes b = antes;
            // `permitidos` gathers the bytes that may change, `exigidos` one set for each changed
            // field of which at least one byte must change. Together they catch both a write to
            // the wrong place and a change that is lost.
            std::set<std::size_t> permitidos;
            std::vector<std::set<std::size_t>> exigidos;
            int abasMudadas = 0;
            int abasVisiveis = 0;
            const Edicao e = Editar(p, v, b, [&](QDialog& d) {
                QTabWidget& abas = Abas(d);
                for (int i = 0; i < abas.count(); ++i) {
                    if (!abas.isTabVisible(i))
                        continue;
                    ++abasVisiveis;
                    for (QWidget* w : abas.widget(i)->findChildren<QWidget*>()) {
                        // Takes only controls tied to a setting that the user could really reach.
                        // A disabled or hidden one may rightly store nothing, and would then make
                        // the check on `exigidos` fail.
                        if (!w->property("campo").isValid() || !w->isEnabled() || Oculto(w, d))
                            continue;
                        if (!Mudar(w))
                            continue;
                        const auto bytes = BytesDoCampo(m, v, w->property("campo").toString().toStdString(),
                                                        w->property("elemento").toInt());
                        permitidos.insert(bytes.begin(), bytes.end());
                        // An empty set means that this version shows the field without storing it.
                        // The tab still counts as changed, but no byte is demanded for it.
                        if (!bytes.empty())
                            exigidos.push_back(bytes);
                        ++abasMudadas;
                        // One field for each tab is enough. Leaving the inner loop here keeps the
                        // changed bytes few, so a stray write stands out.
                        break;
                    }
                }
                Salvar(d);
            });
            ASSERT_TRUE(e.resultado) << nome << " v" << v;
            // A visible tab on which nothing could be changed would pass unnoticed without this
            // count.
            EXPECT_EQ(abasMudadas, abasVisiveis) << nome << " v" << v;
            const std::size_t crc = m.LayoutDaVersao(v).posCrc;
            // The two CRC bytes may change with any field. They are allowed and not demanded,
            // since one of the two can happen to keep its value.
            permitidos.insert({crc, crc + 1});
            const std::set<std::size_t> mudaram = Diferentes(antes, b);
            for (std::size_t i : mudaram)
                EXPECT_TRUE(permitidos.count(i)) << nome << " v" << v << " byte " << i << " mudou";
            for (const auto& campo : exigidos) {
                // One changed byte is enough, because a small step in a number of several bytes
                // often moves only the lowest: 10 to 11 leaves the upper byte at 0.
                bool algum = false;
                for (std::size_t i : campo)
                    algum = algum || mudaram.count(i);
                EXPECT_TRUE(algum) << nome << " v" << v << " campo em " << *campo.begin() << " não mudou";
            }
            // The saved block must carry a CRC that fits its new contents, or the next opening
            // would report it as damaged.
            EXPECT_TRUE(equip::CrcConfere(b.data(), b.size(), crc));
        }
    }
}

// Every whole-number field of every model's dialog takes any number typed and holds it cropped to
// its limits once left: past the maximum it holds the maximum, under the minimum the minimum;
// "Salvar" stores that, which the dialog opened again shows.
TEST(Dialogos, TypedWholeNumbersAreCroppedToTheFieldsLimits) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        for (int v = 1; v <= p.versaoEquip(); ++v)
            for (const bool acima : {true, false}) {
                SCOPED_TRACE(nome + " v" + std::to_string(v) + (acima ? " over" : " under"));
                Bytes b = p.Padrao(v);
                std::map<QString, int> guardados;
                const Edicao e = Editar(p, v, b, [&](QDialog& d) {
                    for (QSpinBox* s : d.findChildren<QSpinBox*>()) {
                        if (!s->property("campo").isValid() || !s->isEnabled() || Oculto(s, d))
                            continue;
                        // Held in 64 bits, so that the subtraction below cannot overflow even when
                        // a field's minimum is the lowest int.
                        const qint64 limite = acima ? s->maximum() : s->minimum();
                        // Picks a text just outside the limits. Over: a 9 put behind the maximum,
                        // so 255 gives "2559". Under: "0" when the minimum is above 0, otherwise
                        // one less than the minimum, so 0 gives "-1".
                        const QString texto = acima              ? QString::number(limite) + u'9'
                                              : s->minimum() > 0 ? QStringLiteral("0")
                                                                 : QString::number(limite - 1);
                        // The value is read only after the field has been left, as that is the
                        // moment when the number is cropped to the limits.
                        DigitarESair(s, texto);
                        EXPECT_EQ(s->value(), limite)
                            << s->objectName().toStdString() << " typed " << texto.toStdString();
                        // A field the version does not store opens again at its own value.
                        if (!BytesDoCampo(Tabela(nome), v, s->property("campo").toString().toStdString(),
                                          s->property("elemento").toInt())
                                 .empty())
                            guardados[s->objectName()] = s->value();
                    }
                    Salvar(d);
                });
                EXPECT_TRUE(e.resultado);
                // Shows that at least one stored field was tried. A dialog whose number fields
                // were all skipped would otherwise pass.
                EXPECT_FALSE(guardados.empty());
                // Reads from a second dialog on the saved block, so the values must have travelled
                // through the bytes and not merely stayed in the widgets.
                Editar(p, v, b, [&](QDialog& d) {
                    for (const auto& [campo, valor] : guardados)
                        EXPECT_EQ(Achar<QSpinBox>(d, campo)->value(), valor) << campo.toStdString();
                    Cancelar(d);
                });
            }
    }
}

TEST(Dialogos, SavingUntouchedKeepsEveryByteAndCancellingWritesNothing) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        for (int v = 1; v <= p.versaoEquip(); ++v) {
            const Bytes antes = p.Padrao(v);
            Bytes b = antes;
            // Opening and saving must be an exact round trip for a default block, CRC included, so
            // no control may reformat or round what it was given.
            EXPECT_TRUE(Editar(p, v, b, [](QDialog& d) { Salvar(d); }).resultado);
            EXPECT_EQ(b, antes) << nome << " v" << v;
            // Changes then "Cancelar", and changes then Esc: false and nothing written.
            for (const bool esc : {false, true}) {
                const Edicao e = Editar(p, v, b, [&](QDialog& d) {
                    // Here the hidden and disabled controls are changed too, and the answer of
                    // Mudar does not matter. The more has been altered, the more a write on
                    // cancelling would show.
                    for (QWidget* w : d.findChildren<QWidget*>())
                        if (w->property("campo").isValid())
                            Mudar(w);
                    // Esc rejects a QDialog without passing through the "Cancelar" button, so both
                    // ways out need the check.
                    if (esc)
                        QTest::keyClick(&d, Qt::Key_Escape);
                    else
                        Cancelar(d);
                });
                EXPECT_TRUE(e.abriu);
                EXPECT_FALSE(e.resultado) << nome << " v" << v;
                EXPECT_EQ(b, antes) << nome << " v" << v;
            }
        }
    }
}

// A block from elsewhere, with any bytes: "Salvar" without a change writes what the block's own
// reader and writer give (a same-version change), except the bits a check box group rebuilds and
// Lurin's AO3 that shows a current code as "0-10V". Nothing the controls cannot show is lost.
TEST(Dialogos, SavingUntouchedKeepsWhatTheControlsCannotShow) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. Adding a model
    // or a version to the lists shifts the bytes of those that come after it.
    std::uint32_t semente = 12345;
    const auto aleatorio = [&] {
        semente = semente * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the state, since the low bits of such a generator repeat after
        // very short periods.
        return static_cast<std::uint8_t>(semente >> 16);
    };
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        const equip::Modelo& m = Tabela(nome);
        for (int v = 1; v <= p.versaoEquip(); ++v) {
            Bytes b(static_cast<std::size_t>(p.Tamanho(v)));
            for (auto& x : b)
                x = aleatorio();
            // The random bytes get a fitting CRC, as the dialog would otherwise treat the block as
            // damaged and show the defaults in its place.
            equip::GravarCrc(b.data(), b.size(), m.LayoutDaVersao(v).posCrc);
            // The expected block is not `b` itself. The reader and writer may already normalise
            // some random bytes, and a change from a version to itself gives that result without
            // the dialog.
            const Bytes esperado = p.Mudar(v, b, v);
            // `livres` collects the positions at which the dialog may differ from the reader and
            // writer: the flags rebuilt from check boxes, AO3 of two models, and the CRC, which
            // follows from the others. For a version that does not store such a setting nothing is
            // added.
            std::set<std::size_t> livres = BytesDoCampo(m, v, "bacnetAckRequired", 0);
            // The model name is part of the loop condition, so the loop makes no pass at all for
            // the others. For DorvaETH it adds the alarm flags of its 8 inputs.
            for (int k = 0; k < 8 && nome == "DorvaETH"; ++k)
                for (std::size_t x : BytesDoCampo(m, v, "alarmes.habilitacao", k))
                    livres.insert(x);
            // Element 2 is AO3, as elements count from 0.
            if (nome == "Lurin" || nome == "Lurin_3")
                for (std::size_t x : BytesDoCampo(m, v, "tipoAO", 2))
                    livres.insert(x);
            const std::size_t crc = m.LayoutDaVersao(v).posCrc;
            livres.insert({crc, crc + 1});
            ASSERT_TRUE(Editar(p, v, b, [](QDialog& d) { Salvar(d); }).resultado) << nome << " v" << v;
            for (std::size_t i : Diferentes(esperado, b))
                EXPECT_TRUE(livres.count(i)) << nome << " v" << v << " byte " << i;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The faults mended.

TEST(Dialogos, AnUnsupportedVersionOrSizeAnswersFalseWithoutOpening) {
    Pacote p("Kavir");
    Bytes b = p.Padrao(5);
    const Bytes antes = b;
    // Values on both sides of the range 1 to 5: zero, a negative, the first number past the newest
    // version, and one far beyond.
    for (int v : {0, -1, 6, 1000}) {
        // The callback would save if the dialog opened. An unchanged block together with `abriu`
        // false therefore shows that the version was refused before anything was built.
        const Edicao e = Editar(p, v, b, [](QDialog& d) { Salvar(d); });
        EXPECT_FALSE(e.abriu) << v;
        EXPECT_FALSE(e.resultado) << v;
        EXPECT_EQ(b, antes);
    }
    // A block of another size, or none: refused the same way.
    b.pop_back();
    // One byte short of the size of version 5 while the version itself is valid, so only the size
    // can be the ground for refusing.
    EXPECT_FALSE(Editar(p, 5, b, [](QDialog& d) { Salvar(d); }).abriu);
    EXPECT_EQ(b, Trecho(antes, 0, antes.size() - 1));
    Aplicacao();
    // Calls the package directly, with a correct version and size and a null block, so the pointer
    // is the only thing to refuse. The application is made first because this call does not go
    // through Editar.
    EXPECT_FALSE(p.editConfigs(nullptr, 5, nullptr, static_cast<int>(antes.size())));
}

TEST(Dialogos, ADamagedBlockIsReportedBeforeItsDefaultsAreShown) {
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        const int v = p.versaoEquip();
        Bytes danificado = p.Padrao(v);
        // A changed installation text or device name: any byte off breaks the CRC.
        const std::size_t alvo = equip::Crc16Arc(danificado.data(), 1) % 2 + 50;
        // Turns four bits of one byte and leaves the stored CRC as it was. A CRC-16 notices a
        // change confined to one byte, so the block counts as damaged.
        danificado[alvo] ^= 0x5A;
        Bytes b = danificado;
        std::vector<std::string> vistas;
        const Edicao e = Editar(p, v, b, [&](QDialog& d) { Cancelar(d); });
        EXPECT_TRUE(e.abriu) << nome;
        // Counts the messages given before the dialog appeared. There must be exactly one, so that
        // the user knows beforehand that the values shown are not those of the block.
        ASSERT_EQ(e.mensagensAntes, 1u) << nome;
        // PelinA has a message of its own, with the explanation in the detail text. The other
        // models say both things in the message itself, so the two cases look in different places.
        if (nome == "PelinA") {
            EXPECT_EQ(Servico().mensagens[0], QStringLiteral("CRC error"));
            EXPECT_TRUE(Servico().detalhes[0].contains("padrão"));
        } else {
            EXPECT_TRUE(Servico().mensagens[0].contains("danificado")) << nome;
            EXPECT_TRUE(Servico().mensagens[0].contains("padrão")) << nome;
        }
        EXPECT_FALSE(e.resultado);
        EXPECT_EQ(b, danificado) << nome; // "Cancelar" keeps the damaged block for the user to decide

        // "Salvar" then writes the defaults shown, as the user was told.
        const Edicao s = Editar(p, v, b, [](QDialog& d) { Salvar(d); });
        EXPECT_TRUE(s.resultado);
        EXPECT_EQ(b, p.Padrao(v)) << nome;
    }
}

TEST(Dialogos, PelinAToldOfADamagedBlockOnAVersionChangeToo) {
    for (const std::string nome : {"PelinA", "Vesna"}) {
        Pacote p(nome);
        Aplicacao();
        // The message service is shared by the whole test program, so what earlier dialogs left
        // there must go before the messages are counted.
        Servico().mensagens.clear();
        Bytes b = p.Padrao(1);
        // A single bit is turned and the CRC is not renewed.
        b[40] ^= 1;
        // Filled with 0xEE and not with zeros, so that even a stray write of zeros into the target
        // would show in the comparison below.
        Bytes novo(static_cast<std::size_t>(p.Tamanho(2)), 0xEE);
        const Bytes antes = novo;
        // Both models answer 3 and leave the target alone. What sets them apart is the message:
        // PelinA tells the user as well, while Vesna leaves that to the caller.
        EXPECT_EQ(p.changeVersion(1, b.data(), static_cast<int>(b.size()), 2, novo.data(),
                                  static_cast<int>(novo.size())),
                  3);
        EXPECT_EQ(novo, antes);
        if (nome == "PelinA") {
            ASSERT_EQ(Servico().mensagens.size(), 1);
            EXPECT_EQ(Servico().mensagens[0], QStringLiteral("CRC error"));
        } else {
            EXPECT_TRUE(Servico().mensagens.empty());
        }
    }
}

TEST(Dialogos, ADisplayPasswordThatIsNoNumberKeepsTheDialogOpenOnTheField) {
    for (const auto& [nome, versao] : std::vector<std::pair<std::string, int>>{
             {"LurinETH", 5}, {"Lurin", 6}, {"Lurin_3", 3}, {"DorvaETH", 1}, {"Dorva", 1}}) {
        Pacote p(nome);
        const equip::Modelo& m = Tabela(nome);
        Bytes b = p.Padrao(versao);
        bool abertoDepois = false;
        bool focoNaSenha = false;
        std::string abaAtual;
        std::size_t mensagens = 0;
        const Edicao e = Editar(p, versao, b, [&](QDialog& d) {
            // Changed before the failed attempt as a marker. If the refusal rebuilt or reset the
            // controls, this name would be missing from the block saved in the end.
            Achar<QLineEdit>(d, "editBacnetDeviceName")->setText("Outro nome");
            auto* senha = Achar<QLineEdit>(d, "editSenhaIHM");
            senha->clear();
            // This first save must be refused because the password is empty. The callback goes on
            // after it, so the state of the dialog can be read while it is still open.
            Salvar(d);
            mensagens = static_cast<std::size_t>(Servico().mensagens.size());
            abertoDepois = d.isVisible();
            // Either answer will do. In a headless run the window may not be the active one, and
            // the application then reports no focus widget although the dialog remembers which of
            // its children has it.
            focoNaSenha = QApplication::focusWidget() == senha || d.focusWidget() == senha;
            abaAtual = Abas(d).tabText(Abas(d).currentIndex()).toStdString();
            // "4321" uses only digits the field allows, so the second save passes and closes the
            // dialog.
            senha->setText("4321");
            Salvar(d);
        });
        EXPECT_EQ(mensagens, 1u) << nome;
        EXPECT_TRUE(abertoDepois) << nome;
        EXPECT_TRUE(focoNaSenha) << nome;
        EXPECT_EQ(abaAtual, "Diversos") << nome;
        ASSERT_TRUE(e.resultado) << nome;
        // Nothing of the first attempt was lost.
        equip::Registro r(m, {});
        ASSERT_EQ(equip::LerBloco(m, versao, b.data(), b.size(), r), equip::kOk);
        EXPECT_EQ(r.Texto("bacnetDeviceName"), "Outro nome") << nome;
        EXPECT_EQ(r.Num("senhaIHM"), 4321u) << nome;
    }
}

TEST(Dialogos, TheDisplayPasswordEditTakesOnlyTheKeysOneToFour) {
    Pacote p("DorvaETH");
    Bytes b = p.Padrao(1);
    QString texto;
    Editar(p, 1, b, [&](QDialog& d) {
        // Shows the tab "Diversos", the fifth in the bar and so index 4. A widget on a tab that is
        // not shown cannot take the focus, so this comes before setFocus.
        Abas(d).setCurrentIndex(4);
        auto* senha = Achar<QLineEdit>(d, "editSenhaIHM");
        senha->setFocus();
        senha->clear();
        // Real key presses pass through the edit's validator, which setText would skip. Of these
        // keys the 5, the letters and the space are refused, which leaves "142".
        QTest::keyClicks(senha, "5a1x4 2");
        texto = senha->text();
        Cancelar(d);
    });
    EXPECT_EQ(texto, "142");
}

// When the block cannot be read, its contents say nothing about the version, so the rules for
// lists, groups and tabs must come from the argument. Each case checks something that differs
// between versions or that is fixed by the table of the model.
TEST(Dialogos, AFailedReadUsesTheVersionPassedIn) {
    struct Caso {
        std::string modelo;
        int versao;
        std::function<void(QDialog&)> confere;
    };
    const std::vector<Caso> casos = {
        {"LurinETH", 4,
         [](QDialog& d) {
             EXPECT_EQ(Itens(*Achar<QComboBox>(d, "comboTipoEntrada1")),
                       kLurin7 + "|NTC 50k JCI|NTC 5k Carrier");
         }},
        {"Lurin", 1,
         [](QDialog& d) {
             EXPECT_TRUE(Achar<QGroupBox>(d, "groupZEB")->isHidden());
             // Index 4 is the "BACnet" tab, the fifth in the bar. A hidden tab keeps its index, so
             // the same number serves whether it is shown or not.
             EXPECT_FALSE(Abas(d).isTabVisible(4));
         }},
        {"Lurin_3", 1,
         [](QDialog& d) {
             EXPECT_FALSE(Abas(d).isTabVisible(4));
             EXPECT_TRUE(Achar<QGroupBox>(d, "groupRegiao")->isHidden());
         }},
        {"Dorva", 1, [](QDialog& d) { EXPECT_EQ(Achar<QComboBox>(d, "comboTipoEntrada1")->count(), 9); }},
    };
    for (const Caso& c : casos) {
        Pacote p(c.modelo);
        Bytes b = p.Padrao(c.versao);
        // Breaks the match between the block and its CRC, whichever side the last byte belongs to,
        // so the reading fails and the defaults are shown.
        b[b.size() - 1] ^= 0xFF;
        const Edicao e = Editar(p, c.versao, b, [&](QDialog& d) {
            c.confere(d);
            Cancelar(d);
        });
        EXPECT_TRUE(e.abriu) << c.modelo;
    }
}

TEST(Dialogos, TextEditsTakeNoMoreThanTheirFieldHolds) {
    struct Caso {
        std::string modelo;
        int versao;
        const char* edit;
        int max;
    };
    const std::vector<Caso> casos = {
        {"Vesna", 7, "editSenhaWeb", 16},
        {"PelinA", 6, "editSenhaWeb", 16},
        {"PelinD", 4, "editSenhaWeb", 16},
        {"SembraIOT", 7, "editSMSDeviceName", 16},
        {"SembraIOT", 7, "editSMS_WritePassword", 8},
        {"SembraIOT", 7, "editSenhaWeb", 15},
        {"Kavir", 5, "editBacnetDeviceName", 32},
        {"Nuvo", 2, "editLocalInstalacao", 32},
        {"DorvaETH", 1, "editSenhaWeb", 15},
        {"LurinETH", 5, "editSenhaIHM", 4},
    };
    for (const Caso& c : casos) {
        Pacote p(c.modelo);
        Bytes b = p.Padrao(c.versao);
        int max = -1;
        QString depois;
        Editar(p, c.versao, b, [&](QDialog& d) {
            auto* e = Achar<QLineEdit>(d, c.edit);
            max = e->maxLength();
            // Forty characters are more than the largest limit in the table, which is 32, so the
            // text is cut for each case. The digit 1 is also valid in the display password, so
            // only the length is put to the test.
            e->setText(QString(40, QLatin1Char('1')));
            depois = e->text();
            Cancelar(d);
        });
        EXPECT_EQ(max, c.max) << c.modelo << " " << c.edit;
        EXPECT_EQ(depois.size(), c.max) << c.modelo << " " << c.edit;
    }
}

// ---------------------------------------------------------------------------------------------
// Behaviours of single models.

TEST(Dialogos, Lurin3VersionOneKeepsItsHiddenObjectFlags) {
    // In version 1 the "BACnet" tab is hidden, and a tick on a control the user cannot see must
    // not reach the block. Version 2 shows the tab and serves as the counterpart: the same tick is
    // stored there.
    Pacote p("Lurin_3");
    const equip::Modelo& m = Tabela("Lurin_3");
    for (const int v : {1, 2}) {
        Bytes b = p.Padrao(v);
        // The flag of DI_1 cleared in the block, its box ticked in the dialog.
        const auto bytes = BytesDoCampo(m, v, "objetosBI", 0);
        // Clears the flag and passes the position of the CRC along, so that the patched block
        // opens as a sound one and not as the defaults, in which the starting state would be lost.
        Remendar(b, *bytes.begin(), {0}, m.LayoutDaVersao(v).posCrc);
        Editar(p, v, b, [](QDialog& d) {
            Achar<QCheckBox>(d, "checkDI1")->setChecked(true);
            Salvar(d);
        });
        EXPECT_EQ(b[*bytes.begin()], v == 1 ? 0 : 1) << "v" << v;
    }
}

TEST(Dialogos, TheAuxiliaryPortFollowsItsProtocol) {
    struct Estado {
        bool endereco;
        int min, max;
        bool velocidade, paridade, stop;
    };
    // By protocol: "Desabilitada", "Modbus escravo", "Modbus Mestre", "BACnet MS/TP", "Climate".
    const Estado esperado[] = {
        {true, 1, 255, true, true, true},     {false, 1, 255, true, true, true},
        {true, 0, 127, true, false, false},   {true, 0, 127, false, false, false},
        {false, 0, 127, false, false, false},
    };
    // The protocols are chosen in this order, and row k above belongs to the protocol ordem[k].
    // Row 0 is thus index 1, "Modbus escravo", and the last row is index 0, "Desabilitada". A row
    // added or moved there must be matched here.
    const int ordem[] = {1, 2, 3, 4, 0};
    for (const std::string nome : {"Kavir", "VAV", "Ventrax"}) {
        Pacote p(nome);
        const int v = p.versaoEquip();
        Bytes b = p.Padrao(v);
        Editar(p, v, b, [&](QDialog& d) {
            auto* protocolo = Achar<QComboBox>(d, "comboAuxProtocolo");
            auto* endereco = Achar<QSpinBox>(d, "editAuxAddress");
            auto* baud = Achar<QComboBox>(d, "comboAuxBaud");
            auto* paridade = Achar<QComboBox>(d, "comboAuxParity");
            auto* stops = Achar<QComboBox>(d, "comboAuxStops");
            // Opened on "Desabilitada": everything off, the address within 0 to 254.
            EXPECT_EQ(protocolo->currentIndex(), 0);
            EXPECT_FALSE(endereco->isEnabled() || baud->isEnabled() || paridade->isEnabled() ||
                         stops->isEnabled());
            EXPECT_EQ(endereco->maximum(), 254);
            // Set while the list is still disabled. The value has to last through the five changes
            // of protocol and the saving, to be found as 3 both in the widget and in the block.
            baud->setCurrentIndex(3);
            for (std::size_t k = 0; k < std::size(ordem); ++k) {
                protocolo->setCurrentIndex(ordem[k]);
                // The limits depend on the way taken as well as on the protocol. On opening with
                // "Desabilitada" the maximum is 254, yet coming back to it after "Climate" the
                // range is expected to be 0 to 127, the same as in the step before.
                const Estado& s = esperado[k];
                EXPECT_EQ(endereco->isEnabled(), s.endereco) << nome << " " << k;
                EXPECT_EQ(endereco->minimum(), s.min) << nome << " " << k;
                EXPECT_EQ(endereco->maximum(), s.max) << nome << " " << k;
                EXPECT_EQ(baud->isEnabled(), s.velocidade) << nome << " " << k;
                EXPECT_EQ(paridade->isEnabled(), s.paridade) << nome << " " << k;
                EXPECT_EQ(stops->isEnabled(), s.stop) << nome << " " << k;
            }
            // Disabled controls keep their values and are read back.
            EXPECT_EQ(baud->currentIndex(), 3);
            Salvar(d);
        });
        equip::Registro r(Tabela(nome), {});
        ASSERT_EQ(equip::LerBloco(Tabela(nome), v, b.data(), b.size(), r), equip::kOk);
        EXPECT_EQ(r.Num("auxProtocolo"), 0u);
        EXPECT_EQ(r.Num("auxVelocidade"), 3u) << nome;
    }
}

TEST(Dialogos, TheAuxiliaryPortOpensWithTheRulesOfItsStoredProtocol) {
    Pacote p("Kavir");
    Bytes b = p.Padrao(5);
    // Writes 3 to byte 162 and 100 to byte 163, so the protocol is already set when the dialog
    // opens and no change signal from the user is needed. The address lies within 0 to 127 and
    // must come through uncropped.
    Remendar(b, 162, {3, 100}, 0); // "BACnet MS/TP", address 100
    Editar(p, 5, b, [](QDialog& d) {
        EXPECT_EQ(Achar<QComboBox>(d, "comboAuxProtocolo")->currentText(), "BACnet MS/TP");
        EXPECT_EQ(Achar<QSpinBox>(d, "editAuxAddress")->maximum(), 127);
        EXPECT_EQ(Achar<QSpinBox>(d, "editAuxAddress")->value(), 100);
        EXPECT_FALSE(Achar<QComboBox>(d, "comboAuxParity")->isEnabled());
        EXPECT_TRUE(Achar<QComboBox>(d, "comboAuxBaud")->isEnabled());
        Cancelar(d);
    });
}

namespace {

// Opens the dialog, runs `mudar`, saves, and answers the block.
Bytes SalvarCom(const std::string& modelo, int versao, const std::function<void(QDialog&)>& mudar,
                Bytes bloco = {}) {
    Pacote p(modelo);
    // Without a block of its own the caller starts from the defaults of the version. `bloco` is
    // taken by value, so the caller's copy, such as `cheio` below, can be used again.
    if (bloco.empty())
        bloco = p.Padrao(versao);
    const Edicao e = Editar(p, versao, bloco, [&](QDialog& d) {
        mudar(d);
        Salvar(d);
    });
    // A function that returns a value cannot use the ASSERT macros, so it throws. The test then
    // fails at once and does not go on to compare a block that was never saved.
    if (!e.resultado)
        throw std::runtime_error("não salvou");
    return bloco;
}

// Shortens Achar for the tests below, which look up many controls by plain literal names.
template <class W> W* C(QDialog& d, const char* nome) {
    return Achar<W>(d, QString::fromLatin1(nome));
}

} // namespace

TEST(Dialogos, ChoicesLandInTheBytesTheModelsName) {
    // Kavir: analog input types at 76..77 in version 1, 72..73 from version 2.
    for (const auto& [v, pos] : std::vector<std::pair<int, std::size_t>>{{1, 76}, {2, 72}, {5, 72}}) {
        const Bytes b = SalvarCom("Kavir", v, [](QDialog& d) {
            C<QComboBox>(d, "comboTipoEntrada5")->setCurrentIndex(1);
            C<QComboBox>(d, "comboTipoEntrada6")->setCurrentIndex(1);
        });
        EXPECT_EQ(Trecho(b, pos, 2), Bytes({1, 1})) << v;
    }
    // Sembra-IoT: the ack flags are rebuilt from the three boxes.
    {
        Pacote p("SembraIOT");
        Bytes cheio = p.Padrao(7);
        // Sets all eight bits at 247, so the three boxes open ticked and the five bits without a
        // box are set too. The CRC of this version stands at 148.
        Remendar(cheio, 247, {0xFF}, 148);
        const Bytes nenhum = SalvarCom(
            "SembraIOT", 7,
            [](QDialog& d) {
                for (const char* n : {"checkAckReq0", "checkAckReq1", "checkAckReq2"})
                    C<QCheckBox>(d, n)->setChecked(false);
            },
            cheio);
        EXPECT_EQ(nenhum[247], 0);
        const Bytes primeiro = SalvarCom(
            "SembraIOT", 7,
            [](QDialog& d) {
                C<QCheckBox>(d, "checkAckReq1")->setChecked(false);
                C<QCheckBox>(d, "checkAckReq2")->setChecked(false);
            },
            cheio);
        // Only the first box is still ticked and the byte is 4, so "checkAckReq0" is bit 2 and not
        // bit 0. The upper five bits set before are gone, as the byte is rebuilt from the boxes
        // alone.
        EXPECT_EQ(primeiro[247], 4);
    }
    // Dorva-ETH: alarm flags of UI1 (entry at 56 + 16 * k, flags at +14).
    for (const auto& [sup, inf, flags] :
         std::vector<std::tuple<bool, bool, int>>{{false, true, 1}, {true, false, 2}, {true, true, 3}}) {
        // The controls numbered 3 belong to element 2. The lower limit is worth 1 and the upper
        // one 2, so both together give 3, and the three cases tell the two bits apart.
        const Bytes b = SalvarCom("DorvaETH", 1, [&, sup = sup, inf = inf](QDialog& d) {
            C<QCheckBox>(d, "checkEnableSuperior3")->setChecked(sup);
            C<QCheckBox>(d, "checkEnableInferior3")->setChecked(inf);
        });
        const equip::Modelo& m = Tabela("DorvaETH");
        EXPECT_EQ(b[*BytesDoCampo(m, 1, "alarmes.habilitacao", 2).begin()], flags);
    }
    // Ventrax: "2 stops" and "Par" at 121 and 122.
    {
        const Bytes b = SalvarCom("Ventrax", 1, [](QDialog& d) {
            // The protocol comes first, because stop bits and parity are disabled until a protocol
            // that uses them is chosen. Index 1 turns both on, as a user would have to do.
            C<QComboBox>(d, "comboAuxProtocolo")->setCurrentIndex(1);
            C<QComboBox>(d, "comboAuxStops")->setCurrentIndex(1);
            C<QComboBox>(d, "comboAuxParity")->setCurrentIndex(2);
        });
        EXPECT_EQ(b[121], 1);
        EXPECT_EQ(b[122], 2);
    }
    // VAV version 1: the damper opening time at 190; a time below the limit becomes the limit.
    {
        const Bytes b =
            SalvarCom("VAV", 1, [](QDialog& d) { C<QSpinBox>(d, "editTempoAbertura")->setValue(120); });
        EXPECT_EQ(b[190], 120);
        int visto = 0;
        Pacote p("VAV");
        Bytes c = b;
        Editar(p, 1, c, [&](QDialog& d) {
            auto* s = C<QSpinBox>(d, "editTempoAbertura");
            visto = s->value();
            // Shows the tab "Saídas", on which the field stands, so that it can take the focus and
            // the key presses.
            Abas(d).setCurrentIndex(1);
            s->setFocus();
            s->selectAll();
            QTest::keyClicks(s, "10");
            // Moving the focus to another control ends the typing, and only then is the number
            // judged. The 10 lies below the minimum of 15 and becomes 15.
            C<QComboBox>(d, "comboTipoAO1")->setFocus();
            EXPECT_EQ(s->value(), 15);
            Cancelar(d);
        });
        EXPECT_EQ(visto, 120);
    }
    // Daylight-saving start 15 October: day 15, month 10.
    {
        const Bytes b = SalvarCom("Kavir", 3, [](QDialog& d) {
            C<QDateEdit>(d, "editHorarioVeraoIni")->setDate(QDate(QDate::currentDate().year(), 10, 15));
        });
        // The day is stored before the month, in bytes 132 and 133. Day 15 cannot be taken for a
        // month, so a swapped order would show.
        EXPECT_EQ(Trecho(b, 132, 2), Bytes({15, 10}));
    }
}

TEST(Dialogos, ListsMapTheirItemsToTheCodesOfTheModel) {
    // Vesna version 7: input 5 with code 5 shows "NTC Honeywell 20k" at index 4; JCI at index 3 is code 4.
    {
        Pacote p("Vesna");
        Bytes b = p.Padrao(7);
        // The input types of this version start at byte 168, one byte for each input, so input 5
        // is at 168 + 4 = 172. The last argument, 288, is where the CRC of the version stands.
        Remendar(b, 168 + 4, {5}, 288);
        int indice = -1;
        Editar(p, 7, b, [&](QDialog& d) {
            indice = C<QComboBox>(d, "comboTipoEntrada5")->currentIndex();
            // Checks the other direction on the neighbouring input: a choice made by index 3 must
            // be saved as code 4. Code and index differ by one in this part of the list, so
            // storing the bare index would be caught.
            C<QComboBox>(d, "comboTipoEntrada6")->setCurrentIndex(3);
            Salvar(d);
        });
        EXPECT_EQ(indice, 4);
        EXPECT_EQ(b[168 + 4], 5);
        EXPECT_EQ(b[168 + 5], 4);
    }
    // Vesna version 1: outputs 5 to 8 are not stored; reopened they show "0-10V".
    {
        Pacote p("Vesna");
        Bytes b =
            SalvarCom("Vesna", 1, [](QDialog& d) { C<QComboBox>(d, "comboTipoAO5")->setCurrentIndex(1); });
        // The choice for output 5 has no place in version 1. The block must come out equal to the
        // defaults, without the value spilling into another byte.
        EXPECT_EQ(b, p.Padrao(1));
        QString texto;
        Editar(p, 1, b, [&](QDialog& d) {
            texto = C<QComboBox>(d, "comboTipoAO5")->currentText();
            Cancelar(d);
        });
        EXPECT_EQ(texto, "0-10V");
    }
    // Sembra-IoT version 5: "Pulso" at index 8 on U1 and 9 on U5, both code 9.
    {
        const Bytes b = SalvarCom("SembraIOT", 5, [](QDialog& d) {
            EXPECT_EQ(C<QComboBox>(d, "comboTipoEntrada1")->itemText(8), "Pulso");
            EXPECT_EQ(C<QComboBox>(d, "comboTipoEntrada5")->itemText(9), "Pulso");
            // The same text stands at two positions because the list of U5 has "ABNT/CODI" before
            // it. Both must be saved as code 9, in bytes 8 and 12, which are the types of inputs 1
            // and 5.
            C<QComboBox>(d, "comboTipoEntrada1")->setCurrentIndex(8);
            C<QComboBox>(d, "comboTipoEntrada5")->setCurrentIndex(9);
        });
        EXPECT_EQ(b[8], 9);
        EXPECT_EQ(b[12], 9);
    }
    // Lurin-ETH: AO3 stored as 3 shows "2-10V"; choosing "0-10V" stores 2.
    {
        Pacote p("LurinETH");
        Bytes b = p.Padrao(5);
        const auto ao3 = *BytesDoCampo(Tabela("LurinETH"), 5, "tipoAO", 2).begin();
        // Patches the third output to code 3. The codes of this list start at 2, so index 0 stands
        // for 2 and index 1 for 3, which the two checks below follow in both directions.
        Remendar(b, ao3, {3}, 0);
        QString texto;
        Editar(p, 5, b, [&](QDialog& d) {
            texto = C<QComboBox>(d, "comboTipoAO3")->currentText();
            C<QComboBox>(d, "comboTipoAO3")->setCurrentIndex(0);
            Salvar(d);
        });
        EXPECT_EQ(texto, "2-10V");
        EXPECT_EQ(b[ao3], 2);
    }
    // Lurin: AO3 stored as 0 shows "0-10V" and is saved as 2.
    {
        Pacote p("Lurin");
        Bytes b = p.Padrao(6);
        const auto ao3 = *BytesDoCampo(Tabela("Lurin"), 6, "tipoAO", 2).begin();
        // Code 0 is not the one this list writes for "0-10V", yet it is shown as that item. Saving
        // without a change then turns it into 2, the exception that the test with random blocks
        // leaves free for this model.
        Remendar(b, ao3, {0}, 0);
        QString texto;
        Editar(p, 6, b, [&](QDialog& d) {
            texto = C<QComboBox>(d, "comboTipoAO3")->currentText();
            Salvar(d);
        });
        EXPECT_EQ(texto, "0-10V");
        EXPECT_EQ(b[ao3], 2);
    }
    // A code a list does not offer shows no item and survives saving; so does an untouched date
    // the current year cannot show (29 February in 2100 terms: day 31 of month 2).
    {
        Pacote p("Lurin");
        Bytes b = p.Padrao(4);
        const equip::Modelo& m = Tabela("Lurin");
        const auto tipo1 = *BytesDoCampo(m, 4, "tipoEntrada", 0).begin();
        const auto feriado1 = *BytesDoCampo(m, 4, "feriados", 0).begin();
        // Version 4 of this model offers seven items, so code 8 has none. The list must then show
        // nothing, index -1, and must not pick a neighbour that would overwrite the stored code.
        Remendar(b, tipo1, {8}, 0);
        // Day 31 of month 2 exists in no year, so the date edit has to show something else. Only a
        // field the user has touched may be written back, or this pair of bytes would be lost.
        Remendar(b, feriado1, {31, 2}, 0);
        const Bytes antes = b;
        int indice = 0;
        Editar(p, 4, b, [&](QDialog& d) {
            indice = C<QComboBox>(d, "comboTipoEntrada1")->currentIndex();
            Salvar(d);
        });
        EXPECT_EQ(indice, -1);
        EXPECT_EQ(b, antes);
    }
}

TEST(Dialogos, VersionRulesOfSingleControls) {
    // Vesna from version 3: the installation edit is empty and disabled and writes nothing.
    {
        Pacote p("Vesna");
        // Saves without touching anything. The edit is empty in this version, and writing that
        // empty text back would change the block, which the comparison with `antes` would show.
        Bytes b = p.Padrao(3);
        const Bytes antes = b;
        QString texto;
        Editar(p, 3, b, [&](QDialog& d) {
            texto = C<QLineEdit>(d, "editLocalInstalacao")->text();
            Salvar(d);
        });
        EXPECT_TRUE(texto.isEmpty());
        EXPECT_EQ(b, antes);
        // The counterpart: in version 1 the same edit is in use and shows the default text, so the
        // empty one above comes from the version and not from a broken link to the setting.
        Bytes v1 = p.Padrao(1);
        Editar(p, 1, v1, [&](QDialog& d) {
            texto = C<QLineEdit>(d, "editLocalInstalacao")->text();
            Cancelar(d);
        });
        EXPECT_EQ(texto, "Local padrao");
    }
    // Lurin-ETH below version 5: "Num blocos:" keeps the form's 1 whatever the record holds.
    {
        Pacote p("LurinETH");
        Bytes b = p.Padrao(4);
        int valor = 0;
        Editar(p, 4, b, [&](QDialog& d) {
            valor = C<QSpinBox>(d, "ZEB_NumBlocks")->value();
            Cancelar(d);
        });
        EXPECT_EQ(valor, 1);
    }
    // Kavir versions 2 to 5: the max info frames edit opens at 1 and stores nothing.
    {
        Pacote p("Kavir");
        // The two ends of the span of versions that the rule covers.
        for (int v : {2, 5}) {
            Bytes b = p.Padrao(v);
            const Bytes antes = b;
            int valor = 0;
            Editar(p, v, b, [&](QDialog& d) {
                valor = C<QSpinBox>(d, "editBacnetMaxInfoFrames")->value();
                // The edit accepts the 7, and the block must still come out unchanged, because
                // these versions have no place for the number.
                C<QSpinBox>(d, "editBacnetMaxInfoFrames")->setValue(7);
                Salvar(d);
            });
            EXPECT_EQ(valor, 1);
            EXPECT_EQ(b, antes) << v;
        }
    }
    // Lurin-3.xx version 2: 50 Hz shows "50 Hz".
    {
        Pacote p("Lurin_3");
        Bytes b = p.Padrao(2);
        // Code 1 at byte 60 must show the second item of "60 Hz|50 Hz". The default would not tell
        // a working list from one that stays at its first item.
        Remendar(b, 60, {1}, 0);
        QString texto;
        Editar(p, 2, b, [&](QDialog& d) {
            texto = C<QComboBox>(d, "comboFreqRede")->currentText();
            Cancelar(d);
        });
        EXPECT_EQ(texto, "50 Hz");
    }
}

// ---------------------------------------------------------------------------------------------
// One picture per model, for a reviewer to look at.

TEST(Dialogos, EachModelLeavesAPictureOfItsDialog) {
    // build*/equipment/capturas/<Model>.png
    const std::filesystem::path pasta = DRAVIK_CAPTURAS_DIR;
    std::filesystem::create_directories(pasta);
    for (const std::string& nome : kModelos) {
        Pacote p(nome);
        const int v = p.versaoEquip();
        Bytes b = p.Padrao(v);
        const std::filesystem::path arquivo = pasta / (nome + ".png");
        // A picture from an earlier run is removed first. The size check at the end would
        // otherwise pass on the old file even if nothing had been written.
        std::filesystem::remove(arquivo);
        bool gravou = false;
        Editar(p, v, b, [&](QDialog& d) {
            // Every tab of the newest version, one below the other.
            QTabWidget& abas = Abas(d);
            std::vector<QPixmap> fotos;
            int largura = 0;
            int altura = 0;
            for (int i = 0; i < abas.count(); ++i) {
                if (!abas.isTabVisible(i))
                    continue;
                abas.setCurrentIndex(i);
                // Grabs the whole dialog with its caption row of tabs and its buttons, so the
                // picture shows which tab each part belongs to. The current tab must be switched
                // before this, as only its page is drawn.
                fotos.push_back(d.grab());
                largura = std::max(largura, fotos.back().width());
                altura += fotos.back().height();
            }
            // As wide as the widest picture and as high as all of them together: 600 x 400 and 620
            // x 400 make 620 x 800. A new QImage holds undefined pixels, so it is filled with
            // white for the strip beside the narrower ones.
            QImage imagem(largura, altura, QImage::Format_RGB32);
            imagem.fill(Qt::white);
            QPainter pintor(&imagem);
            int y = 0;
            for (const QPixmap& f : fotos) {
                pintor.drawPixmap(0, y, f);
                y += f.height();
            }
            // Ends the drawing before the image is saved, so that nothing is still pending on it.
            pintor.end();
            gravou = imagem.save(QString::fromStdString(arquivo.string()), "PNG");
            Cancelar(d);
        });
        EXPECT_TRUE(gravou) << nome;
        // A picture of a real dialog is far larger than 1000 bytes, so this catches an empty or
        // cut-off file.
        EXPECT_GT(std::filesystem::file_size(arquivo), 1000u) << nome;
    }
}

// A real number typed with "," or "." is the same number on every machine: a comma machine must
// not take "2.5" for 25, nor a point machine "2,5".
TEST(Dialogos, ARealFieldReadsCommaAndPointAlikeInEveryLocale) {
    const struct {
        const char* modelo;
        int versao;
        const char* campo;
    } campos[] = {{"Lurin", 1, "editNTCOffset1"}, {"DorvaETH", 1, "editDeadband1"}};
    // Two locales with a decimal point and two with a comma. In the last two a point separates
    // groups of digits, which is how "2.5" could be read as 25.
    const QLocale locais[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                              QLocale(QLocale::Portuguese, QLocale::Brazil),
                              QLocale(QLocale::German, QLocale::Germany)};
    for (const auto& c : campos) {
        Pacote p(c.modelo);
        for (const QLocale& local : locais)
            for (const char* digitado : {"2.5", "2,5"}) {
                SCOPED_TRACE(std::string(c.modelo) + " " + c.campo + " " + local.name().toStdString() + " '" +
                             digitado + "'");
                // The default is set before the dialog opens, because widgets take up the default
                // locale when they are made.
                QLocale::setDefault(local);
                Bytes b = p.Padrao(c.versao);
                const Edicao e = Editar(p, c.versao, b, [&](QDialog& d) {
                    auto* s = Achar<QDoubleSpinBox>(d, QString::fromLatin1(c.campo));
                    s->setFocus();
                    s->selectAll();
                    QTest::keyClicks(s, QString::fromLatin1(digitado));
                    // Leaving the field with Tab makes it take over the typed text before "Salvar"
                    // reads its value.
                    QTest::keyClick(s, Qt::Key_Tab);
                    Salvar(d);
                });
                EXPECT_TRUE(e.resultado);
                // Read from a dialog opened again, so the number has gone through the bytes of the
                // block. 2.5 has an exact binary form, so it can be compared without a tolerance.
                double lido = 0;
                Editar(p, c.versao, b, [&](QDialog& d) {
                    lido = Achar<QDoubleSpinBox>(d, QString::fromLatin1(c.campo))->value();
                    Cancelar(d);
                });
                EXPECT_EQ(lido, 2.5);
            }
    }
    // The default locale holds for the whole process. Without this line the tests that run
    // afterwards would work with the German one, the last in the list.
    QLocale::setDefault(QLocale::c());
}
