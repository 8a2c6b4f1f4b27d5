// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/QtTranslation.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* installQtTranslation(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Our texts are German whatever the desktop's language is.
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder) ||
        !QCoreApplication::installTranslator(translator)) {
        zel::logLine("installQtTranslation: qtbase_de not found in " + folder.toStdString());
        delete translator;
        return nullptr;
    }
    return translator;
}
