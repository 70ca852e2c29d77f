// randomwalk-sim: bulk data from the drunkard's-walk experiment without a window.

#include "tools/kernels.h"
#include "tools/progress.h"
#include "tools/simreport.h"
#include "tools/simulator.h"
#include "stats/theory.h"

#include "engine/generator.h"
#include "engine/walkfield.h"
#include "pool/classpool.h"
#include "pool/inflate.h"
#include "pool/intake.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace rw;

// The help, in the words of the window and its help text: no program terms left unexplained.
constexpr std::string_view kHelpEnglish = R"help(Usage: randomwalk-sim [--mode planar|linear] [--runs N] [--seed S] [--json | --csv] [--threads T]
                      [--staggers K] [--open-field]
       randomwalk-sim --pool FILE... [--json | --csv]

Repeats the drunkard's-walk experiment many times, without a window, by the program's own
rules. One run is what a pupil does in the window: press the start button, let the 51 trials
run (in each one the walker makes 30 random steps), then press the initialize button. No
timer is waited for, so even many runs end quickly.

The table adds up all the runs: how many trials ended in each class of distance from the
origin (planar mode) or at each final x (linear mode), beside the count that theory expects.
The dosu column numbers the counts as the program does (度数, frequency). Below them: the
mean final distance beside its expected value, and a chi-square test of the counts against
theory (a very small p, such as below 0.01, says they do not fit). The class √2〜2√2 holds
the distances from √2 up to, but not including, 2√2. Trials in no class are "uncounted"
(計数外): in linear mode those ending beyond x = -15 or 15, in planar mode those ending at
x = 15, y = 15 (distance 15√2).

  --mode M     planar or 平面移動 (the default): the walker steps up, down, left or right;
               linear or 直線移動: it steps left or right along the x axis only
  --runs N     how many runs, 1 to 1000000000 (default 1)
  --staggers K how many random steps the walker makes in each trial, 1 to 1000 (default
               30, as in the window)
  --open-field the walker walks on an open field without edges, and every step moves it.
               By default it walks on the window's field, where a step that would cross
               the field's edge leaves it standing, as in the window.
               With --staggers other than 30 or with --open-field, each run is 51 trials
               of that many steps on that field, made one after another at once: the
               window makes no such trials, and its timers play no part.
  --seed S     0 to 18446744073709551615: the same seed gives the same results. Without it,
               each call gives new results, and the table and the JSON show the seed used.
  --json       one JSON object instead of the table: "mode", "seed", "runs", "trials",
               "counts" (the 31 counts of the dosu column), "classes" (planar mode: the
               class of each of the first 15 counts) or "x" (linear mode: the final x of
               each count), "uncounted", "mean_distance", "expected" (31 expected counts),
               "expected_mean_distance". With --staggers other than 30 or --open-field,
               "staggers" and "field" ("edged" or "open") follow "trials", and the
               expected counts are those of that many steps on that field.
  --csv        one line per trial instead of the table, after the line
               run,trial,x,y,distance (run from 1; trial is the column of the result
               table, 1 to 51; x, y and distance as the result table shows them)
  --threads T  use T of the processor's cores, 1 to 256 (default: all); the results stay
               the same
  --help       show this text

  --pool FILE...
               instead of running the experiment, pool a class's results: the files the
               program saves (結果を保存), copied results (結果をコピー) pasted into any text
               with names, notes or chat lines between them, the same re-saved by a
               spreadsheet, and the --csv output of this program (each run one pupil), in
               UTF-8, UTF-16 or Shift_JIS; a folder is read with every file in it, a ZIP with
               every file in it (a learning platform's download of all hand-ins); - reads
               standard input. The two modes are counted apart; each pupil counts once:
               results read twice, and a copy taken during a run beside the file saved at
               its end, count once, and the source says which results it repeats. A file
               that is not results, and each trial the program could not have recorded, is
               named with the reason and its line, and the rest still counts. Shows the
               pooled table beside the counts theory expects. With --json: one object with
               "planar" and "linear" (the members of --json above from "counts" on, after
               "pupils" and "trials"; linear mode adds "mean_x" and "expected_mean_x") and
               "sources" (each file's "name", "mode", "pupils", "trials", "duplicates",
               "results", each pupil's "pupil" name, "mode", "line", "trials", "counted" and
               "standing", and "problems"). With --csv: each mode's pooled table after its
               mode line. The files are only read, never changed. Exit status 0 when
               anything counted, 1 when nothing did.

Advanced: --kernel engine|scalar|avx2|avx512 chooses how the runs are computed. engine
makes each run through the program's own engine, one at a time; the others compute many
runs at once (avx2 and avx512 only on processors with those instructions). All give the
same results; by default the fastest is used. They make the window's trials only: with
--staggers other than 30 or --open-field, the trials are made as described there.

On a terminal, a line on standard error shows how far a long job has come.
)help";

