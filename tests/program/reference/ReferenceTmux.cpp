// SPDX-License-Identifier: GPL-3.0-or-later
// The screen of a byte sample against tmux as the reference terminal: the
// same bytes replayed by zelterminal (ANSI/VT100, UTF-8, 80 x 24) and shown
// by a detached tmux pane of 80 x 24, the two screens compared row by row.
//
//   reference_tmux ZELTERMINAL RESOURCE_DIR SAMPLE_FOLDER NAME
//
// SAMPLE_FOLDER/samples.txt names each sample and what is compared: "text"
// (each row's characters) or "text+attributes" (also each column's
// attributes and colours). SAMPLE_FOLDER/known-differences.txt lists the
// rows that differ today, with their cause.
//
// Exit status: 0 the screens match; 1 a row differs that no known difference
// lists, or a listed row matches now (the list must stay true); 77 skipped:
// tmux is missing, or exactly the listed rows differ.
//
// zelterminal's attributes come from an option `--screen-cells FILE` that
// writes the screen in the form of `tmux capture-pane -p -e` (rows of text
// with SGR sequences); until its `--help` names that option, the attributes
// layer counts as different.
#include "ChildProcess.h"
#include "PaneText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 24;
constexpr int kSkipped = 77;
// Each side's whole run; tmux's pane ends by itself some time after it.
constexpr auto kTimeLimit = std::chrono::seconds(120);
constexpr const char* kPaneLifetime = "300";
constexpr auto kPanePoll = std::chrono::milliseconds(10);
// Both sides start from a reset terminal (zelterminal shows its banner first).
constexpr const char* kPrefix = "\033c";
constexpr const char* kScreenCellsOption = "--screen-cells";

enum class Layer { Text, Attributes };

struct Sample {
    std::string name;
    bool attributes = false;
    fs::path file;
};

struct KnownDifference {
    std::string sample;
    Layer layer;
    std::set<int> rows;  // from 1
    std::string cause;
};

const char* layerName(Layer layer) { return layer == Layer::Text ? "text" : "attributes"; }

// "3", "3,7", "1-4,9": rows of the screen; empty when it is not that.
std::set<int> rowList(const std::string& text) {
    std::set<int> rows;
    std::istringstream s(text);
    for (std::string part; std::getline(s, part, ',');) {
        int first = 0;
        int last = 0;
        char dash = 0;
        std::istringstream p(part);
        if (!(p >> first)) return {};
        last = first;
        if (p >> dash && (dash != '-' || !(p >> last))) return {};
        if (first < 1 || last > kRows || first > last) return {};
        for (int r = first; r <= last; ++r) rows.insert(r);
    }
    return rows;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The words of each line of a list file, "#" lines and blank lines left out;
// the rest of a line after `words` words is one last word.
std::vector<std::vector<std::string>> listLines(const fs::path& path, size_t words) {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::vector<std::string> fields;
        for (std::string w; fields.size() < words && s >> w;) fields.push_back(w);
        if (fields.empty() || fields[0][0] == '#') continue;
        std::string rest;
        std::getline(s >> std::ws, rest);
        if (!rest.empty()) fields.push_back(rest);
        out.push_back(fields);
    }
    return out;
}

std::optional<Sample> findSample(const fs::path& folder, const std::string& name, std::string& error) {
    for (const auto& f : listLines(folder / "samples.txt", 2)) {
        if (f[0] != name) continue;
        if (f.size() < 2 || (f[1] != "text" && f[1] != "text+attributes")) {
            error = "samples.txt: " + name + " needs \"text\" or \"text+attributes\"";
            return std::nullopt;
        }
        Sample s{name, f[1] == "text+attributes", folder / (f.size() > 2 ? f[2] : name + ".bytes")};
        if (!fs::is_regular_file(s.file)) {
            error = "samples.txt: no file " + s.file.string();
            return std::nullopt;
        }
        return s;
    }
    error = "samples.txt names no sample " + name;
    return std::nullopt;
}

