// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/GlyphStore.h"

#include "platform/Log.h"
#include "runtime/windows/CellCodes.h"

#include <atomic>
#include <cstdio>

namespace {

// Atomic because installing and drawing may happen on different threads. Null means no loader yet,
// which loadLocked does not record as a missing file.
std::atomic<zel::windows::GlyphPageLoader> installedLoader{nullptr};

// Indexed by the numeric value of Face, so the order must match that enum.
constexpr const char* kFaceNames[] = {"MenloRegular", "MenloBold", "MenloItalic", "MenloBoldItalic"};

using zel::windows::Face;

// The faces to try in turn: a face without a character gives way to a plainer one.
struct Chain {
    Face faces[3];
    int count;
    // The pointers lead into the Chain itself. A range-for over chainOf(...) keeps the temporary
    // alive for the whole loop; a saved begin() would dangle.
    const Face* begin() const { return faces; }
    const Face* end() const { return faces + count; }
};

// Each chain starts with the requested face and ends with Regular; BoldItalic falls back to Bold
// and skips Italic.
Chain chainOf(Face face) {
    switch (face) {
    case Face::Bold: return {{Face::Bold, Face::Regular}, 2};
    case Face::Italic: return {{Face::Italic, Face::Regular}, 2};
    case Face::BoldItalic: return {{Face::BoldItalic, Face::Bold, Face::Regular}, 3};
    default: return {{Face::Regular}, 1};
    }
}

uint64_t keyOf(int64_t width, int64_t height, Face face, uint32_t page, bool wide) {
    // Width fills the top 16 bits, then 16 of height, 8 of face, 1 for wide and 23 of page. Bold
    // 16 x 32, page 0x25, gives 0x0010002001000025.
    return static_cast<uint64_t>(width & 0xFFFF) << 48 | static_cast<uint64_t>(height & 0xFFFF) << 32 |
           static_cast<uint64_t>(face) << 24 | uint64_t{wide} << 23 | (page & 0x7FFFFF);
}

// Whether the window font can show cell c: grey, with the cell inside it.
bool fontHasCell(const t_Font& f, uint8_t c) {
    const int64_t cellBytes = f.Width * f.Height;
    // Data is indexed by the character itself, not from Start: in a 16 x 32 font, cell 65 needs 66
    // * 512 = 33792 bytes.
    return f.present() && f.Format == kFontFormatGrey && f.Start <= c && c <= f.End && cellBytes > 0 &&
           (int64_t{c} + 1) * cellBytes <= static_cast<int64_t>(f.Data.size());
}

// The cell that shows exactly this character, if any.
std::optional<uint8_t> exactCell(char32_t cp) {
    const uint8_t c = CellCodeOf(cp);
    // CellCodeOf may answer with a similar shape, so the way back decides: "≤" becomes "<", which
    // does not map back to "≤".
    if (CellCodePoint(c) != cp) return std::nullopt;
    return c;
}

// The cell shown when no face has the character: the nearest shape the 256
// cells know, else the replacement.
uint8_t nearestCell(char32_t cp) {
    if (cp >= 0x7F && cp <= 0x9F) return kCellReplacement;  // DEL and the C1 controls
    return CellCodeOf(cp);
}

}  // namespace

namespace zel::windows {
// Entries already cached, misses included, are not touched, and a store built with its own loader
// ignores this one.
void InstallGlyphPageLoader(GlyphPageLoader loader) { installedLoader.store(loader); }
GlyphPageLoader InstalledGlyphPageLoader() { return installedLoader.load(); }

GlyphStore::GlyphStore(Loader loader, size_t budgetBytes) : loader_(std::move(loader)), budget_(budgetBytes) {}

std::string GlyphStore::pageFileName(Face face, int64_t cellWidth, int64_t cellHeight, uint32_t page, bool wide) {
    std::string name = std::string(kFaceNames[static_cast<int>(face) & 3]) + " " + std::to_string(cellWidth) + "x" +
                       std::to_string(cellHeight);
    // Only the narrow page 0 goes without a suffix; a wide page 0 becomes " U+00 wide".
    if (page != 0 || wide) {
        char number[16];
        std::snprintf(number, sizeof number, " U+%02X", static_cast<unsigned>(page));
        name += number;
        if (wide) name += " wide";
    }
    return name + ".font";
}

// Tries the exact cell, then the pages, then the nearest cell, and finally a made substitute, each
// along the face chain except the last. The mutex must not be held on entry to page(), which takes
// it itself.
Glyph GlyphStore::glyph(const t_Font& font, Face face, char32_t cp, bool wide) {
    const int cells = wide ? 2 : 1;
    // A cell of a face's 256, regular ones straight from the window font.
    auto fromCells = [&](Face f, uint8_t c, Glyph& out) {
        if (f == Face::Regular) {
            if (!fontHasCell(font, c)) return false;
            // The empty hold means these pixels belong to the font, so the caller must keep the
            // font alive while using the glyph.
            out = {font.Data.data() + static_cast<size_t>(c) * font.Width * font.Height,
                   font.Width,
                   font.Height,
                   1,
                   f,
                   false,
                   nullptr};
            return true;
        }
        // The 256 cells of the other faces are stored as their narrow page 0.
        const PagePtr p = page(font, f, 0, false);
        if (!p) return false;
        out = {p->glyph(c), p->Width, p->Height, 1, f, false, p};
        return true;
    };

    Glyph out;
    if (!wide)
        if (const std::optional<uint8_t> c = exactCell(cp))
            for (Face f : chainOf(face))
                if (fromCells(f, *c, out)) return out;
    // Page numbers start at 1 here, since page 0 is the cells tried above. U+2580 is glyph 0x80 of
    // page 0x25.
    if (cp >= 0x100 && cp <= 0x10FFFF)
        for (Face f : chainOf(face)) {
            const PagePtr p = page(font, f, cp >> 8, wide);
            if (p && p->has(cp & 0xFF)) return {p->glyph(cp & 0xFF), p->Width, p->Height, cells, f, false, p};
        }
    // A wide character skips this, as a one-cell shape would not fill its two cells.
    if (!wide) {
        const uint8_t c = nearestCell(cp);
        for (Face f : chainOf(face))
            if (fromCells(f, c, out)) {
                out.replacement = c == kCellReplacement;
                return out;
            }
    }
    std::lock_guard lock(mutex_);
    const PagePtr p = substitute(font, cells);
    return {p->glyph(0), p->Width, p->Height, cells, Face::Regular, true, p};
}

GlyphStore::PagePtr GlyphStore::page(const t_Font& font, Face face, uint32_t page, bool wide) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(keyOf(font.Width, font.Height, face, page, wide));
    if (it != entries_.end()) {
        // Refreshed on every hit, as evictLocked drops the page with the smallest value.
        it->second.lastUse = ++tick_;
        return it->second.page;
    }
    // The loader runs with the mutex held, so two threads cannot read the same page twice, but a
    // loader that calls back into this store would deadlock.
    return loadLocked(font, face, page, wide);
}

