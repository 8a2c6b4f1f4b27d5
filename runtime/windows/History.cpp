// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/windows/History.h"

#include <algorithm>

namespace zel::windows {

CellMarks HistoryLine::marksOf(int64_t cell) const {
    for (const auto& [at, m] : marks)
        if (at == cell) return m;
    return {};
}

void HistoryLine::setWord(int64_t cell, uint32_t word) {
    if (cell < 0 || cell >= cells()) return;
    const auto c = static_cast<size_t>(cell);
    const uint8_t rendition = WordRendition(word);
    // The byte's shape with a rendition: a byte of it is enough.
    if (words.empty() && (word == 0 || (rendition != 0 && (word & ~kWordRendition) == CellCodePoint(chars[c])))) {
        if (rendition == 0 && renditions.empty()) return;
        if (renditions.empty()) renditions.assign(chars.size(), 0);
        renditions[c] = rendition;
        return;
    }
    if (words.empty()) {
        // From now on every word in full, those stored compactly so far too.
        std::vector<uint32_t> full(chars.size());
        for (size_t i = 0; i < chars.size(); ++i) full[i] = this->word(static_cast<int64_t>(i));
        words = std::move(full);
        renditions.clear();
    }
    words[c] = word;
}

void HistoryLine::setWords(const uint32_t* row, int64_t count) {
    words.clear();
    renditions.clear();
    const size_t n = static_cast<size_t>(std::clamp<int64_t>(count, 0, cells()));
    if (!row || n == 0) return;
    // One pass decides: nothing to keep, a rendition byte per cell (a word
    // that is its byte's shape with a rendition, or 0), or every word.
    bool any = false, compact = true;
    for (size_t c = 0; c < n; ++c) {
        const uint32_t word = row[c];
        any |= word != 0;
        compact &= word == 0 || (WordRendition(word) != 0 && (word & ~kWordRendition) == kCellCodePoints[chars[c]]);
    }
    if (!any) return;
    if (compact) {
        renditions.assign(chars.size(), 0);
        for (size_t c = 0; c < n; ++c) renditions[c] = WordRendition(row[c]);
    } else {
        words.assign(chars.size(), 0);
        std::copy_n(row, n, words.begin());
    }
}

void HistoryLine::reset(int64_t count, uint8_t ch, uint8_t colour) {
    chars.assign(static_cast<size_t>(count), ch);
    colours.assign(static_cast<size_t>(count), colour);
    words.clear();
    renditions.clear();
    marks.clear();
}

void HistoryLine::resize(int64_t count) {
    chars.resize(static_cast<size_t>(count));
    colours.resize(static_cast<size_t>(count));
    words.clear();
    renditions.clear();
    marks.clear();
}

void History::setCapacity(int64_t lines) {
    const int64_t wanted = std::clamp<int64_t>(lines, 0, kMostLines);
    if (wanted < size()) {
        // The newest `wanted` lines, oldest first, in a ring of their own.
        std::vector<HistoryLine> kept;
        kept.reserve(static_cast<size_t>(wanted));
        for (int64_t i = size() - wanted; i < size(); ++i) kept.push_back(std::move(line(i)));
        ring_ = std::move(kept);
        head_ = 0;
    } else if (size() == capacity_ && head_ != 0) {
        // A full ring that may grow again: oldest first, so that push_back appends.
        std::rotate(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(head_), ring_.end());
        head_ = 0;
    }
    capacity_ = wanted;
}

HistoryLine* History::push(int64_t count, uint8_t ch, uint8_t colour) {
    HistoryLine* line = pushUnfilled(count);
    if (line) line->reset(line->cells(), ch, colour);
    return line;
}

HistoryLine* History::pushUnfilled(int64_t count) {
    if (capacity_ <= 0) return nullptr;
    const int64_t cells = std::clamp<int64_t>(count, 0, kMostCells);
    ++added_;
    if (size() < capacity_) {
        ring_.emplace_back().resize(cells);
        return &ring_.back();
    }
    HistoryLine& reused = ring_[head_];
    head_ = (head_ + 1) % ring_.size();
    reused.resize(cells);
    return &reused;
}

void History::clear() {
    std::vector<HistoryLine>().swap(ring_);
    head_ = 0;
}

History& TerminalHistory() {
    static History history;
    return history;
}

}  // namespace zel::windows
