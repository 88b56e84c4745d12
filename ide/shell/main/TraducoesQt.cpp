/*
 * Loads Qt's Brazilian Portuguese catalogues in order of preference and stops at the first one
 * that installs.
 */
#include "TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstalarTraducoesQt(QCoreApplication* app) {
    if (!app)
        return false;
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The application is the parent, so an installed translator outlives this call; after a failed
    // load the same object serves the next name.
    auto* traducao = new QTranslator(app);
    // "qtbase" holds the widgets' texts; "qt" is the catalogue of every module.
    for (const char* catalogo : {"qtbase", "qt"})
        if (traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QString::fromLatin1(catalogo),
                           QStringLiteral("_"), pasta) &&
            QCoreApplication::installTranslator(traducao))
            return true;
    delete traducao;
    return false;
}
