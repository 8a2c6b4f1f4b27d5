// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/QtTranslation.h"

#include "platform/Log.h"
#include "platform/Translate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zel::qt {
namespace {

// The program thread may translate at any time until the process ends: a
// translator, once published, is never freed (a change of language, which
// only tests make, leaves the old one behind).
std::atomic<QTranslator*> ours{nullptr};
std::atomic<QTranslator*> qts{nullptr};
std::atomic<int> chosen{-1};
// What useLanguage could not find, logged once the application runs: before,
// standard output may be --help's.
std::string missing;

std::optional<std::string> lookUp(const char* context, const char* source) {
    const QTranslator* translator = ours.load();
    if (!translator) return std::nullopt;
    const QString text = translator->translate(context, source);
    if (text.isEmpty()) return std::nullopt;
    return text.toStdString();
}

QString programFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? QString() : QString::fromStdString(exe.parent_path().string());
}

// A new translator with what load() put into it; nullptr when it failed.
template <typename Load>
QTranslator* loaded(Load load) {
    auto translator = std::make_unique<QTranslator>();
    return load(*translator) ? translator.release() : nullptr;
}

}  // namespace

Language languageOf(const QString& override, const QString& localeName) {
    if (override == QLatin1String("de")) return Language::German;
    if (override == QLatin1String("en")) return Language::English;
    return localeName.startsWith(QLatin1String("de")) ? Language::German : Language::English;
}

Language languageFromEnvironment() {
    // Qt reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG itself, whether or not
    // the locale is installed; the first of the user's languages counts.
    const QStringList languages = QLocale::system().uiLanguages();
    return languageOf(qEnvironmentVariable("ZELTERMINAL_LANG"),
                      languages.isEmpty() ? QLocale::system().name() : languages.first());
}

QString translationFile(Language language) {
    if (language == Language::German) return {};
    const QString name = QStringLiteral("/translations/zelterminal_en.qm");
    QStringList folders;
    if (const QString env = qEnvironmentVariable("ZELTERMINAL_RESOURCES"); !env.isEmpty()) folders << env;
    if (const QString dir = programFolder(); !dir.isEmpty())
        folders << dir + QStringLiteral("/resources") << dir + QStringLiteral("/../share/zelterminal");
    for (const QString& folder : folders) {
        if (QFileInfo(folder + name).isFile()) return folder + name;
    }
    return {};
}

void useLanguage(Language language) {
    zel::installTranslationLookup(nullptr);
    if (QTranslator* old = ours.exchange(nullptr)) QCoreApplication::removeTranslator(old);
    if (QTranslator* old = qts.exchange(nullptr)) QCoreApplication::removeTranslator(old);
    if (language == Language::English) {
        const QString file = translationFile(language);
        QTranslator* english = loaded([&file](QTranslator& t) { return !file.isEmpty() && t.load(file); });
        if (english) {
            ours.store(english);
            zel::installTranslationLookup(&lookUp);
        } else {
            missing += "useLanguage: zelterminal_en.qm not found, the texts stay German\n";
            language = Language::German;
        }
    }
    // Qt's texts are English already; German needs its translation.
    if (language == Language::German) {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        qts.store(loaded([&folder](QTranslator& t) {
            return t.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder);
        }));
        if (!qts.load()) missing += "useLanguage: qtbase_de not found in " + folder.toStdString() + "\n";
    }
    chosen.store(static_cast<int>(language));
}

Language languageInUse() {
    const int language = chosen.load();
    return language < 0 ? languageFromEnvironment() : static_cast<Language>(language);
}

}  // namespace zel::qt

QTranslator* installQtTranslation(QCoreApplication& app) {
    (void)app;
    using namespace zel::qt;
    if (chosen.load() < 0) useLanguage(languageFromEnvironment());
    for (size_t start = 0, end; (end = missing.find('\n', start)) != std::string::npos; start = end + 1)
        zel::logLine(missing.substr(start, end - start));
    missing.clear();
    if (QTranslator* english = ours.load()) QCoreApplication::installTranslator(english);
    QTranslator* german = qts.load();
    if (german) QCoreApplication::installTranslator(german);
    return german;
}
