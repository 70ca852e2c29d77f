#include "pool/classpool.h"

#include "pool/reporttext.h"
#include "pool/sourcetext.h"

#include "engine/numbertext.h"
#include "engine/walkrule.h"
#include "stats/theory.h"
#include "stats/walkstats.h"

#include <algorithm>
#include <bitset>
#include <cassert>
#include <charconv>
#include <cmath>

namespace rw::pool {

namespace {


// A line of results has at most five cells; a name row a few more. A line of more is neither, and
// is not split further.
constexpr size_t kMostCells = 8;
// The longest name kept, in characters: a sentence before a block is no name.
constexpr size_t kLongestName = 24;
// Coordinates beyond this are no walker's: numbers this large are refused before any arithmetic.
constexpr int64_t kLargestNumber = 100000;

// What every source is checked against, worked out once: reading thousands of files must not
// compute the distribution again for each.
struct Rules {
    // Grid positions a trial can end on, per mode: FinalPositions' square, x fastest.
    static constexpr int kLow = kOrigin - kStaggersPerTrial;
    static constexpr int kSide = 2 * kStaggersPerTrial + 1;
    std::array<std::array<bool, kSide * kSide>, 2> reachable{};
    // By the squared shown distance n (at most 30^2 for a reachable position): the distance and
    // the tenths of its text as the table shows it.
    static constexpr int kLargestSquare = kStaggersPerTrial * kStaggersPerTrial;
    std::array<double, kLargestSquare + 1> distance{};
    std::array<int, kLargestSquare + 1> tenths{};
    std::array<Theory, 2> theory{};
    std::array<int, 2> shortestSharedBeginning{};

    Rules()
    {
        for (const Mode mode : {Mode::Planar, Mode::Linear}) {
            const stats::Theory exact = stats::TheoryOf(mode, Field::Edged);
            Theory& t = theory[Index(mode)];
            t.counters = exact.counters;
            t.uncounted = exact.uncounted;
            t.meanDistance = exact.meanDistance;
            t.sdDistance = exact.SdDistance();
            // The linear mode's mean x is shown beside its |x|; planar mode shows none.
            t.meanX = mode == Mode::Linear ? exact.meanX : 0.0;
            // Where a trial can end, and how likely two trials end at the same place.
            const stats::FinalPositions positions(mode);
            double same = 0.0;
            for (int y = positions.low(); y <= positions.high(); ++y) {
                for (int x = positions.low(); x <= positions.high(); ++x) {
                    const double p = positions.Probability(x, y);
                    if (p <= 0.0)
                        continue;
                    reachable[Index(mode)][static_cast<size_t>((y - kLow) * kSide + (x - kLow))] = true;
                    same += p * p;
                }
            }
            shortestSharedBeginning[Index(mode)] =
                std::max(2, static_cast<int>(std::ceil(std::log(1e-9) / std::log(same))));
        }
        for (int n = 0; n <= kLargestSquare; ++n) {
            distance[static_cast<size_t>(n)] = std::sqrt(static_cast<double>(n));
            tenths[static_cast<size_t>(n)] = ProgramTenths(OneDecimalText(distance[static_cast<size_t>(n)]));
        }
    }

    static size_t Index(Mode mode) { return mode == Mode::Planar ? 0 : 1; }

    // Shown coordinates.
    bool Reachable(Mode mode, int x, int y) const
    {
        const int gx = x + kOrigin - kLow;
        const int gy = y + kOrigin - kLow;
        return gx >= 0 && gx < kSide && gy >= 0 && gy < kSide &&
               reachable[Index(mode)][static_cast<size_t>(gy * kSide + gx)];
    }

