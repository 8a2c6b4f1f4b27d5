// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Glyphs beyond a window font's 256 cells: the bold, italic and bold italic
// faces and the glyph pages of every face, read from their files when first
// asked for (never before: text that the 256 cells show needs none), kept
// within a memory budget, least recently used given back first.
//
// Faces and pages are found by the window font's cell size, "MenloBold
// 16x32.font" for the bold face's 256 cells of a 16 x 32 font, "MenloBold
// 16x32 U+25.font" for its page of U+2500..U+25FF and "... U+4E wide.font"
// for one two cells wide (see pageFileName). The regular face's 256 cells
// are the window font itself.
//
// Thread-safe: the program thread draws while the main thread renders.
#include "runtime/windows/Font.h"
#include "runtime/windows/GlyphPage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace zel::windows {

enum class Face : uint8_t { Regular, Bold, Italic, BoldItalic };

constexpr Face faceOf(bool bold, bool italic) {
    return bold ? (italic ? Face::BoldItalic : Face::Bold) : (italic ? Face::Italic : Face::Regular);
}

// What to draw for one character.
struct Glyph {
    const uint8_t* coverage = nullptr;  // Width x Height grey levels, row by row: 0 paper .. 255 ink
    int64_t width = 0, height = 0;      // pixels: cells x the font's cell width, its cell height
    int cells = 1;                      // 1, or 2 for a wide character
    // The face it comes from: one without the character gives way to a
    // plainer one (bold italic to bold, then regular).
    Face face = Face::Regular;
    // No face has the character: the replacement shape (a one-cell stand-in
    // the 256 cells know, like "<" for "≤", is not one).
    bool replacement = false;
    // Keeps a loaded page's pixels while the glyph is in use. Glyphs from the
    // window font itself point into it: they last as long as the font does.
    std::shared_ptr<const void> hold;
};

class GlyphStore {
public:
    using Loader = std::function<std::optional<GlyphPage>(const std::string& fileName)>;
    static constexpr size_t kDefaultBudget = size_t{32} << 20;

    // Without a loader the store uses the installed one (InstallGlyphPageLoader).
    explicit GlyphStore(Loader loader = {}, size_t budgetBytes = kDefaultBudget);

    // The glyph of codePoint in the face, for a window with this font (its cell
    // size, and its 256 cells as the regular face's), one cell wide or, wide,
    // two. Always a glyph: a character no face has gives the replacement shape
    // (wide: across both cells). A grey font (Format 2) of 256 cells is expected.
    Glyph glyph(const t_Font& font, Face face, char32_t codePoint, bool wide);

    struct Stats {
        size_t filesAsked = 0;  // loader calls, a missing file included
        size_t pagesHeld = 0;
        size_t bytesHeld = 0;
    };
    Stats stats() const;
    // Forgets every page; each is read again when next asked for.
    void clear();

    // "Menlo<Face> <W>x<H>.font" for page 0 (the 256 cells), "Menlo<Face>
    // <W>x<H> U+<page in hex, two digits at least>[ wide].font" for the others.
    static std::string pageFileName(Face face, int64_t cellWidth, int64_t cellHeight, uint32_t page, bool wide);

private:
    using PagePtr = std::shared_ptr<const GlyphPage>;
    struct Entry {
        PagePtr page;  // null: no such file, or one that does not fit
        uint64_t lastUse = 0;
    };

    PagePtr page(const t_Font& font, Face face, uint32_t page, bool wide);
    PagePtr loadLocked(const t_Font& font, Face face, uint32_t page, bool wide);
    PagePtr substitute(const t_Font& font, int cells);
    void evictLocked();

    Loader loader_;
    size_t budget_;
    mutable std::mutex mutex_;
    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<uint64_t, PagePtr> substitutes_;  // replacement shapes made here
    uint64_t tick_ = 0;
    Stats stats_;
};

// The process's store.
GlyphStore& glyphStore();

}  // namespace zel::windows
