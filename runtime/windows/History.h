// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines that left the top of the terminal window: each keeps its own
// cells (character byte, colour byte, plane word, marks), as many as its
// window was wide then, so a later change of the window's size leaves them as
// they were. A ring of at most capacity() lines; the oldest goes first, and
// a full ring reuses its storage, so a flood costs no allocation per line.
// Guarded by the runtime lock (VideoMemory.h) like the window table.
#include "runtime/windows/CellCodes.h"
#include "runtime/windows/CellPlane.h"
#include "runtime/windows/CellWord.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zel::windows {

struct HistoryLine {
    std::vector<uint8_t> chars, colours;
    std::vector<uint32_t> words;  // empty: every word 0, or as `renditions` gives it
    // With `words` empty, a cell's rendition: its word is its byte's shape
    // with it (0: word 0). Lines printed with renditions alone, most of
    // those that have any, keep a byte per cell instead of four.
    std::vector<uint8_t> renditions;
    std::vector<std::pair<uint32_t, CellMarks>> marks;  // (cell, its marks) of cells with kWordMark

    int64_t cells() const { return static_cast<int64_t>(chars.size()); }
    uint32_t word(int64_t cell) const {
        if (cell < 0 || cell >= cells()) return 0;
        const auto c = static_cast<size_t>(cell);
        if (!words.empty()) return words[c];
        if (renditions.empty() || renditions[c] == 0) return 0;
        return CellCodePoint(chars[c]) | RenditionBits(renditions[c]);
    }
    // Stores a cell's word the compact way while it can.
    void setWord(int64_t cell, uint32_t word);
    // The words of all cells at once, from a row of the plane (`count`
    // of them, the rest 0), the compact way when every one allows it.
    void setWords(const uint32_t* row, int64_t count);
    CellMarks marksOf(int64_t cell) const;
    char32_t mark(int64_t cell) const { return marksOf(cell).Mark[0]; }
    // Back to `count` cells of `ch` in `colour`, words and marks gone; the
    // storage stays.
    void reset(int64_t count, uint8_t ch, uint8_t colour);
    // `count` cells whose bytes the caller writes next, words and marks gone.
    void resize(int64_t count);
};

class History {
public:
    static constexpr int64_t kDefaultLines = 10'000;
    static constexpr int64_t kMostLines = 100'000;
    static constexpr int64_t kMostCells = 1024;  // per line; a wider window's line is cut

    int64_t capacity() const { return capacity_; }
    // Held to 0..kMostLines; the oldest lines beyond it are dropped and their
    // storage given back.
    void setCapacity(int64_t lines);

    int64_t size() const { return static_cast<int64_t>(ring_.size()); }
    // Line `i`, 0 the oldest; the caller keeps 0 <= i < size().
    const HistoryLine& line(int64_t i) const { return ring_[slot(i)]; }
    HistoryLine& line(int64_t i) { return ring_[slot(i)]; }
    // A new newest line of `count` cells (held to kMostCells) of `ch` in
    // `colour`, for the caller to fill; nullptr when the capacity is 0.
    HistoryLine* push(int64_t count, uint8_t ch, uint8_t colour);
    // The same with bytes left for the caller to write, every one of them.
    HistoryLine* pushUnfilled(int64_t count);
    // Every line gone, storage given back; the count of lines ever added stays.
    void clear();
    // Lines ever added: a view scrolled back stays on its lines by this count.
    uint64_t added() const { return added_; }

private:
    std::size_t slot(int64_t i) const { return (head_ + static_cast<std::size_t>(i)) % ring_.size(); }

    std::vector<HistoryLine> ring_;
    std::size_t head_ = 0;  // the oldest line once the ring is full
    int64_t capacity_ = kDefaultLines;
    uint64_t added_ = 0;
};

// The terminal window's history (window 0); hold the runtime lock.
History& TerminalHistory();
inline constexpr uint8_t kHistoryWindow = 0;

}  // namespace zel::windows