    // The tenths of a "###.0" text (".0", "3.6").
    static int ProgramTenths(std::string_view text)
    {
        int tenths = 0;
        for (char c : text) {
            if (c >= '0' && c <= '9')
                tenths = tenths * 10 + (c - '0');
        }
        return tenths;
    }
};

const Rules& TheRules()
{
    static const Rules rules;
    return rules;
}

// ---- A line's cells. -------------------------------------------------------------------------

bool IsBlank(std::string_view text, size_t at, size_t& length)
{
    if (text[at] == ' ' || text[at] == '\t' || text[at] == '\r') {
        length = 1;
        return true;
    }
    if (text.compare(at, 3, "\u3000") == 0) { // the ideographic space
        length = 3;
        return true;
    }
    return false;
}

std::string_view Trimmed(std::string_view text)
{
    size_t length = 0;
    while (!text.empty() && IsBlank(text, 0, length))
        text.remove_prefix(length);
    for (;;) {
        if (text.empty())
            break;
        if (text.back() == ' ' || text.back() == '\t' || text.back() == '\r') {
            text.remove_suffix(1);
        } else if (text.ends_with("\u3000")) {
            text.remove_suffix(3);
        } else {
            break;
        }
    }
    return text;
}

// Calls `word` with each run of characters that blanks (ASCII or ideographic) part; stops early when
// it returns false.
template <class F>
void ForEachWord(std::string_view text, F word)
{
    size_t at = 0;
    while (at < text.size()) {
        size_t length = 0;
        if (IsBlank(text, at, length)) {
            at += length;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !IsBlank(text, end, length))
            ++end;
        if (!word(text.substr(at, end - at)))
            return;
        at = end;
    }
}

// The non-empty cells of a line, whatever separates them: tabs (a spreadsheet's copy), commas (a
// CSV, its cells perhaps quoted), or, where neither is, runs of blanks (a chat or a web form that
// turned the tabs into spaces). Empty cells are left out: a spreadsheet adds them at the ends of
// rows, and a name written into a row stands a few columns off.
struct Cells {
    std::array<std::string_view, kMostCells> cell; // into the line, or into `unquoted`
    size_t count = 0;
    bool tooMany = false;
    std::string unquoted; // the quoted cells' text, each after the other; room for a whole line
    std::string_view operator[](size_t k) const { return cell[k]; }
};

void Split(std::string_view line, Cells& cells)
{
    cells.count = 0;
    cells.tooMany = false;
    const auto put = [&](std::string_view text, bool quoted) {
        const std::string_view trimmed = quoted ? text : Trimmed(text);
        if (trimmed.empty())
            return;
        if (cells.count == kMostCells) {
            cells.tooMany = true;
            return;
        }
        cells.cell[cells.count++] = trimmed;
    };
    char separator = 0;
    if (line.find('\t') != std::string_view::npos)
        separator = '\t';
    else if (line.find(',') != std::string_view::npos)
        separator = ',';
    if (separator == 0) {
        ForEachWord(line, [&](std::string_view word) {
            if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
                word = word.substr(1, word.size() - 2); // a quoted cell with nothing to quote
            put(word, false);
            return !cells.tooMany;
        });
        return;
    }
    // Reserved for the whole line, so that views into it stay valid while it fills.
    cells.unquoted.clear();
    cells.unquoted.reserve(line.size());
    size_t at = 0;
    while (!cells.tooMany) {
        size_t k = at;
        size_t length = 0;
        while (k < line.size() && line[k] != separator && IsBlank(line, k, length))
            k += length;
        size_t next = 0;
        if (k < line.size() && line[k] == '"') {
            // A quoted cell: to the closing quote, a doubled quote standing for one; a quote never
            // closed runs to the line's end.
            const size_t from = cells.unquoted.size();
            for (++k; k < line.size(); ++k) {
                if (line[k] == '"') {
                    if (k + 1 < line.size() && line[k + 1] == '"') {
                        cells.unquoted += '"';
                        ++k;
                        continue;
                    }
                    ++k;
                    break;
                }
                cells.unquoted += line[k];
            }
            put(Trimmed(std::string_view(cells.unquoted).substr(from)), true);
            next = line.find(separator, k);
        } else {
            next = line.find(separator, at);
            put(line.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at), false);
        }
        if (next == std::string_view::npos)
            break;
        at = next + 1;
    }
}

// ---- Numbers. --------------------------------------------------------------------------------

enum class Number { Fine, NotANumber, TooLarge };

// A whole number as a table or a spreadsheet writes it: digits, a minus before them.
Number ReadInteger(std::string_view text, int& value)
{
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    if (text.empty() || text.size() > 18)
        return text.empty() ? Number::NotANumber
                            : (text.find_first_not_of("0123456789") == std::string_view::npos ? Number::TooLarge
                                                                                               : Number::NotANumber);
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return Number::NotANumber;
        v = v * 10 + (c - '0');
    }
    if (v > kLargestNumber)
        return Number::TooLarge;
    value = static_cast<int>(negative ? -v : v);
    return Number::Fine;
}

bool StartsLikeANumber(std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

// A distance as written: its value and its decimals (".0" and "3.6" from the program, "3" or "3.16"
// from a spreadsheet). -1 decimals when the text is no distance.
struct Distance {
    double value = 0.0;
    int decimals = -1;
    int tenths = -1; // of a text with one decimal, as the program writes them; -1 otherwise
};

Distance ReadDistance(std::string_view text)
{
    Distance d;
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.size() > 6 || decimals.size() > 17 || (whole.empty() && decimals.empty()) ||
        (point != std::string_view::npos && decimals.empty()))
        return d;
    double value = 0.0;
    for (char c : whole) {
        if (c < '0' || c > '9')
            return d;
        value = value * 10 + (c - '0');
    }
    double scale = 1.0;
    for (char c : decimals) {
        if (c < '0' || c > '9')
            return d;
        scale /= 10;
        value += (c - '0') * scale;
    }
    d.value = value;
    d.decimals = static_cast<int>(decimals.size());
    if (d.decimals == 1)
        d.tenths = Rules::ProgramTenths(text);
    return d;
}

