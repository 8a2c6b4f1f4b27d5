// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Translate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Rows hold a text, its arguments and the expected result. Numbers count from 1, so "%2 of %1"
// with {"5", "3"} gives "3 of 5".
TEST(FillIn, PutsEachArgumentInPlaceOnce) {
    struct Case {
        const char* text;
        // Owns nothing: the array behind it lives as long as the row in `cases`, so a Case copied
        // out of that table must not outlive it.
        std::initializer_list<std::string_view> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%1 von %2", {"3", "5"}, "3 von 5"},
        {"%2 of %1", {"5", "3"}, "3 of 5"},
        {"„%1“ und „%1“", {"a"}, "„a“ und „a“"},
        // An argument that holds a marker stays as it is.
        {"%1 %2", {"%2", "x"}, "%2 x"},
        // Markers without an argument, a lone %, %0 and a trailing % stay.
        {"%1 %3", {"a", "b"}, "a %3"},
        {"100 % %0 %", {"a"}, "100 % %0 %"},
        {"", {"a"}, ""},
        {"%1", {""}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(zel::fillIn(c.text, c.args), c.expected) << c.text;
}

TEST(Translate, GermanWithoutALookupAndWhereTheLookupHasNone) {
    EXPECT_EQ(zel::translate("Ctx", "Verbinden"), "Verbinden");
    // The lookup holds for the whole process from here until it is replaced; nullopt makes
    // translate fall back to the German source.
    zel::installTranslationLookup([](const char* context, const char* source) -> std::optional<std::string> {
        if (std::string(context) == "Ctx" && std::string(source) == "Verbinden") return "Connect";
        return std::nullopt;
    });
    EXPECT_EQ(zel::translate("Ctx", "Verbinden"), "Connect");
    EXPECT_EQ(zel::translate("Other", "Verbinden"), "Verbinden");
    EXPECT_EQ(zel::translate("Ctx", "Trennen"), "Trennen");
    // The lookup builds a std::string from its context, so a null one must not reach it.
    EXPECT_EQ(zel::translate(nullptr, "Trennen"), "Trennen");
    EXPECT_EQ(zel::translate("Ctx", nullptr), "");
    // Later tests in this process would otherwise still see "Connect".
    zel::installTranslationLookup(nullptr);
    EXPECT_EQ(zel::translate("Ctx", "Verbinden"), "Verbinden");
}

}  // namespace