// Printed in place of kHelpEnglish when JapaneseMessages() is true; both texts describe the same
// options, and ParseArguments does not depend on either, so a change to an option must be made in
// both texts by hand.
constexpr std::string_view kHelpJapanese = R"help(使い方: randomwalk-sim [--mode planar|linear] [--runs N] [--seed S] [--json | --csv] [--threads T]
                       [--staggers K] [--open-field]
        randomwalk-sim --pool ファイル... [--json | --csv]

酔っぱらいの足どり(ランダムウォーク)の実験を、画面を出さずに何回もくり返します。
きまりは画面のプログラムと同じです。1 回の実験は、［実験開始］ボタンを押してから
51 回の試行が終わり、［初期化］ボタンを押すまでです（1 回の試行で、酔っぱらいは
30 回ふらつきます）。タイマーを待たないので、たくさんの実験もすぐに終わります。

表には、全部の実験を合わせた度数を示します。平面移動では原点からの距離の階級ごと、
直線移動では最後のｘ座標ごとの度数です。dosu の列は、プログラムが度数につけている
番号です。となりに理論から求めた期待度数を、その下に距離の平均と期待値、度数が理論に
合っているかを調べるカイ二乗検定の結果を示します（p値がとても小さい、たとえば 0.01
未満のときは、合っていないと考えます）。階級の √2〜2√2 は、距離が √2 以上 2√2 未満の
ことです。どの階級にも入らない試行は「計数外」に数えます。直線移動ではｘ座標が -15 より
小さいか 15 より大きいとき、平面移動ではｘ＝15、ｙ＝15 で終わったとき（距離 15√2）です。

  --mode M     planar または 平面移動（指定しないときはこれ）: 上下左右にふらつきます
               linear または 直線移動: ｘ軸の上を左右だけにふらつきます
  --runs N     実験の回数、1 から 1000000000 まで（指定しないときは 1）
  --staggers K 1 回の試行でふらつく回数、1 から 1000 まで（指定しないときは画面と同じ 30）
  --open-field 端のない広い場所を歩きます。どのふらつきでも 1 歩動きます。指定しないときは
               画面と同じ場所を歩き、端をこえるふらつきではその場にとどまります。
               どちらかを指定すると、その回数、その場所でふらつく試行 51 回を、タイマーを
               待たずに続けて行って 1 回の実験とします（画面ではできない試行です）。
  --seed S     乱数の種、0 から 18446744073709551615 まで。同じ種なら同じ結果になります。
               指定しないと毎回ちがう結果になり、使った種を表と JSON に示します。
  --json       表のかわりに JSON を一つ出力します:
               {"mode", "seed", "runs", "trials", "counts"（dosu の列の度数 31 個）,
                "classes"（平面移動: はじめの 15 個の度数の階級）または
                "x"（直線移動: それぞれの度数のｘ座標）, "uncounted"（計数外）,
                "mean_distance", "expected"（期待度数 31 個）, "expected_mean_distance"}
               30 以外の --staggers や --open-field を指定すると、"trials" のあとに
               "staggers"（ふらつく回数）と "field"（"edged" 端あり、"open" 端なし）が入り、
               期待度数はその回数、その場所でふらつくときのものになります。
  --csv        表のかわりに、1 行目の run,trial,x,y,distance に続けて、試行ごとに 1 行を
               出力します（run は実験の番号、trial は結果の表の列 1〜51、x, y, distance は
               結果の表と同じ書き方）
  --threads T  CPU のコアを T 個使います（1 から 256 まで。指定しないときは全部）。
               結果は変わりません。
  --help       この説明を出力します

  --pool ファイル...
               実験のかわりに、クラスの結果をまとめます。読めるのは、プログラムが保存した
               ファイル（結果を保存）、コピーした結果（結果をコピー）を名前やメモやチャットの
               行をはさんで何人分もはりつけたテキスト、それを表計算ソフトで保存しなおした
               もの、このプログラムの --csv の出力（1 回の実験が 1 人分）で、UTF-8 でも
               UTF-16 でも Shift_JIS でもかまいません。フォルダーはその中のファイルを全部、
               ZIP もその中のファイルを全部読みます（学習用サービスの「すべてダウンロード」）。
               - は標準入力を読みます。平面移動と直線移動は別々に数えます。一人は一回だけ
               数えます。同じ結果を 2 回読んだときも、実験の途中でコピーした結果と最後に
               保存したファイルがあるときも 1 回だけ数え、どの結果と重なったかを示します。
               結果のファイルでないものと、プログラムが記録できない試行は、わけと行を示し、
               ほかはそのまま数えます。まとめた度数を、理論から求めた期待度数とならべて
               示します。--json では JSON を一つ: "planar" と "linear"（"pupils"（人数）と
               "trials" のあとに、上の --json の "counts" からの項目。直線移動では "mean_x" と
               "expected_mean_x" も）、"sources"（ファイルごとに "name", "mode", "pupils",
               "trials", "duplicates"（重なった結果の数）, "results"（一人ずつの "pupil"（名前）,
               "mode", "line", "trials", "counted", "standing"）, "problems"）。--csv では、
               モードの行に続けて、モードごとのまとめの表。ファイルは読むだけで、変えません。
               終了コードは、数えた結果があれば 0、なければ 1 です。