// Whether a written distance is the distance of a trial ending at squared distance n: the program's
// own text, or the distance rounded to as many decimals as the text has.
bool DistanceAgrees(const Rules& rules, const Distance& d, int n)
{
    if (d.decimals < 0)
        return false;
    const double exact = rules.distance[static_cast<size_t>(n)];
    if (d.tenths >= 0 && d.tenths == rules.tenths[static_cast<size_t>(n)])
        return true;
    if (d.decimals == 0 && std::abs(d.value * 10 - rules.tenths[static_cast<size_t>(n)]) < 1e-9)
        return true; // "3" for the "3.0" a spreadsheet read
    const double halfStep = 0.5 * std::pow(10.0, -d.decimals);
    return std::abs(d.value - exact) <= halfStep + 1e-9;
}

// ---- Lines. ----------------------------------------------------------------------------------

enum class Kind {
    Blank,
    ModeLine,      // 平面移動 or 直線移動, a name perhaps beside it
    Headings,      // 回数 ｘ座標 ｙ座標 距離
    Average,       // 平均 and the average
    Trial,         // four cells, the first three whole numbers
    SimulatorHead, // run,trial,x,y,distance
    SimulatorRow,  // five cells, the first four whole numbers
    Damaged,       // a row of numbers that is none of the above
    Text,          // anything else: a name, a note, a chat line
};

struct Line {
    Kind kind = Kind::Blank;
    Mode mode = Mode::Planar;
    std::string name; // beside a mode line
    // A trial's or a simulator row's whole numbers, in order (a row's run first).
    std::array<int, 4> numbers{};
    bool tooLarge = false; // one of them beyond any walk
};

Line Classify(const Cells& c)
{
    Line line;
    if (c.count == 0 && !c.tooMany)
        return line;
    line.kind = Kind::Text;
    if (c.tooMany)
        return line;
    // Most lines are trials: their whole numbers read once, here.
    if (StartsLikeANumber(c[0])) {
        const size_t whole = c.count == 5 ? 4 : 3;
        bool numbers = c.count == 4 || c.count == 5;
        for (size_t k = 0; numbers && k < whole; ++k) {
            const Number read = ReadInteger(c[k], line.numbers[k]);
            numbers = read != Number::NotANumber;
            line.tooLarge = line.tooLarge || read == Number::TooLarge;
        }
        if (numbers)
            line.kind = c.count == 4 ? Kind::Trial : Kind::SimulatorRow;
        else if (c.count >= 2 && c.count <= 6 && ReadInteger(c[0], line.numbers[0]) != Number::NotANumber)
            line.kind = Kind::Damaged;
        return line;
    }
    int caption = -1;
    for (size_t k = 0; k < c.count; ++k) {
        if (c[k] == ModeCaption(Mode::Planar) || c[k] == ModeCaption(Mode::Linear)) {
            if (caption >= 0)
                return line;
            caption = static_cast<int>(k);
        }
    }
    if (caption >= 0) {
        line.kind = Kind::ModeLine;
        line.mode = c[static_cast<size_t>(caption)] == ModeCaption(Mode::Planar) ? Mode::Planar : Mode::Linear;
        for (size_t k = 0; k < c.count; ++k) {
            if (static_cast<int>(k) == caption)
                continue;
            if (StartsLikeANumber(c[k]))
                return Line{Kind::Text, Mode::Planar, {}, {}, false};
            line.name += (line.name.empty() ? "" : " ") + std::string(c[k]);
        }
        return line;
    }
    if (c.count >= 4 && std::equal(kResultHeadings.begin(), kResultHeadings.end(), c.cell.begin())) {
        line.kind = Kind::Headings;
        return line;
    }
    if (c.count == 5 && std::equal(kSimulatorHeadings.begin(), kSimulatorHeadings.end(), c.cell.begin())) {
        line.kind = Kind::SimulatorHead;
        return line;
    }
    if (c[0] == kAverageHeading && c.count <= 2)
        line.kind = Kind::Average;
    return line;
}