// Every entry checked against samples.txt, so the list cannot name what is gone.
std::optional<std::vector<KnownDifference>> knownDifferences(const fs::path& folder, std::string& error) {
    std::map<std::string, bool> samples;  // name: compares attributes
    for (const auto& f : listLines(folder / "samples.txt", 2))
        samples[f[0]] = f.size() > 1 && f[1] == "text+attributes";
    std::vector<KnownDifference> out;
    for (const auto& f : listLines(folder / "known-differences.txt", 3)) {
        const auto sample = samples.find(f[0]);
        const bool layerNamed = f.size() > 1 && (f[1] == "text" || f[1] == "attributes");
        const std::set<int> rows = f.size() > 2 ? rowList(f[2]) : std::set<int>{};
        if (sample == samples.end() || !layerNamed || (f[1] == "attributes" && !sample->second) || rows.empty() ||
            f.size() < 4) {
            error = "known-differences.txt: \"" + f[0] +
                    "\" needs a sample of samples.txt, \"text\" or \"attributes\" (of a text+attributes sample), "
                    "rows (\"3,5-7\") and a cause";
            return std::nullopt;
        }
        out.push_back({f[0], f[1] == "text" ? Layer::Text : Layer::Attributes, rows, f[3]});
    }
    return out;
}

std::vector<std::string> baseEnvironment(const fs::path& home) {
    const char* path = std::getenv("PATH");
    return {"PATH=" + std::string(path ? path : "/usr/bin:/bin"), "HOME=" + home.string(), "LANG=C.UTF-8"};
}

bool tmuxPresent(const fs::path& work) {
    const ChildRun run = RunChild({"tmux", "-V"}, baseEnvironment(work), (work / "tmux-version").string(),
                                  std::chrono::steady_clock::now() + kTimeLimit);
    return run.succeeded();
}

// kRows rows of each.
struct Screens {
    std::vector<std::string> text;  // each row's characters, trailing blanks dropped
    std::vector<PaneRow> cells;
    bool attributes = false;  // whether the cells' styles are what the side printed
    std::string error;
};

std::vector<PaneRow> firstRows(std::vector<PaneRow> rows) {
    rows.resize(kRows);
    return rows;
}

