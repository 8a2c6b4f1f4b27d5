// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// User texts are written in German, which is also their source text for a
// translation. The layers without Qt mark them with QT_TRANSLATE_NOOP (the
// name Qt's lupdate looks for, defined exactly as Qt defines it) and pass
// them through translate() where they are made; the desktop installs the
// lookup. Without one, the German text is used as it is.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace zel {

// The translation of source in context; nothing when there is none.
using TranslationLookup = std::optional<std::string> (*)(const char* context, const char* source);

// Any thread; nullptr removes the lookup.
void installTranslationLookup(TranslationLookup lookup);

// The text in the chosen language: source itself when no lookup is installed
// or the lookup has no translation.
std::string translate(const char* context, const char* source);

// Replaces %1..%9 in text by the arguments, in one pass (an argument that
// itself holds "%2" stays as it is). A marker without an argument stays.
// Texts with figures or names are translated first and filled in after, so
// that a translation can put them where its language wants them.
std::string fillIn(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace zel