// The name a line before a block gives: "山田：", "山田 10:31", "3年2組 12番 山田太郎". Times, dates and
// a closing colon are a chat's, not the pupil's; empty when nothing is left.
std::string NameOf(const Cells& c)
{
    std::string name;
    for (size_t k = 0; k < c.count; ++k) {
        ForEachWord(c[k], [&name](std::string_view token) {
            while (token.ends_with(":") || token.ends_with("：")) {
                token.remove_suffix(token.ends_with(":") ? 1 : std::string_view("：").size());
            }
            const bool timeOrDate = !token.empty() && token.front() >= '0' && token.front() <= '9' &&
                                    token.find_first_not_of("0123456789:/-.") == std::string_view::npos &&
                                    token.find_first_of(":/-") != std::string_view::npos;
            if (!token.empty() && !timeOrDate && token != "午前" && token != "午後")
                name += (name.empty() ? "" : " ") + std::string(token);
            return true;
        });
    }
    // Characters, not bytes, are counted; what a control character would do to the list is left out.
    std::string kept;
    size_t characters = 0;
    for (size_t at = 0; at < name.size();) {
        const size_t length = std::max<size_t>(1, Utf8SequenceLength(name, at));
        if (static_cast<unsigned char>(name[at]) >= 0x20 && name[at] != 0x7F) {
            if (characters == kLongestName) {
                kept += "…";
                break;
            }
            kept.append(name, at, length);
            ++characters;
        }
        at += length;
    }
    return kept;
}

// ---- Blocks. ---------------------------------------------------------------------------------

struct RawTrial {
    int line;
    int number;
    int x;
    int y;
    Distance distance;
    bool tooLarge;
};

// A hostile file may hold a bad line after a bad line: the first ones are named, the rest only
// counted, so that what a file costs to read is bounded whatever it holds.
class CappedProblems {
public:
    void add(int line, std::string_view reason)
    {
        if (m_named.size() < kMostProblemsNamed) {
            m_named.push_back({line, std::string(reason)});
        } else {
            if (m_more == 0)
                m_firstMore = line;
            ++m_more;
        }
    }
    // The problems of both, in the order of their lines, capped again.
    static std::vector<Problem> Merged(CappedProblems a, CappedProblems b)
    {
        std::vector<Problem> all;
        all.reserve(a.m_named.size() + b.m_named.size() + 1);
        std::merge(std::make_move_iterator(a.m_named.begin()), std::make_move_iterator(a.m_named.end()),
                   std::make_move_iterator(b.m_named.begin()), std::make_move_iterator(b.m_named.end()),
                   std::back_inserter(all), [](const Problem& x, const Problem& y) { return x.line < y.line; });
        size_t more = a.m_more + b.m_more;
        int firstMore = a.m_more == 0 ? b.m_firstMore : b.m_more == 0 ? a.m_firstMore : std::min(a.m_firstMore, b.m_firstMore);
        if (all.size() > kMostProblemsNamed) {
            more += all.size() - kMostProblemsNamed;
            firstMore = all[kMostProblemsNamed].line;
            all.resize(kMostProblemsNamed);
        }
        if (more > 0)
            all.push_back({firstMore, MoreProblems(more)});
        return all;
    }
    bool empty() const { return m_named.empty() && m_more == 0; }

private:
    std::vector<Problem> m_named;
    size_t m_more = 0;
    int m_firstMore = 0;
};

// The most trial lines kept of one pupil's results: 51 can count, and as many again are named.
constexpr size_t kMostTrialLines = 2 * kTrialsPerRun;

struct RawResults {
    int line = 0;
    std::optional<Mode> mode; // none for a simulator run, until its trials are read
    std::string name;
    int run = 0; // the simulator's run
    std::vector<RawTrial> trials;
    CappedProblems problems;
};

struct Scan {
    std::vector<RawResults> results;
    CappedProblems outside; // lines that belong to no results
    bool anything = false;  // a line that looks like results at all
    bool tooMany = false;   // more results than a source of a class holds: the rest not read
};