GlyphStore::PagePtr GlyphStore::loadLocked(const t_Font& font, Face face, uint32_t page, bool wide) {
    const GlyphPageLoader installed = loader_ ? nullptr : InstalledGlyphPageLoader();
    if (!loader_ && !installed) return nullptr;  // not known yet whether the file exists: ask again later
    const std::string name = pageFileName(face, font.Width, font.Height, page, wide);
    ++stats_.filesAsked;
    std::optional<GlyphPage> loaded = loader_ ? loader_(name) : installed(name);
    const int cells = wide ? 2 : 1;
    PagePtr result;
    if (loaded) {
        const GlyphPage& p = *loaded;
        // GlyphPage::glyph does no bounds check and relies on this test. For a 16 x 32 font a wide
        // page must be 32 x 32 with 256 * 1024 = 262144 bytes.
        const bool fits = p.FirstCodePoint == page << 8 && p.Cells == cells && p.Height == font.Height &&
                          p.Width == cells * font.Width && p.Width > 0 &&
                          p.Data.size() == static_cast<size_t>(256 * p.Width * p.Height);
        if (fits)
            result = std::make_shared<const GlyphPage>(std::move(*loaded));
        else
            zel::logLine("GlyphStore: glyph page \u201E" + name + "\u201C does not fit the font");
    }
    // A miss is stored as null, so the file is not asked for again until clear().
    entries_[keyOf(font.Width, font.Height, face, page, wide)] = {result, ++tick_};
    if (result) {
        stats_.bytesHeld += result->Data.size();
        ++stats_.pagesHeld;
        evictLocked();
    }
    return result;
}

void GlyphStore::evictLocked() {
    // The last page stays even when it alone exceeds the budget. Having more than one page also
    // guarantees that the scan finds a candidate; null entries are skipped because they hold no
    // pixels.
    while (stats_.bytesHeld > budget_ && stats_.pagesHeld > 1) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.page && (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        // A glyph still in use keeps its page's pixels until it lets go.
        stats_.bytesHeld -= oldest->second.page->Data.size();
        --stats_.pagesHeld;
        entries_.erase(oldest);
    }
}

// Needs the mutex held by the caller. The shapes lie outside the budget and its counts, and stay
// until clear().
GlyphStore::PagePtr GlyphStore::substitute(const t_Font& font, int cells) {
    const uint64_t key = keyOf(font.Width, font.Height, Face::Regular, 0, cells == 2);
    if (const auto it = substitutes_.find(key); it != substitutes_.end()) return it->second;
    // The window font's replacement shape, centred across the cells; an
    // outlined box when the font has none.
    GlyphPage p;
    p.Cells = cells;
    p.Width = std::max<int64_t>(cells * font.Width, 1);
    p.Height = std::max<int64_t>(font.Height, 1);
    p.Present[0] = 0x80;
    // Room for a single glyph, so only glyph(0) may be read from this page.
    p.Data.assign(static_cast<size_t>(p.Width * p.Height), 0);
    if (fontHasCell(font, kCellReplacement)) {
        const uint8_t* src = font.Data.data() + static_cast<size_t>(kCellReplacement) * font.Width * font.Height;
        // A 16-pixel shape across two cells starts at (32 - 16) / 2 = 8; across one cell at 0.
        const int64_t left = (p.Width - font.Width) / 2;
        for (int64_t y = 0; y < font.Height; ++y)
            for (int64_t x = 0; x < font.Width; ++x) p.Data[y * p.Width + left + x] = src[y * font.Width + x];
    } else {
        for (int64_t y = 0; y < p.Height; ++y)
            for (int64_t x = 0; x < p.Width; ++x)
                if (y == 1 || y == p.Height - 2 || x == 1 || x == p.Width - 2) p.Data[y * p.Width + x] = 255;
    }
    PagePtr made = std::make_shared<const GlyphPage>(std::move(p));
    substitutes_[key] = made;
    return made;
}

GlyphStore::Stats GlyphStore::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

// Glyphs already handed out keep their pages through hold. filesAsked and the use counter run on.
void GlyphStore::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    substitutes_.clear();
    stats_.pagesHeld = 0;
    stats_.bytesHeld = 0;
}

GlyphStore& glyphStore() {
    static GlyphStore store;
    return store;
}

}  // namespace zel::windows