上級者向け: --kernel engine|scalar|avx2|avx512 で計算のしかたを選べます。engine は
プログラムのエンジンで 1 回ずつ計算し、ほかはたくさんの実験をまとめて計算します（avx2 と
avx512 は、その命令のある CPU だけ）。どれでも結果は同じで、指定しないときはいちばん速い
ものを使います。使うのは画面と同じ試行のときだけで、30 以外の --staggers や --open-field
では、上に書いたように試行を行います。

端末では、長い計算の進みぐあいを標準エラー出力に示します。
)help";

// Japanese when the locale of messages is: LC_ALL, else LC_MESSAGES, else LANG, whichever comes
// first set and not empty, as POSIX orders them. "ja", "ja_JP.UTF-8" and the like are Japanese.
bool JapaneseMessages()
{
    // Only the first variable that is set and not empty decides; the rest are never read. With
    // LC_ALL unset, LC_MESSAGES="C" and LANG="ja_JP.UTF-8", the loop stops at LC_MESSAGES and the
    // answer is English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        const std::string_view locale = value;
        // Requiring '_', '.' or '@' after "ja" keeps a name that only begins with those two
        // letters, such as "jax", from counting; "ja_JP.UTF-8", "ja.UTF-8" and "ja@x" all count.
        return locale == "ja" || locale.starts_with("ja_") || locale.starts_with("ja.") || locale.starts_with("ja@");
    }
    // None of the three is set to anything, so English.
    return false;
}

// Chosen by --json or --csv; Plain is the table, used when neither is given.
enum class Format { Plain, Json, Csv };

// What the command line asked for, with each default already in place, so an option that is never
// given leaves its field as it is here.
struct Options {
    Mode mode = Mode::Planar;
    int64_t runs = 1;
    // Empty when --seed is not given; main then draws one with EntropySeed, and the summary
    // carries the seed that was used so the run can be repeated.
    std::optional<uint64_t> seed;
    Format format = Format::Plain;
    // ParseWhole only admits 1 to 256, so 0 can only mean the option was absent.
    int threads = 0; // 0: one per core
    // Empty means main picks BestKernel(); a kernel set here has already been checked against this
    // processor during parsing.
    std::optional<sim::KernelId> kernel;
    int staggers = kStaggersPerTrial;
    Field field = Field::Edged;
    bool help = false;
    bool pool = false;
    // Filled only by arguments that follow --pool and do not begin with "--".
    std::vector<std::string> poolFiles; // "-" for standard input
};

// A bad argument: the one-line message names it.
struct UsageError {
    // One line naming the bad argument; main adds the program name and a pointer to --help.
    std::string message;
};

// Accepts only the whole of text as a decimal number within [low, high]. "12x" fails because end
// stops at 'x'; "+5" and, for an unsigned Int, "-1" fail because from_chars takes no such sign; a
// number too big for Int fails with result_out_of_range.
template <typename Int>
Int ParseWhole(std::string_view name, std::string_view text, Int low, Int high)
{
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError{std::string(name) + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + std::string(text) + "'"};
    return value;
}