Scan ScanSource(std::string_view bytes)
{
    enum class In { Nothing, Program, ProgramDone, Simulator, Orphans };
    Scan scan;
    LineReader reader(bytes);
    std::string text;
    bool cut = false;
    Cells cells;
    In in = In::Nothing;
    std::string pendingName;
    while (reader.Next(text, cut)) {
        if (scan.results.size() > kMostResults) {
            scan.results.pop_back();
            scan.tooMany = true;
            break;
        }
        const int number = reader.lineNumber();
        Split(text, cells);
        Line line = Classify(cells);
        if (cut)
            line.kind = Kind::Text;
        switch (line.kind) {
        case Kind::Blank:
            break;
        case Kind::Text:
            if (std::string name = NameOf(cells); !name.empty())
                pendingName = std::move(name);
            if (in == In::Orphans)
                in = In::Nothing;
            break;
        case Kind::ModeLine:
            scan.anything = true;
            scan.results.push_back({number, line.mode, !line.name.empty() ? line.name : pendingName, 0, {}, {}});
            pendingName.clear();
            in = In::Program;
            break;
        case Kind::Headings:
            scan.anything = true;
            break;
        case Kind::SimulatorHead:
            scan.anything = true;
            in = In::Simulator;
            // Runs after a heading are new pupils, even where the numbers start again: two of the
            // simulator's files appended into one.
            scan.results.push_back({number, std::nullopt, pendingName, -1, {}, {}});
            pendingName.clear();
            break;
        case Kind::Average:
            if (in == In::Program)
                in = In::ProgramDone;
            break;
        case Kind::Trial:
        case Kind::SimulatorRow: {
            scan.anything = true;
            const size_t first = line.kind == Kind::SimulatorRow ? 1 : 0;
            const bool fits = (line.kind == Kind::Trial && in == In::Program) ||
                              (line.kind == Kind::SimulatorRow && in == In::Simulator);
            if (!fits) {
                if (in == In::Program || in == In::Simulator) {
                    scan.results.back().problems.add(number, kNotATrialLine);
                } else if (in != In::Orphans) {
                    scan.outside.add(number, kNoModeLine);
                    in = In::Orphans;
                }
                break;
            }
            RawTrial t{number, line.numbers[first], line.numbers[first + 1], line.numbers[first + 2],
                       ReadDistance(cells[first + 3]), line.tooLarge};
            if (line.kind == Kind::SimulatorRow) {
                const int run = line.numbers[0];
                RawResults& last = scan.results.back();
                if (last.run != run) {
                    if (last.run == -1 && last.trials.empty() && last.problems.empty()) {
                        last.run = run;
                        last.line = number;
                    } else {
                        scan.results.push_back({number, std::nullopt, {}, run, {}, {}});
                    }
                }
            }
            if (scan.results.back().trials.size() == kMostTrialLines)
                scan.results.back().problems.add(number, kTooManyTrialLines);
            else
                scan.results.back().trials.push_back(std::move(t));
            break;
        }
        case Kind::Damaged:
            scan.anything = true;
            if (in == In::Program || in == In::Simulator)
                scan.results.back().problems.add(number, kNotATrialLine);
            break;
        }
    }
    // A simulator heading with no run after it.
    std::erase_if(scan.results, [](const RawResults& r) { return r.run == -1 && r.trials.empty() && r.problems.empty(); });
    return scan;
}

