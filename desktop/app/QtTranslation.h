// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The language of the interface: German, the texts' source language, or
// English from translations/zelterminal_en.qm. Qt's own texts (file dialogs,
// standard buttons) follow the same choice.

#include <QString>

class QCoreApplication;
class QTranslator;

namespace zel::qt {

enum class Language { German, English };

// ZELTERMINAL_LANG (de or en) when set to one of them, otherwise the
// language of the messages' locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG):
// German for de*, English for anything else.
Language languageFromEnvironment();
Language languageOf(const QString& override, const QString& localeName);

// Loads the texts of language and lets every layer translate with them.
// Needs no application object, so that --help and the messages before the
// window speak the language too. English without its file stays German: a
// log line says so.
void useLanguage(Language language);
// The language in use; languageFromEnvironment() until useLanguage is called.
Language languageInUse();

// Where zelterminal_en.qm is looked for: ZELTERMINAL_RESOURCES, the
// resources beside the program (the build tree) and the installed share folder.
QString translationFile(Language language);

}  // namespace zel::qt

// Installs the texts of the language in use into app (choosing it from the
// environment when nothing was chosen). Returns Qt's own translator, nullptr
// when Qt needs none (English) or its file is missing (a log line says so);
// the translators stay owned here.
QTranslator* installQtTranslation(QCoreApplication& app);