// One pass over argv. Options may come in any order and a repeated one keeps its last value; the
// checks that join options (--json with --csv, --pool with a simulation option) wait until the
// loop ends, so they hold whatever the order.
Options ParseArguments(int argc, char** argv)
{
    Options options;
    bool json = false;
    bool csv = false;
    // Kept as a copy of the name so the error after the loop can name exactly the option that
    // clashed with --pool.
    std::optional<std::string> simulationOption; // the first option that only a simulation takes
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Once --pool has been seen, every argument not beginning with "--" is a file, including
        // "-" for standard input; before --pool the same argument falls through to "unknown
        // argument".
        if (options.pool && !arg.starts_with("--")) {
            options.poolFiles.emplace_back(arg);
            continue;
        }
        std::optional<std::string_view> inlineValue;
        // Only long options take "--name=value"; the name is cut at the first '=', so "--runs=5"
        // is matched as "--runs" with the value "5".
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        // An inline value is used first; otherwise the next argument is consumed whatever it looks
        // like, and i moves past it so the loop does not read it again. "--seed --json" thus fails
        // as a seed of '--json', not as a missing value.
        const auto value = [&]() -> std::string_view {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= argc)
                throw UsageError{std::string(arg) + " needs a value"};
            return argv[++i];
        };
        // Flags reject "--json=1" and the like rather than ignoring the value.
        const auto noValue = [&] {
            if (inlineValue)
                throw UsageError{std::string(arg) + " takes no value"};
        };

        // Recorded before the option is handled and in any order relative to --pool, so "--runs 5
        // --pool a" still fails below with "--pool cannot be combined with --runs".
        if (!simulationOption && (arg == "--mode" || arg == "--runs" || arg == "--seed" || arg == "--threads" ||
                                  arg == "--kernel" || arg == "--staggers" || arg == "--open-field"))
            simulationOption = arg;

        if (arg == "--pool") {
            noValue();
            options.pool = true;
        } else if (arg == "--mode") {
            const std::string_view mode = value();
            // The captions of the main window's option buttons name the modes too.
            if (mode == "planar" || mode == "平面移動")
                options.mode = Mode::Planar;
            else if (mode == "linear" || mode == "直線移動")
                options.mode = Mode::Linear;
            else
                throw UsageError{"--mode must be planar (平面移動) or linear (直線移動), not '" + std::string(mode) +
                                 "'"};
        } else if (arg == "--runs") {
            // int64_t keeps the upper bound of one billion well inside range.
            options.runs = ParseWhole<int64_t>(arg, value(), 1, 1'000'000'000);
        } else if (arg == "--staggers") {
            options.staggers = ParseWhole<int>(arg, value(), 1, kMaxStaggers);
        } else if (arg == "--open-field") {
            noValue();
            options.field = Field::Open;
        } else if (arg == "--seed") {
            // The whole uint64_t range, so any seed the program reports can be given back.
            options.seed = ParseWhole<uint64_t>(arg, value(), 0, UINT64_MAX);
        } else if (arg == "--threads") {
            // The lower bound of 1 keeps the 0 in Options meaning "not given".
            options.threads = ParseWhole<int>(arg, value(), 1, 256);
        } else if (arg == "--kernel") {
            const std::string_view name = value();
            // Empty for a name KernelNamed does not know, which is reported before availability is
            // checked.
            options.kernel = sim::KernelNamed(name);
            if (!options.kernel)
                throw UsageError{"--kernel must be engine, scalar, avx2 or avx512, not '" + std::string(name) + "'"};
            // Checked here rather than when the runs start, so a kernel this processor cannot run
            // is a usage error with status 2 and the message names what it needs.
            if (!sim::KernelAvailable(*options.kernel))
                throw UsageError{"--kernel " + std::string(name) + " needs " +
                                 std::string(sim::KernelNeeds(*options.kernel)) + ", which this processor lacks"};
        } else if (arg == "--json") {
            noValue();
            json = true;
        } else if (arg == "--csv") {
            noValue();
            csv = true;
        } else if (arg == "--help" || arg == "-h") {
            noValue();
            options.help = true;
        } else {
            // argv[i] rather than arg, so the message shows the argument as typed, including any
            // "=value".
            throw UsageError{"unknown argument '" + std::string(argv[i]) + "'"};
        }
    }
    if (json && csv)
        throw UsageError{"--json and --csv cannot be combined"};
    if (options.pool && simulationOption)
        throw UsageError{"--pool cannot be combined with " + *simulationOption};
    // "--pool" with no file after it, or with only "--" arguments after it, leaves the list empty.
    if (options.pool && options.poolFiles.empty())
        throw UsageError{"--pool needs at least one file"};
    // At most one of json and csv is true by now; with neither, the table.
    options.format = json ? Format::Json : csv ? Format::Csv : Format::Plain;
    return options;
}