uint64_t Mix(uint64_t h)
{
    // splitmix64's finaliser: every bit of the input reaches every bit of the output.
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

// Of the results' mode and first `n` trials.
uint64_t Fingerprint(Mode mode, std::span<const Trial> trials, size_t n)
{
    uint64_t h = Mix((mode == Mode::Planar ? 1 : 2) + (n << 8));
    for (size_t k = 0; k < n; ++k) {
        const Trial& t = trials[k];
        h = Mix(h ^ (static_cast<uint64_t>(t.number) | static_cast<uint64_t>(t.x + 64) << 8 |
                     static_cast<uint64_t>(t.y + 64) << 16));
    }
    return h;
}

size_t FingerprintLength(const Results& r)
{
    return std::min(r.trials.size(), static_cast<size_t>(ShortestSharedBeginning(r.mode)));
}

bool BeginsWith(const std::vector<Trial>& longer, const std::vector<Trial>& shorter)
{
    return shorter.size() <= longer.size() && std::equal(shorter.begin(), shorter.end(), longer.begin());
}

// The kept text's fields: a tab or a line break in a name would end them, so they are escaped.
std::string Field(std::string_view text)
{
    std::string field;
    for (char c : text) {
        switch (c) {
        case '\\': field += "\\\\"; break;
        case '\t': field += "\\t"; break;
        case '\n': field += "\\n"; break;
        case '\r': field += "\\r"; break;
        default: field += c;
        }
    }
    return field;
}

std::string Unescaped(std::string_view field)
{
    std::string text;
    for (size_t k = 0; k < field.size(); ++k) {
        if (field[k] != '\\' || k + 1 == field.size()) {
            text += field[k];
            continue;
        }
        const char c = field[++k];
        text += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return text;
}

constexpr std::string_view kKeptHeading = "randomwalk-class\t1";

} // namespace

std::string ProblemText(const Problem& problem)
{
    if (problem.line == 0)
        return problem.reason;
    return problem.reason + "（" + std::to_string(problem.line) + " 行目）";
}

std::string MoreProblems(size_t more)
{
    return "ほかに " + std::to_string(more) + " 行あります";
}

const Theory& TheoryOf(Mode mode)
{
    return TheRules().theory[Rules::Index(mode)];
}

int ShortestSharedBeginning(Mode mode)
{
    return TheRules().shortestSharedBeginning[Rules::Index(mode)];
}

double NinetyPercentHalfWidth(Mode mode, int64_t n)
{
    assert(n > 0);
    if (n <= 0)
        return 0.0;
    return 1.645 * TheoryOf(mode).sdDistance / std::sqrt(static_cast<double>(n));
}

const Source& ClassPool::add(std::string_view name, std::string_view bytes, std::string_view pupilName)
{
    if (bytes.size() > kMaxSourceBytes)
        return addUnread(name, kTooLarge, pupilName);
    const Rules& rules = TheRules();
    const size_t sourceIndex = m_sources.size();
    m_sources.push_back({std::string(name), std::string(pupilName.empty() ? name : pupilName), {}, {}, {}, 0, 0, 0});

    Scan scan = ScanSource(bytes);
    m_sources[sourceIndex].problems = CappedProblems::Merged(std::move(scan.outside), {});
    if (scan.tooMany)
        m_sources[sourceIndex].problems.push_back({0, std::string(kTooManyResults)});

    // Results that name no pupil take their source's name; where a source holds several, each its
    // own number after it.
    int unnamed = 0;
    for (const RawResults& raw : scan.results)
        unnamed += raw.name.empty() ? 1 : 0;
    int unnamedSoFar = 0;

    for (RawResults& raw : scan.results) {
        Results results;
        results.source = sourceIndex;
        results.line = raw.line;
        if (raw.trials.empty() && raw.problems.empty())
            raw.problems.add(raw.line, kNoTrials);
        CappedProblems checked;
        if (!raw.name.empty()) {
            results.name = std::move(raw.name);
        } else {
            results.name = m_sources[sourceIndex].pupilName;
            if (raw.run > 0)
                results.name += "（run " + std::to_string(raw.run) + "）";
            else if (unnamed > 1 && ++unnamedSoFar > 1)
                results.name += "（" + std::to_string(unnamedSoFar) + "）";
        }
        // The simulator names no mode: its linear runs show y = 0 in every trial, while a planar
        // run of 51 trials with y = 0 throughout is as good as impossible (each trial ends there
        // with probability below 1/5). Each run is judged on its own.
        results.mode = raw.mode ? *raw.mode
                                : std::any_of(raw.trials.begin(), raw.trials.end(),
                                              [](const RawTrial& t) { return t.y != 0; })
                                      ? Mode::Planar
                                      : Mode::Linear;
        std::bitset<kTrialsPerRun + 1> numbers;
        double sum = 0.0;
        for (const RawTrial& t : raw.trials) {
            std::string_view reason;
            if (t.tooLarge)
                reason = kNumberOutOfRange;
            else if (t.number < 1 || t.number > kTrialsPerRun)
                reason = kTrialNumberOutOfRange;
            else if (numbers.test(static_cast<size_t>(t.number)))
                reason = kTrialNumberRepeated;
            else if (results.mode == Mode::Linear && t.y != 0)
                reason = kLinearYNotZero;
            else if (!rules.Reachable(results.mode, t.x, t.y))
                reason = kUnreachable;
            else if (!DistanceAgrees(rules, t.distance, t.x * t.x + t.y * t.y))
                reason = kDistanceMismatch;
            if (!t.tooLarge && t.number >= 1 && t.number <= kTrialsPerRun)
                numbers.set(static_cast<size_t>(t.number));
            if (!reason.empty()) {
                checked.add(t.line, reason);
                continue;
            }
            results.trials.push_back({t.number, t.x, t.y});
            sum += rules.distance[static_cast<size_t>(t.x * t.x + t.y * t.y)];
        }
        results.problems = CappedProblems::Merged(std::move(raw.problems), std::move(checked));
        if (!results.trials.empty())
            results.mean = sum / static_cast<double>(results.trials.size());
        m_sources[sourceIndex].results.push_back(m_results.size());
        m_results.push_back(std::move(results));
        place(m_results.size() - 1);
    }

    Source& source = m_sources[sourceIndex];
    if (!scan.anything && source.problems.empty())
        source.problems.push_back({0, std::string(kNotResults)});
    return source;
}

// Counts new results, unless they are another's, or another's are theirs: a pupil who copied the
// results during the run and saved them at its end hands in both.
void ClassPool::place(size_t index)
{
    Results& r = m_results[index];
    if (r.trials.empty()) {
        count(index);
        return;
    }
    const size_t length = FingerprintLength(r);
    const uint64_t key = Fingerprint(r.mode, r.trials, length);
    std::vector<size_t>& bucket = m_index[key];
    const bool shareable = static_cast<int>(length) == ShortestSharedBeginning(r.mode);
    for (size_t k = 0; k < bucket.size(); ++k) {
        Results& other = m_results[bucket[k]];
        if (other.mode != r.mode)
            continue;
        if (other.trials == r.trials) {
            r.standing = Results::Standing::Repeats;
            r.other = bucket[k];
            count(index);
            return;
        }
        if (!shareable)
            continue;
        if (BeginsWith(other.trials, r.trials)) {
            r.standing = Results::Standing::BeginningOf;
            r.other = bucket[k];
            count(index);
            return;
        }
        if (BeginsWith(r.trials, other.trials)) {
            // The longer results take the place of the earlier, shorter ones, and of whatever
            // stood for those.
            const size_t replaced = bucket[k];
            other.standing = Results::Standing::BeginningOf;
            other.other = index;
            for (Results& any : m_results) {
                if (any.standing != Results::Standing::Counted && any.other == replaced)
                    any.other = index;
            }
            bucket[k] = index;
            rebuild();
            return;
        }
    }
    bucket.push_back(index);
    count(index);
}

// Adds the results to their mode's pool and their source's summary.
void ClassPool::count(size_t index)
{
    const Results& r = m_results[index];
    Source& source = m_sources[r.source];
    if (r.standing != Results::Standing::Counted) {
        ++source.duplicates;
        return;
    }
    if (r.trials.empty())
        return;
    const Rules& rules = TheRules();
    ModePool& pool = r.mode == Mode::Planar ? m_planar : m_linear;
    Pupil entry;
    entry.source = r.source;
    entry.results = index;
    entry.firstTrial = static_cast<int64_t>(pool.measures.size());
    entry.trials = static_cast<int>(r.trials.size());
    entry.mean = r.mean;
    for (const Trial& t : r.trials) {
        // In linear mode y is 0, so the distance is |x|.
        const double distance = rules.distance[static_cast<size_t>(t.x * t.x + t.y * t.y)];
        if (const int k = CounterOf(r.mode, t.x + kOrigin, distance); k >= 0)
            ++pool.counts[static_cast<size_t>(k)];
        else
            ++pool.uncounted;
        pool.distanceSum += distance;
        pool.xSum += t.x;
        pool.measures.push_back(static_cast<float>(distance));
    }
    pool.pupilList.push_back(entry);
    ++pool.pupils;
    pool.trials += entry.trials;
    if (!source.mode)
        source.mode = r.mode;
    ++source.pupils;
    source.trials += entry.trials;
}

// Counts everything again, in the order read: results that counted may have been replaced.
void ClassPool::rebuild()
{
    m_planar = {};
    m_linear = {};
    for (Source& source : m_sources) {
        source.mode.reset();
        source.pupils = 0;
        source.trials = 0;
        source.duplicates = 0;
    }
    for (size_t k = 0; k < m_results.size(); ++k)
        count(k);
}

const Source& ClassPool::addUnread(std::string_view name, std::string_view reason, std::string_view pupilName)
{
    Source& source = m_sources.emplace_back();
    source.name = name;
    source.pupilName = pupilName.empty() ? name : pupilName;
    source.problems.push_back({0, std::string(reason)});
    return source;
}

void ClassPool::clear()
{
    m_sources.clear();
    m_results.clear();
    m_planar = {};
    m_linear = {};
    m_index.clear();
}

std::string ClassPool::KeptText() const
{
    if (m_sources.empty())
        return {};
    std::string text(kKeptHeading);
    text += '\n';
    // A class's trials are some tens of thousands of numbers: written without a string each.
    text.reserve(text.size() + 10 * static_cast<size_t>(m_planar.trials + m_linear.trials) + 100 * m_results.size());
    const auto number = [&text](int value) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, value);
        text.append(digits, written.ptr);
    };
    const auto problem = [&](char kind, const Problem& p) {
        text += kind;
        text += '\t';
        number(p.line);
        text += '\t';
        text += Field(p.reason);
        text += '\n';
    };
    for (const Source& source : m_sources) {
        text += "S\t" + Field(source.name) + "\t" + Field(source.pupilName) + "\n";
        for (const Problem& p : source.problems)
            problem('P', p);
        for (size_t index : source.results) {
            const Results& r = m_results[index];
            text += "R\t";
            number(r.line);
            text += r.mode == Mode::Planar ? "\tp\t" : "\tl\t";
            number(static_cast<int>(r.standing));
            text += '\t';
            number(static_cast<int>(r.other));
            text += '\t';
            text += Field(r.name);
            text += '\t';
            for (const Trial& t : r.trials) {
                number(t.number);
                text += ',';
                number(t.x);
                text += ',';
                number(t.y);
                text += ';';
            }
            text += '\n';
            for (const Problem& p : r.problems)
                problem('Q', p);
        }
    }
    return text;
}

