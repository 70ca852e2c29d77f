#include "pool/classpool.h"

#include "pool/reporttext.h"

#include "engine/numbertext.h"
#include "engine/walkrule.h"
#include "stats/walkstats.h"

#include <algorithm>
#include <bitset>
#include <cassert>
#include <charconv>
#include <cmath>

namespace rw::pool {

namespace {

// The lines of the program's files (app/resultexport.cpp writes them) and of randomwalk-sim --csv.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::array<std::string_view, 4> kHeadings{"回数", "ｘ座標", "ｙ座標", "距離"};
constexpr std::string_view kAverage = "平均";
constexpr std::array<std::string_view, 5> kSimulatorHeadings{"run", "trial", "x", "y", "distance"};

// Shift_JIS (CP932), as a Japanese spreadsheet saves a CSV: the only non-ASCII characters of the
// program's files are those of the captions and headings above. Their byte pairs, from python3's
// cp932 codec, beside their UTF-8.
struct ShiftJisCharacter {
    unsigned char lead;
    unsigned char trail;
    std::string_view utf8;
};
constexpr std::array<ShiftJisCharacter, 15> kShiftJis{{
    {0x95, 0xBD, "平"}, {0x96, 0xCA, "面"}, {0x88, 0xDA, "移"}, {0x93, 0xAE, "動"}, {0x92, 0xBC, "直"},
    {0x90, 0xFC, "線"}, {0x89, 0xF1, "回"}, {0x90, 0x94, "数"}, {0x82, 0x98, "ｘ"}, {0x8D, 0xC0, "座"},
    {0x95, 0x57, "標"}, {0x82, 0x99, "ｙ"}, {0x8B, 0x97, "距"}, {0x97, 0xA3, "離"}, {0x8B, 0xCF, "均"},
}};

// Stands for a character of no line of the program's: never valid UTF-8, so it matches no caption
// and no number.
constexpr char kForeign = '\xFF';

bool IsUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string FromShiftJis(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text += static_cast<char>(lead);
            ++i;
            continue;
        }
        const auto trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
        const auto known = std::find_if(kShiftJis.begin(), kShiftJis.end(), [&](const ShiftJisCharacter& c) {
            return c.lead == lead && c.trail == trail;
        });
        if (known != kShiftJis.end()) {
            text += known->utf8;
            i += 2;
            continue;
        }
        text += kForeign;
        // A double-byte character of another word is skipped whole, so that its second byte, which
        // may be ASCII, is not read as a character of its own.
        const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        const bool trailByte = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
        i += doubleByte && trailByte ? 2 : 1;
    }
    return text;
}

// One record of comma- or tab-separated values (RFC 4180: a field in quotes may hold separators,
// line breaks and doubled quotes). Trailing empty fields, which spreadsheets add, are dropped.
struct Record {
    std::vector<std::string> fields; // fields[0..count) hold this record; the rest keep their buffers
    size_t count = 0;
    int line = 0;          // the line it starts on, from 1
    bool wellFormed = true; // false for a quote that is never closed
    std::string_view operator[](size_t k) const { return fields[k]; }
};

class RecordReader {
public:
    RecordReader(std::string_view text, char separator) : m_text(text), m_separator(separator) {}

    bool Next(Record& record)
    {
        if (m_at >= m_text.size())
            return false;
        record.count = 0;
        record.line = m_line;
        record.wellFormed = true;
        std::string* field = &NewField(record);
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '"' && field->empty()) {
                ++m_at;
                if (!ReadQuoted(*field)) {
                    record.wellFormed = false;
                    break;
                }
            } else if (c == m_separator) {
                ++m_at;
                field = &NewField(record);
            } else if (c == '\n' || c == '\r') {
                SkipLineEnd();
                break;
            } else {
                // The rest of an unquoted field at once: most fields are.
                const size_t end = m_text.find_first_of(m_stops, m_at);
                const size_t stop = end == std::string_view::npos ? m_text.size() : end;
                field->append(m_text.substr(m_at, stop - m_at));
                m_at = stop;
            }
        }
        while (record.count > 0 && record.fields[record.count - 1].empty())
            --record.count;
        return true;
    }