// Reads one file for the pool, at most one byte beyond the largest it takes, and only reads: the
// file is opened read-only and never written. False when it is a folder.
bool ReadIntoIntake(pool::Intake& intake, const std::string& path)
{
    // Standard input is read like a file but is never closed here.
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file is told apart; every other open failure is reported as unreadable.
        // True is returned so the caller does not try to walk it as a folder.
        intake.addUnread(path, errno == ENOENT ? pool::kNotFound : pool::kUnreadable);
        return true;
    }
    std::string bytes;
    bool failed = false;
    bool folder = false;
    char buffer[65536];
    // Reads at most kMaxSourceBytes + 1 bytes: the one extra byte tells a file of exactly the
    // limit from a bigger one. With a limit of L, a file of L bytes leaves the loop asking for 1
    // more byte, gets 0 and is taken; a file of L + 1 bytes ends the loop at L + 1 and is reported
    // too large.
    while (bytes.size() <= pool::kMaxSourceBytes) {
        // Never asks for more than the room left below the extra byte, so bytes never grows past
        // kMaxSourceBytes + 1.
        const size_t want = std::min(sizeof buffer, pool::kMaxSourceBytes + 1 - bytes.size());
        const ssize_t n = read(fd, buffer, want);
        // A read interrupted by a signal is retried rather than treated as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = true;
            // Opening a folder read-only succeeds under POSIX; it is the read that fails with
            // EISDIR, and that is how a folder is told from a file.
            folder = errno == EISDIR;
        }
        // Zero is the end of the file; a failure ends the loop too, with the flags set above.
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    if (!standardInput)
        close(fd);
    // Nothing is added to the intake for a folder; the caller walks it instead.
    if (folder)
        return false;
    if (failed)
        intake.addUnread(path, pool::kUnreadable);
    else if (bytes.size() > pool::kMaxSourceBytes)
        intake.addUnread(path, pool::kTooLarge);
    else
        intake.addFile(path, std::move(bytes));
    return true;
}

// Reads a file, or a folder with every file below it, in the order of their names (hidden ones
// left out, as a file manager shows them), up to the most files a class's folder would hold.
void ReadIntoPool(pool::Intake& intake, const std::string& path, size_t& files)
{
    // files is one counter for the whole call from main, across every path on the command line and
    // every folder level. Below the limit each file read counts one; at the limit one
    // kTooManyFiles entry is added and the counter passes it, so every later path is skipped
    // without a further message.
    if (files > pool::kMaxFolderFiles)
        return;
    if (files == pool::kMaxFolderFiles) {
        intake.addUnread(path, pool::kTooManyFiles);
        ++files;
        return;
    }
    // True also for a file that could not be opened or was too large, so those count toward the
    // limit as well.
    if (ReadIntoIntake(intake, path)) {
        ++files;
        return;
    }
    // Gathered first and sorted, so the order in which files enter the intake does not depend on
    // the order the file system lists them.
    std::vector<std::string> paths;
    std::error_code error;
    // The error_code forms do not throw: a folder that cannot be listed yields no entries, and
    // entries refused for permission are passed over.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             path, std::filesystem::directory_options::skip_permission_denied, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name.front() == '.')
            continue;
        if (entry.is_regular_file(error))
            paths.push_back(entry.path().string());
    }
    // Sorted as byte strings of whole paths, so a subfolder's files fall where its name places
    // them.
    std::sort(paths.begin(), paths.end());
    // The folder itself is named, so an empty folder or one with only hidden files is not silently
    // ignored.
    if (paths.empty())
        intake.addUnread(path, pool::kNotResults);
    // Each file goes back through ReadIntoPool rather than ReadIntoIntake, so the file limit
    // applies inside folders too.
    for (const std::string& file : paths)
        ReadIntoPool(intake, file, files);
}

// Ends the output: everything written reaches the file, or the reason it did not is reported.
int FinishOutput()
{
    // fflush reports a failure while writing the buffered rest; ferror catches a failure that an
    // earlier fwrite or fprintf left behind, so neither is lost.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "randomwalk-sim: %s\n", sim::WriteError().what());
        return 1;
    }
    return 0;
}

} // namespace

