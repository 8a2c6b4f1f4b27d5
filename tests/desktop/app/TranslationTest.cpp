// SPDX-License-Identifier: GPL-3.0-or-later
// English beside German: the .ts holds an English text for every German one
// and is what lupdate makes of the sources today; the language choice; the
// texts of every layer, menus included, follow it.
#include "desktop/app/QtTranslation.h"
#include "desktop/platform/MenuBar.h"
#include "events/MenuBar.h"
#include "platform/Translate.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zel::qt::Language;

const QString kTs = QStringLiteral(ZEL_PROJECT_SOURCE_DIR "/translations/zelterminal_en.ts");

// A file that cannot be opened reads as empty. For the .ts file that would show in the count of
// messages further down.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects the placeholders %1 to %9 as a set, so their order and repetition do not count: "%1 von
// %2" and "%2: %1" give the same result. A translation may move its placeholders but not lose or
// add one.
QSet<QString> markers(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : marker.globalMatch(text)) found.insert(m.captured());
    return found;
}

// Restores German for the tests that follow, whatever a test chose.
class TranslationTest : public ::testing::Test {
protected:
    // The language is a setting of the whole process, so it has to be put back even after a failed
    // test.
    void TearDown() override { zel::qt::useLanguage(Language::German); }
};

TEST_F(TranslationTest, TheTsIsWhatLupdateMakesOfTheSources) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
    QProcess lupdate;
    // The script gets a path in the temporary directory, which vanishes with the test. The file in
    // the source tree is only read for the comparison.
    lupdate.start(QStringLiteral("bash"), {QStringLiteral(ZEL_PROJECT_SOURCE_DIR "/tools/update-translations.sh"),
                                           QStringLiteral("--check"), fresh});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    // Status 77 stands for a missing tool and has to be looked at before the check for 0, or
    // machines without lupdate would fail instead of skipping.
    if (lupdate.exitCode() == 77) GTEST_SKIP() << "lupdate missing";
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    EXPECT_EQ(readAll(fresh), readAll(kTs)) << "translations/zelterminal_en.ts is stale: run "
                                               "tools/update-translations.sh and translate the new texts";
}

TEST_F(TranslationTest, EveryGermanTextHasAnEnglishOneWithTheSamePlaceholders) {
    QXmlStreamReader xml(readAll(kTs));
    QString context, source;
    int messages = 0;
    // The context name and the source text come before their translation in the file, so the last
    // values read belong to the translation at hand.
    while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
        if (!xml.isStartElement()) continue;
        // readElementText() moves on to the end of the element but the name stays the same, so the
        // next two comparisons do not match by accident.
        if (xml.name() == QLatin1String("name")) context = xml.readElementText();
        if (xml.name() == QLatin1String("source")) source = xml.readElementText();
        if (xml.name() != QLatin1String("translation")) continue;
        ++messages;
        // The attributes must be read before the text, because readElementText() leaves the start
        // element they belong to. A type such as "unfinished" marks a text that is not ready for
        // use.
        const QString type = xml.attributes().value(QLatin1String("type")).toString();
        const QString english = xml.readElementText();
        const std::string where = (context + QStringLiteral(": ") + source).toStdString();
        EXPECT_TRUE(type.isEmpty()) << where << " is " << type.toStdString();
        EXPECT_FALSE(english.isEmpty()) << where << " has no English text";
        EXPECT_EQ(markers(english), markers(source)) << where;
    }
    // A parse error also ends the loop, so it has to be told apart from the normal end. The count
    // below keeps the test from passing on a file with hardly any messages.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(messages, 100);
}

TEST_F(TranslationTest, TheOverrideWinsThenTheLocalesLanguage) {
    struct Case {
        const char* override;
        const char* locale;
        Language expected;
    };
    // Only the exact overrides "en" and "de" count. With "fr" or "EN" the locale decides, so "EN"
    // with de_DE still gives German. A locale in German of any country gives German, and the
    // others, "C" included, give English.
    const Case cases[] = {
        {"", "de_DE", Language::German},   {"", "de_AT", Language::German},   {"", "en_US", Language::English},
        {"", "C", Language::English},      {"", "fr_FR", Language::English},  {"en", "de_DE", Language::English},
        {"de", "en_GB", Language::German}, {"fr", "de_CH", Language::German}, {"EN", "de_DE", Language::German},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zel::qt::languageOf(QString::fromUtf8(c.override), QString::fromUtf8(c.locale)), c.expected)
            << c.override << " / " << c.locale;
}

TEST_F(TranslationTest, EveryLayerSpeaksTheChosenLanguage) {
    // Without the built file the English pass could only show German texts, so the test stops here
    // with a clear reason.
    ASSERT_FALSE(zel::qt::translationFile(Language::English).isEmpty()) << "zelterminal_en.qm not built";
    struct Case {
        Language language;
        const char* button;
        const char* window3;
        const char* preferences;
    };
    for (const Case& c : {Case{Language::German, "Verbinden", "Fenster 3 zeigen", "Einstellungen zeigen"},
                          Case{Language::English, "Connect", "Show Window 3", "Show Preferences"}}) {
        // The language comes first, as the translator is installed for the language in use. The
        // menu bar is built anew in each pass and so takes the texts of that pass.
        zel::qt::useLanguage(c.language);
        installQtTranslation(*QCoreApplication::instance());
        EXPECT_EQ(zel::qt::languageInUse(), c.language);
        // A layer without Qt, before and beside the application.
        EXPECT_EQ(zel::translate("ZelTerminalController", "Verbinden"), c.button);
        // The menus show the translation and still report the German title
        // the runtime looks items up by.
        const std::unique_ptr<QMenuBar> bar(zel::qt::makeMenuBar(zel::events::ApplicationMenuBar(), {}));
        QAction* window3 = nullptr;
        QAction* preferences = nullptr;
        for (QAction* menu : bar->actions())
            for (QAction* item : menu->menu()->actions()) {
                // Items are searched by the text they show, so finding them already proves the
                // translation.
                if (item->text() == QString::fromUtf8(c.window3)) window3 = item;
                if (item->text() == QString::fromUtf8(c.preferences)) preferences = item;
            }
        ASSERT_NE(window3, nullptr) << c.window3;
        ASSERT_NE(preferences, nullptr) << c.preferences;
        // The expected titles are the same in both passes: what the runtime gets must not depend
        // on the language shown.
        EXPECT_EQ(zel::qt::selectionOf(window3).Item.Title, "Fenster 3 zeigen");
        EXPECT_EQ(zel::qt::selectionOf(preferences).MenuTitle, "Fenster");
    }
}

}  // namespace
