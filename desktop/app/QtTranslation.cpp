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
#include <optional>

namespace zel::qt {
namespace {

// Loaded once before the threads start and never freed: the program thread
// may translate until the process ends.
QTranslator* ours = nullptr;
QTranslator* qts = nullptr;
std::atomic<int> chosen{-1};

std::optional<std::string> lookUp(const char* context, const char* source) {
    QTranslator* translator = ours;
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

// The translator in slot with what load() loaded into it; none when it failed.
template <typename Load>
QTranslator* loaded(QTranslator*& slot, Load load) {
    if (!slot) slot = new QTranslator;
    if (!load(*slot)) {
        delete slot;
        slot = nullptr;
    }
    return slot;
}

}  // namespace

Language languageOf(const QString& override, const QString& localeName) {
    if (override == QLatin1String("de")) return Language::German;
    if (override == QLatin1String("en")) return Language::English;
    return localeName.startsWith(QLatin1String("de")) ? Language::German : Language::English;
}

Language languageFromEnvironment() {
    // Qt reads LC_ALL, LC_MESSAGES and LANG itself, whether or not the
    // locale is installed.
    return languageOf(qEnvironmentVariable("ZELTERMINAL_LANG"), QLocale::system().name());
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
    if (ours) QCoreApplication::removeTranslator(ours);
    if (qts) QCoreApplication::removeTranslator(qts);
    zel::installTranslationLookup(nullptr);
    if (language == Language::English &&
        !loaded(ours, [file = translationFile(language)](QTranslator& t) { return !file.isEmpty() && t.load(file); })) {
        zel::logLine("useLanguage: zelterminal_en.qm not found, the texts stay German");
        language = Language::German;
    }
    if (language == Language::German) {
        delete ours;
        ours = nullptr;
    }
    // Qt's texts are English already; German needs its translation.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == Language::German && !loaded(qts, [&folder](QTranslator& t) {
            return t.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder);
        })) {
        zel::logLine("useLanguage: qtbase_de not found in " + folder.toStdString());
    }
    if (language == Language::English) {
        delete qts;
        qts = nullptr;
    }
    if (ours) zel::installTranslationLookup(&lookUp);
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
    if (ours) QCoreApplication::installTranslator(ours);
    if (qts) QCoreApplication::installTranslator(qts);
    return qts;
}