// Exit status 2 for a bad argument, 1 when output fails, the experiment throws, or a pool counts
// nothing, and 0 otherwise.
int main(int argc, char** argv)
{
    Options options;
    try {
        // Only UsageError is caught here; any other exception from parsing leaves main.
        options = ParseArguments(argc, argv);
    } catch (const UsageError& error) {
        // One line, so that a small terminal keeps it in sight; the help is one command away.
        std::fprintf(stderr, "randomwalk-sim: %s (see randomwalk-sim --help)\n", error.message.c_str());
        return 2;
    }
    if (options.help) {
        // The language is chosen only for the help; every other message stays English.
        const std::string_view help = JapaneseMessages() ? kHelpJapanese : kHelpEnglish;
        std::fwrite(help.data(), 1, help.size(), stdout);
        return FinishOutput();
    }

    // All paths are read into the intake first; InflateAll runs only after the last one and before
    // the intake is added to the pool.
    if (options.pool) {
        pool::Intake intake;
        size_t files = 0;
        for (const std::string& path : options.poolFiles)
            ReadIntoPool(intake, path, files);
        pool::InflateAll(intake);
        pool::ClassPool classPool;
        intake.addTo(classPool);
        const std::string report = options.format == Format::Json  ? pool::JsonReport(classPool)
                                   : options.format == Format::Csv ? pool::CsvReport(classPool)
                                                                   : pool::PlainReport(classPool);
        std::fwrite(report.data(), 1, report.size(), stdout);
        // A write failure decides the status before the empty check, so it is never hidden by
        // status 1 for an empty pool.
        if (const int status = FinishOutput(); status != 0)
            return status;
        // The report has already been written, so even when nothing counted the reasons for each
        // file are shown before status 1.
        if (classPool.empty()) {
            std::fprintf(stderr, "randomwalk-sim: nothing in the files given counts as results\n");
            return 1;
        }
        return 0;
    }

    // Declared outside the try so the catch can end the progress line before printing the error.
    std::optional<sim::ProgressLine> progress;
    try {
        sim::Plan plan;
        plan.mode = options.mode;
        // The seed drawn here is stored in the summary, so a run without --seed can still be
        // repeated.
        plan.seed = options.seed ? *options.seed : EntropySeed();
        plan.runs = options.runs;
        plan.kernel = options.kernel ? *options.kernel : sim::BestKernel();
        plan.staggers = options.staggers;
        plan.field = options.field;
        // No --threads: one per core.
        const int threads = options.threads > 0 ? options.threads : std::numeric_limits<int>::max();
        plan.threads = sim::UsableThreads(threads, plan.runs);

        sim::ProgressSink onProgress;
        // Only when standard error is a terminal, so a redirected error stream receives no
        // progress lines.
        if (isatty(STDERR_FILENO)) {
            progress.emplace(stderr, plan.runs);
            // Shows the line at zero before the first run ends, so a long job shows at once that
            // it has started.
            progress->Update(0);
            onProgress = [&progress](int64_t done) { progress->Update(done); };
        }

        sim::Summary summary;
        summary.mode = plan.mode;
        summary.seed = plan.seed;
        summary.staggers = plan.staggers;
        summary.field = plan.field;
        // The expected counts for this mode, field and number of staggers, the same ones that
        // --staggers and --open-field change in the report.
        summary.perTrial = stats::TheoryOf(plan.mode, plan.field, plan.staggers).expectation();
        if (options.format == Format::Csv) {
            sim::CsvWriter csv(stdout);
            // Each run's trials are written as that run is reported, not held until the end.
            summary.totals = sim::SimulateRuns(
                plan, [&csv](int64_t run, const sim::RunResult& result) { csv.WriteRun(run, result); }, onProgress);
            csv.Flush();
            // The progress line is ended only after the CSV is flushed, and in the other branch
            // before the report is written.
            progress.reset();
        } else {
            summary.totals = sim::SimulateRuns(plan, {}, onProgress);
            progress.reset();
            if (options.format == Format::Json)
                sim::WriteJson(stdout, summary);
            else
                sim::WritePlain(stdout, summary);
        }
    } catch (const std::exception& error) {
        // Ends the progress line so the error message does not share it.
        progress.reset();
        std::fprintf(stderr, "randomwalk-sim: %s\n", error.what());
        return 1;
    }
    // The simulation's output is checked like the help and the pool report, so a full disk gives
    // status 1.
    return FinishOutput();
}