bool ClassPool::restore(std::string_view text)
{
    clear();
    if (!text.starts_with(kKeptHeading))
        return false;
    const Rules& rules = TheRules();
    std::vector<std::string_view> fields;
    const auto number = [](std::string_view t, int& value) {
        return ReadInteger(t, value) == Number::Fine;
    };
    bool fine = true;
    size_t at = kKeptHeading.size();
    while (fine && at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty())
            continue;
        fields.clear();
        for (size_t from = 0;;) {
            const size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
            if (tab == std::string_view::npos)
                break;
            from = tab + 1;
        }
        int value = 0;
        const std::string_view kind = fields[0];
        if (kind == "S" && fields.size() == 3) {
            m_sources.push_back({Unescaped(fields[1]), Unescaped(fields[2]), {}, {}, {}, 0, 0, 0});
        } else if ((kind == "P" || kind == "Q") && fields.size() == 3 && !m_sources.empty() && number(fields[1], value)) {
            if (kind == "Q" && m_sources.back().results.empty()) {
                fine = false;
                break;
            }
            (kind == "P" ? m_sources.back().problems : m_results.back().problems).push_back({value, Unescaped(fields[2])});
        } else if (kind == "R" && fields.size() == 7 && !m_sources.empty() && number(fields[1], value)) {
            Results r;
            r.source = m_sources.size() - 1;
            r.line = value;
            r.mode = fields[2] == "l" ? Mode::Linear : Mode::Planar;
            int standing = 0;
            int other = 0;
            fine = number(fields[3], standing) && standing >= 0 && standing <= 2 && number(fields[4], other) &&
                   other >= 0;
            r.standing = static_cast<Results::Standing>(standing);
            r.other = static_cast<size_t>(other);
            r.name = Unescaped(fields[5]);
            double sum = 0.0;
            for (std::string_view trials = fields[6]; fine && !trials.empty();) {
                const size_t semicolon = trials.find(';');
                const std::string_view one = trials.substr(0, semicolon);
                trials = semicolon == std::string_view::npos ? std::string_view() : trials.substr(semicolon + 1);
                const size_t c1 = one.find(',');
                const size_t c2 = one.find(',', c1 == std::string_view::npos ? c1 : c1 + 1);
                Trial t;
                fine = c1 != std::string_view::npos && c2 != std::string_view::npos &&
                       number(one.substr(0, c1), t.number) && number(one.substr(c1 + 1, c2 - c1 - 1), t.x) &&
                       number(one.substr(c2 + 1), t.y) && rules.Reachable(r.mode, t.x, t.y);
                if (fine) {
                    r.trials.push_back(t);
                    sum += rules.distance[static_cast<size_t>(t.x * t.x + t.y * t.y)];
                }
            }
            if (!r.trials.empty())
                r.mean = sum / static_cast<double>(r.trials.size());
            m_sources.back().results.push_back(m_results.size());
            m_results.push_back(std::move(r));
        } else {
            fine = false;
        }
    }
    for (const Results& r : m_results)
        fine = fine && (r.standing == Results::Standing::Counted || r.other < m_results.size());
    if (!fine) {
        clear();
        return false;
    }
    for (size_t k = 0; k < m_results.size(); ++k) {
        const Results& r = m_results[k];
        if (r.standing == Results::Standing::Counted && !r.trials.empty())
            m_index[Fingerprint(r.mode, r.trials, FingerprintLength(r))].push_back(k);
    }
    rebuild();
    return true;
}

std::string ClassPool::Label(const Results& results) const
{
    const std::string& path = m_sources[results.source].name;
    const size_t slash = path.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    if (file.starts_with(results.name) && (file.size() == results.name.size() || file[results.name.size()] == '.'))
        return "「" + file + "」";
    return "「" + results.name + "」（" + file + "）";
}

std::string ClassPool::StandingText(const Results& results) const
{
    switch (results.standing) {
    case Results::Standing::Counted:
        return {};
    case Results::Standing::Repeats:
        return std::string(kDuplicate) + "：" + Label(m_results[results.other]);
    case Results::Standing::BeginningOf:
        return std::string(kBeginningOf) + "：" + Label(m_results[results.other]);
    }
    return {};
}

std::vector<Problem> ClassPool::AllProblems(const Source& source) const
{
    std::vector<Problem> problems = source.problems;
    for (size_t index : source.results) {
        const Results& r = m_results[index];
        if (r.standing != Results::Standing::Counted)
            problems.push_back({r.line, StandingText(r)});
        else
            problems.insert(problems.end(), r.problems.begin(), r.problems.end());
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return problems;
}

} // namespace rw::pool