std::string trimmed(std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

// zelterminal's replay of `input`: the rows of its screen text, and its
// attributes where it can print them.
Screens zelterminalScreen(const fs::path& app, const fs::path& resources, const fs::path& input, const fs::path& work) {
    Screens out;
    const Deadline deadline = std::chrono::steady_clock::now() + kTimeLimit;
    std::vector<std::string> env = baseEnvironment(work);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("ZELTERMINAL_RESOURCES=" + resources.string());
    // Remembered settings must not choose for the replay.
    env.push_back("XDG_CONFIG_HOME=" + (work / "config").string());
    env.push_back("XDG_RUNTIME_DIR=" + work.string());

    const fs::path help = work / "zelterminal-help";
    RunChild({app.string(), "--help"}, env, help.string(), deadline);
    const bool cells = readFile(help).find(kScreenCellsOption) != std::string::npos;

    const fs::path text = work / "screen.txt";
    const fs::path cellFile = work / "screen-cells.txt";
    const fs::path log = work / "zelterminal.log";
    std::vector<std::string> argv = {
        app.string(), "--replay", input.string(),        "-t",   "ansi",    "--charset",
        "utf8",       "--rows",   std::to_string(kRows), "--cr", "column1", "--screen-text",
        text.string()};
    if (cells) {
        argv.push_back(kScreenCellsOption);
        argv.push_back(cellFile.string());
    }
    const ChildRun run = RunChild(argv, env, log.string(), deadline);
    if (!run.succeeded()) {
        out.error = "zelterminal: " + run.error + "\n" + readFile(log);
        return out;
    }
    // Taken as it is: a control code shown as its picture stays in the row.
    std::istringstream lines(readFile(text));
    for (std::string row; static_cast<int>(out.text.size()) < kRows && std::getline(lines, row);)
        out.text.push_back(trimmed(row));
    if (out.text.size() < static_cast<size_t>(kRows)) {
        out.error = "zelterminal's screen text has " + std::to_string(out.text.size()) + " rows";
        return out;
    }
    out.cells = firstRows({});
    if (cells) {
        out.cells = firstRows(ParsePaneText(readFile(cellFile)));
        for (int r = 0; r < kRows; ++r)
            if (PaneRowText(out.cells[r]) != out.text[r]) {
                out.error = "zelterminal's " + std::string(kScreenCellsOption) + " row " + std::to_string(r + 1) +
                            " is not its screen text";
                return out;
            }
        out.attributes = true;
    }
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream s(text);
    std::vector<std::string> out;
    for (std::string w; s >> w;) out.push_back(w);
    return out;
}

// A tmux server of its own (its socket in the work folder, no configuration
// file), ended when this goes.
class TmuxServer {
public:
    explicit TmuxServer(const fs::path& work) : work_(work), socket_((work / "tmux.socket").string()) {
        env_ = baseEnvironment(work);
        env_.push_back("SHELL=/bin/sh");
    }
    ~TmuxServer() {
        if (started_) run({"kill-server"}, std::chrono::steady_clock::now() + kTimeLimit);
    }
    TmuxServer(const TmuxServer&) = delete;
    TmuxServer& operator=(const TmuxServer&) = delete;

    // tmux's arguments after the socket; the output and the run.
    std::pair<std::string, ChildRun> run(const std::vector<std::string>& args, Deadline deadline) {
        std::vector<std::string> argv = {"tmux", "-S", socket_, "-u", "-f", "/dev/null"};
        argv.insert(argv.end(), args.begin(), args.end());
        const fs::path output = work_ / "tmux-output";
        const ChildRun r = RunChild(argv, env_, output.string(), deadline);
        return {readFile(output), r};
    }
    void started() { started_ = true; }

private:
    fs::path work_;
    std::string socket_;
    std::vector<std::string> env_;
    bool started_ = false;
};

// tmux's screen after `input`, with its attributes.
Screens tmuxScreen(const fs::path& input, const fs::path& work) {
    Screens out;
    const Deadline deadline = std::chrono::steady_clock::now() + kTimeLimit;
    const std::string marker = "zel-reference-" + std::to_string(getpid());
    // The pane's line passes the bytes as they are (no CR added to LF, no
    // echo of the answers tmux gives); then the marker as the pane's title,
    // which tmux takes after every byte before it. CAN ends a sequence the
    // sample left open.
    const std::string script =
        "stty -opost -echo; cat \"$1\"; printf '\\030\\033]2;%s\\007' \"$2\"; exec sleep " + std::string(kPaneLifetime);
    TmuxServer tmux(work);
    // No status line to take a row, the size fixed with no client.
    std::vector<std::string> setup = words("start-server ; set -g status off ; set -g default-size 80x24 ; "
                                           "set -g default-terminal tmux-256color ; new-session -d -s ref -x " +
                                           std::to_string(kColumns) + " -y " + std::to_string(kRows));
    setup.insert(setup.end(), {"/bin/sh", "-c", script, "sh", input.string(), marker});
    auto [startOutput, start] = tmux.run(setup, deadline);
    tmux.started();
    if (!start.succeeded()) {
        out.error = "tmux: " + start.error + "\n" + startOutput;
        return out;
    }
    for (;;) {
        auto [title, poll] = tmux.run({"display-message", "-p", "-t", "ref", "#{pane_title}"}, deadline);
        if (!poll.succeeded()) {
            out.error = "tmux: the pane is gone: " + poll.error + "\n" + title;
            return out;
        }
        if (title == marker + "\n") break;
        if (std::chrono::steady_clock::now() > deadline) {
            out.error = "tmux: the sample did not arrive in time (pane title \"" + title + "\")";
            return out;
        }
        std::this_thread::sleep_for(kPanePoll);
    }
    auto [size, sized] = tmux.run({"display-message", "-p", "-t", "ref", "#{pane_width}x#{pane_height}"}, deadline);
    if (size != std::to_string(kColumns) + "x" + std::to_string(kRows) + "\n") {
        out.error = "tmux: the pane is " + size + " instead of 80x24";
        return out;
    }
    auto [capture, captured] = tmux.run({"capture-pane", "-p", "-e", "-t", "ref"}, deadline);
    if (!captured.succeeded()) {
        out.error = "tmux: " + captured.error + "\n" + capture;
        return out;
    }
    out.cells = firstRows(ParsePaneText(capture));
    for (const PaneRow& row : out.cells) out.text.push_back(PaneRowText(row));
    out.attributes = true;
    return out;
}

std::string rowLabel(int r) {
    std::string n = std::to_string(r + 1);
    return std::string(n.size() < 2 ? 1 : 0, ' ') + n;
}

// Prints the rows that differ in `layer`, each with the cause listed for it;
// returns them (from 1).
std::set<int> showDifferences(Layer layer, const Screens& expected, const Screens& got,
                              const std::map<int, std::string>& causes) {
    std::set<int> differing;
    std::ostringstream lines;
    for (int r = 0; r < kRows; ++r) {
        const PaneRow& e = expected.cells[r];
        const PaneRow& g = got.cells[r];
        std::string shown;
        if (layer == Layer::Text) {
            if (expected.text[r] == got.text[r]) continue;
            shown = "expected: |" + expected.text[r] + "|\n         got:      |" + got.text[r] + "|\n";
        } else if (!got.attributes) {
            // Nothing to compare: what tmux has is what is missing.
            if (PaneStylesMatch(e, {}, kColumns)) continue;
            shown = "expected: " + PaneRowStyles(e, kColumns) + "\n         got:      (nothing)\n";
        } else {
            if (PaneStylesMatch(e, g, kColumns)) continue;
            shown =
                "expected: " + PaneRowStyles(e, kColumns) + "\n         got:      " + PaneRowStyles(g, kColumns) + "\n";
        }
        differing.insert(r + 1);
        const auto cause = causes.find(r + 1);
        lines << "  row " << rowLabel(r) << " " << shown << "         "
              << (cause == causes.end() ? "NOT LISTED" : "known: " + cause->second) << "\n";
    }
    if (differing.empty()) return differing;
    std::cout << layerName(layer) << " differs in " << differing.size() << " of " << kRows
              << " rows (expected: tmux, got: zelterminal";
    if (layer == Layer::Attributes && !got.attributes)
        std::cout << ", which prints no attributes without " << kScreenCellsOption;
    std::cout << "):\n" << lines.str();
    return differing;
}

std::string joined(const std::set<int>& rows) {
    std::string out;
    for (int r : rows) out += (out.empty() ? "" : ",") + std::to_string(r);
    return out;
}

int usage() {
    std::cerr << "usage: reference_tmux ZELTERMINAL RESOURCE_DIR SAMPLE_FOLDER NAME\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return usage();
    const fs::path app = fs::absolute(argv[1]);
    const fs::path resources = fs::absolute(argv[2]);
    const fs::path folder = argv[3];
    const std::string name = argv[4];

    std::string error;
    const std::optional<Sample> sample = findSample(folder, name, error);
    const auto known = sample ? knownDifferences(folder, error) : std::nullopt;
    if (!known) {
        std::cout << "FAIL: " << error << "\n";
        return 1;
    }

    std::string pattern = (fs::temp_directory_path() / "zel-reference-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::cout << "FAIL: no work folder in " << fs::temp_directory_path() << "\n";
        return 1;
    }
    const fs::path work = pattern;
    struct Cleanup {
        fs::path path;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } cleanup{work};

    if (!tmuxPresent(work)) {
        std::cout << "skipped: tmux is not installed (tools/install-deps.sh installs it)\n";
        return kSkipped;
    }
    const fs::path input = work / "sample.bytes";
    {
        std::ofstream out(input, std::ios::binary);
        out << kPrefix << readFile(sample->file);
    }
    const Screens ours = zelterminalScreen(app, resources, input, work);
    const Screens theirs = tmuxScreen(input, work);
    for (const std::string& e : {ours.error, theirs.error})
        if (!e.empty()) {
            std::cout << "FAIL: " << e << "\n";
            return 1;
        }

    std::vector<Layer> layers = {Layer::Text};
    if (sample->attributes) layers.push_back(Layer::Attributes);
    bool failed = false;
    bool knownLeft = false;
    for (Layer layer : layers) {
        std::map<int, std::string> causes;
        for (const KnownDifference& k : *known)
            if (k.sample == name && k.layer == layer)
                for (int r : k.rows) causes[r] = k.cause;
        const std::set<int> differing = showDifferences(layer, theirs, ours, causes);
        std::set<int> unlisted;
        std::set<int> gone;
        for (int r : differing)
            if (!causes.count(r)) unlisted.insert(r);
        for (const auto& [r, cause] : causes)
            if (!differing.count(r)) gone.insert(r);
        if (!unlisted.empty()) {
            std::cout << "FAIL: " << layerName(layer) << " of row(s) " << joined(unlisted) << " differs from tmux\n";
            failed = true;
        }
        if (!gone.empty()) {
            std::cout << "FAIL: " << layerName(layer) << " of row(s) " << joined(gone)
                      << " matches tmux now: take it off known-differences.txt (\"" << name << " " << layerName(layer)
                      << "\")\n";
            failed = true;
        }
        if (differing.empty() && gone.empty()) std::cout << layerName(layer) << ": as tmux shows it\n";
        if (!differing.empty() && unlisted.empty()) knownLeft = true;
    }
    if (failed) return 1;
    return knownLeft ? kSkipped : 0;
}
