/*
 * Reads an .xlsx as what it is, a zip of XML parts, and rebuilds its first sheet as a grid of
 * texts. LerEntrada unpacks the shared strings and the sheet into memory, so the archive is closed
 * before parsing. Cells are then placed by their own references, since a sheet may leave out empty
 * rows and cells.
 */
#include "PlanilhaLida.h"

#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>
#include <zip.h>

namespace kit {

namespace {

bool LerEntrada(zip_t* z, const char* nome, std::string& dados) {
    zip_stat_t st;
    if (zip_stat(z, nome, 0, &st) != 0)
        return false;
    // The buffer takes the unpacked size from the entry's record, and a shorter read counts as
    // failure.
    dados.assign(st.size, '\0');
    zip_file_t* f = zip_fopen(z, nome, 0);
    if (f == nullptr)
        return false;
    const bool ok = zip_fread(f, dados.data(), st.size) == static_cast<zip_int64_t>(st.size);
    zip_fclose(f);
    return ok;
}

} // namespace

QList<QStringList> LerPlanilhaXlsx(const QString& arquivo) {
    int erro = 0;
    zip_t* z = zip_open(arquivo.toLocal8Bit().constData(), ZIP_RDONLY, &erro);
    if (z == nullptr)
        return {};
    std::string textos, folha;
    const bool ok =
        LerEntrada(z, "xl/sharedStrings.xml", textos) && LerEntrada(z, "xl/worksheets/sheet1.xml", folha);
    zip_close(z);
    if (!ok)
        return {};
    pugi::xml_document ss, ws;
    ss.load_string(textos.c_str());
    ws.load_string(folha.c_str());
    std::vector<QString> compartilhados;
    for (auto si : ss.child("sst").children("si"))
        compartilhados.push_back(QString::fromUtf8(si.child("t").text().get()));
    QList<QStringList> linhas;
    for (auto row : ws.child("worksheet").child("sheetData").children("row")) {
        const int r = row.attribute("r").as_int();
        // Row numbers count from 1; skipped ones become empty rows, so that index r - 1 exists.
        while (linhas.size() < r)
            linhas.append(QStringList());
        QStringList& l = linhas[r - 1];
        for (auto cel : row.children("c")) {
            const std::string ref = cel.attribute("r").value();
            int coluna = 0;
            for (char ch : ref)
                if (ch >= 'A' && ch <= 'Z')
                    coluna = coluna * 26 + (ch - 'A' + 1);
            while (l.size() < coluna)
                l.append(QString());
            const std::string t = cel.attribute("t").value();
            const unsigned i = cel.child("v").text().as_uint();
            // Type "s" holds an index into the shared strings, not the text itself.
            if (t == "s" && i < compartilhados.size())
                l[coluna - 1] = compartilhados[i];
            else if (t == "inlineStr")
                l[coluna - 1] = QString::fromUtf8(cel.child("is").child("t").text().get());
            else
                l[coluna - 1] = QString::fromUtf8(cel.child("v").text().get());
        }
    }
    return linhas;
}

} // namespace kit