private:
    static std::string& NewField(Record& record)
    {
        if (record.count == record.fields.size())
            record.fields.emplace_back();
        std::string& field = record.fields[record.count++];
        field.clear();
        return field;
    }

    void SkipLineEnd()
    {
        if (m_text[m_at] == '\r' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '\n')
            ++m_at;
        ++m_at;
        ++m_line;
    }

    // After the opening quote: to the closing one. False when the text ends first.
    bool ReadQuoted(std::string& field)
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '"') {
                if (m_at + 1 < m_text.size() && m_text[m_at + 1] == '"') {
                    field += '"';
                    m_at += 2;
                    continue;
                }
                ++m_at;
                return true;
            }
            if (c == '\n' || c == '\r') {
                const size_t from = m_at;
                SkipLineEnd();
                field.append(m_text.substr(from, m_at - from));
                continue;
            }
            field += c;
            ++m_at;
        }
        return false;
    }

    std::string_view m_text;
    char m_separator;
    char m_stops[4] = {m_separator, '\n', '\r', '\0'};
    size_t m_at = 0;
    int m_line = 1;
};

bool ReadInt(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// A distance in tenths, -1 when the text is not one. Besides the program's "###.0" texts (".0",
// "3.6"), the same number as a spreadsheet writes it back when it saves the file: "0", "3".
int TenthsOf(std::string_view text)
{
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.size() > 6 || (whole.empty() && decimals.empty()))
        return -1;
    if (point != std::string_view::npos && decimals.empty())
        return -1;
    int tenths = 0;
    for (char c : whole) {
        if (c < '0' || c > '9')
            return -1;
        tenths = tenths * 10 + (c - '0');
    }
    tenths *= 10;
    for (size_t k = 0; k < decimals.size(); ++k) {
        const char c = decimals[k];
        if (c < '0' || c > '9' || (k > 0 && c != '0'))
            return -1;
        if (k == 0)
            tenths += c - '0';
    }
    return tenths;
}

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

    Rules()
    {
        for (const Mode mode : {Mode::Planar, Mode::Linear}) {
            const stats::FinalPositions positions(mode);
            const stats::Expectation e = stats::Expect(positions);
            Theory& t = theory[Index(mode)];
            t.counters = e.counters;
            t.uncounted = e.uncounted;
            t.meanDistance = e.distance;
            double squares = 0.0;
            for (int y = positions.low(); y <= positions.high(); ++y) {
                for (int x = positions.low(); x <= positions.high(); ++x) {
                    const double p = positions.Probability(x, y);
                    if (p <= 0.0)
                        continue;
                    reachable[Index(mode)][static_cast<size_t>((y - kLow) * kSide + (x - kLow))] = true;
                    const double dx = x - kOrigin;
                    const double dy = y - kOrigin;
                    squares += p * (dx * dx + dy * dy);
                    if (mode == Mode::Linear)
                        t.meanX += p * dx;
                }
            }
            t.sdDistance = std::sqrt(std::max(0.0, squares - t.meanDistance * t.meanDistance));
        }
        for (int n = 0; n <= kLargestSquare; ++n) {
            distance[static_cast<size_t>(n)] = std::sqrt(static_cast<double>(n));
            tenths[static_cast<size_t>(n)] = TenthsOf(OneDecimalText(distance[static_cast<size_t>(n)]));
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
};

const Rules& TheRules()
{
    static const Rules rules;
    return rules;
}

struct RawTrial {
    int line;
    int number;
    int x;
    int y;
    int tenths; // of the distance's text, -1 when it is no number
};

struct RawPupil {
    int line = 0; // where its results begin
    std::optional<Mode> mode; // none for the simulator's rows until the source is read
    std::vector<RawTrial> trials;
};

std::optional<Mode> ModeLine(const Record& r)
{
    if (r.count != 1)
        return std::nullopt;
    if (r[0] == ModeCaption(Mode::Planar))
        return Mode::Planar;
    if (r[0] == ModeCaption(Mode::Linear))
        return Mode::Linear;
    return std::nullopt;
}

template <size_t N>
bool IsLine(const Record& r, const std::array<std::string_view, N>& fields)
{
    if (r.count != N)
        return false;
    for (size_t k = 0; k < N; ++k) {
        if (r[k] != fields[k])
            return false;
    }
    return true;
}

// A trial's fields from `first` on: number, x, y, distance.
std::optional<RawTrial> TrialLine(const Record& r, size_t first)
{
    if (r.count != first + 4)
        return std::nullopt;
    RawTrial t{r.line, 0, 0, 0, 0};
    if (!ReadInt(r[first], t.number) || !ReadInt(r[first + 1], t.x) || !ReadInt(r[first + 2], t.y))
        return std::nullopt;
    t.tenths = TenthsOf(r[first + 3]);
    return t;
}

bool AverageLine(const Record& r)
{
    return r.count == 4 && r[0] == kAverage && r[1].empty() && r[2].empty();
}

// Reads the records of a source into pupils. Returns the line where reading stopped at a line that
// is none of the program's, or 0 when it read to the end.
int ReadPupils(std::string_view text, std::vector<RawPupil>& pupils)
{
    enum class Expect { Start, Headings, Trials, AfterAverage, SimulatorRows };
    Expect expect = Expect::Start;
    const char separator = text.find('\t') != std::string_view::npos ? '\t' : ',';
    RecordReader reader(text, separator);
    Record r;
    int run = 0; // the simulator's run of the latest pupil
    while (reader.Next(r)) {
        if (!r.wellFormed)
            return r.line;
        if (r.count == 0)
            continue; // blank lines, and the empty rows between pasted blocks
        if (expect != Expect::SimulatorRows) {
            if (const std::optional<Mode> mode = ModeLine(r);
                mode && (expect == Expect::Start || expect == Expect::Trials || expect == Expect::AfterAverage)) {
                pupils.push_back({r.line, mode, {}});
                expect = Expect::Headings;
                continue;
            }
        }
        if ((expect == Expect::Start || expect == Expect::SimulatorRows) && IsLine(r, kSimulatorHeadings)) {
            expect = Expect::SimulatorRows;
            run = 0;
            continue;
        }
        switch (expect) {
        case Expect::Start:
        case Expect::AfterAverage:
            return r.line;
        case Expect::Headings:
            if (!IsLine(r, kHeadings))
                return r.line;
            expect = Expect::Trials;
            break;
        case Expect::Trials:
            if (AverageLine(r)) {
                expect = Expect::AfterAverage;
            } else if (const std::optional<RawTrial> trial = TrialLine(r, 0)) {
                pupils.back().trials.push_back(*trial);
            } else {
                return r.line;
            }
            break;
        case Expect::SimulatorRows: {
            int rowRun = 0;
            const std::optional<RawTrial> trial = TrialLine(r, 1);
            if (r.count != 5 || !ReadInt(r[0], rowRun) || !trial)
                return r.line;
            // Each run is one pupil's experiment.
            if (rowRun != run || pupils.empty() || pupils.back().mode) {
                pupils.push_back({r.line, std::nullopt, {}});
                run = rowRun;
            }
            pupils.back().trials.push_back(*trial);
            break;
        }
        }
    }
    return 0;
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

} // namespace

std::string ProblemText(const Problem& problem)
{
    if (problem.line == 0)
        return problem.reason;
    return problem.reason + "（" + std::to_string(problem.line) + " 行目）";
}

const Theory& TheoryOf(Mode mode)
{
    return TheRules().theory[Rules::Index(mode)];
}

double NinetyPercentHalfWidth(Mode mode, int64_t n)
{
    assert(n > 0);
    if (n <= 0)
        return 0.0;
    return 1.645 * TheoryOf(mode).sdDistance / std::sqrt(static_cast<double>(n));
}

const Source& ClassPool::add(std::string_view name, std::string_view bytes)
{
    if (bytes.size() > kMaxSourceBytes)
        return addUnread(name, kTooLarge);
    const Rules& rules = TheRules();
    const size_t sourceIndex = m_sources.size();
    Source& source = m_sources.emplace_back();
    source.name = name;

    std::string decoded;
    std::string_view text = bytes;
    if (text.starts_with(kUtf8Bom)) {
        text.remove_prefix(kUtf8Bom.size());
    } else if (!IsUtf8(text)) {
        decoded = FromShiftJis(text);
        text = decoded;
    }

    std::vector<RawPupil> pupils;
    const int stoppedAt = ReadPupils(text, pupils);

    // The simulator's CSV names no mode: its linear runs show y = 0 in every trial, while a planar
    // run of 51 trials with y = 0 throughout is as good as impossible (each trial ends there with
    // probability below 1/5). So any y other than 0 in the source makes it planar.
    const bool anyY = std::any_of(pupils.begin(), pupils.end(), [](const RawPupil& p) {
        return std::any_of(p.trials.begin(), p.trials.end(), [](const RawTrial& t) { return t.y != 0; });
    });

    std::vector<RawTrial> counted;
    for (RawPupil& pupil : pupils) {
        const Mode mode = pupil.mode ? *pupil.mode : anyY ? Mode::Planar : Mode::Linear;
        const size_t problemsBefore = source.problems.size();
        std::bitset<kTrialsPerRun + 1> numbers;
        counted.clear();
        for (const RawTrial& t : pupil.trials) {
            std::string_view reason;
            if (t.number < 1 || t.number > kTrialsPerRun)
                reason = kTrialNumberOutOfRange;
            else if (numbers.test(static_cast<size_t>(t.number)))
                reason = kTrialNumberRepeated;
            else if (mode == Mode::Linear && t.y != 0)
                reason = kLinearYNotZero;
            else if (!rules.Reachable(mode, t.x, t.y))
                reason = kUnreachable;
            else if (t.tenths != rules.tenths[static_cast<size_t>(t.x * t.x + t.y * t.y)])
                reason = kDistanceMismatch;
            if (t.number >= 1 && t.number <= kTrialsPerRun)
                numbers.set(static_cast<size_t>(t.number));
            if (reason.empty())
                counted.push_back(t);
            else
                source.problems.push_back({t.line, std::string(reason)});
        }
        if (counted.empty())
            continue;

        // The same results read again, from the same file or another form of it, count once: a
        // pupil is known by its mode and its trials, whatever file they came in.
        uint64_t fingerprint = Mix(mode == Mode::Planar ? 1 : 2);
        for (const RawTrial& t : counted)
            fingerprint = Mix(fingerprint ^ (static_cast<uint64_t>(t.number) | static_cast<uint64_t>(t.x + 64) << 8 |
                                             static_cast<uint64_t>(t.y + 64) << 16));
        const auto seen = std::lower_bound(m_seen.begin(), m_seen.end(), fingerprint);
        if (seen != m_seen.end() && *seen == fingerprint) {
            // Its bad lines were named when it was first read.
            source.problems.resize(problemsBefore);
            source.problems.push_back({pupil.line, std::string(kDuplicate)});
            ++source.duplicates;
            continue;
        }
        m_seen.insert(seen, fingerprint);

        ModePool& pool = mode == Mode::Planar ? m_planar : m_linear;
        Pupil entry;
        entry.source = sourceIndex;
        entry.firstTrial = static_cast<int64_t>(pool.measures.size());
        entry.trials = static_cast<int>(counted.size());
        double sum = 0.0;
        for (const RawTrial& t : counted) {
            // In linear mode y is 0, so the distance is |x|.
            const double distance = rules.distance[static_cast<size_t>(t.x * t.x + t.y * t.y)];
            if (const int k = CounterOf(mode, t.x + kOrigin, distance); k >= 0)
                ++pool.counts[static_cast<size_t>(k)];
            else
                ++pool.uncounted;
            pool.distanceSum += distance;
            pool.xSum += t.x;
            pool.measures.push_back(static_cast<float>(distance));
            sum += distance;
        }
        entry.mean = sum / static_cast<double>(counted.size());
        pool.pupilList.push_back(entry);
        ++pool.pupils;
        pool.trials += entry.trials;

        if (!source.mode)
            source.mode = mode;
        ++source.pupils;
        source.trials += entry.trials;
    }

    if (stoppedAt > 0)
        source.problems.push_back({stoppedAt, std::string(kNotResults)});
    else if (source.pupils == 0 && source.duplicates == 0 && source.problems.empty())
        source.problems.push_back({0, std::string(kNotResults)}); // empty, or no trial in it

    return source;
}

const Source& ClassPool::addUnread(std::string_view name, std::string_view reason)
{
    Source& source = m_sources.emplace_back();
    source.name = name;
    source.problems.push_back({0, std::string(reason)});
    return source;
}

void ClassPool::clear()
{
    m_sources.clear();
    m_planar = {};
    m_linear = {};
    m_seen.clear();
}

} // namespace rw::pool
