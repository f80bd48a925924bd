/*
 * Runs the benchmark named in the options and prints its figures as a table. RunBenchCommand looks
 * the name up in Benchmarks; frame, heap, build, memory and alloc then play a BenchGame inside
 * this process and measure it there. The startup and firstlevel benchmarks measure whole
 * processes: the parent starts this program again under a child name, the child prints bare
 * numbers to standard output, and the parent reads them back by position. What a child prints and
 * what its parent reads must therefore change together.
 */
#include "app/BenchCommand.h"

#include "app/BenchGame.h"
#include "app/BenchProbe.h"
#include "app/BenchStats.h"
#include "game/board/InitialObjectManager.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

// POSIX leaves this declaration to the program. RunAgain hands it to posix_spawn, so a child gets
// the same environment as its parent.
extern char** environ;

namespace app {
namespace {

// Ascending order matters to Memory: a process's peak never falls, so a small size run after a
// large one would show the large one's peak.
constexpr std::array<int, 4> kSizes = {30, 90, 300, 600};
// Used for the settling runs and the idle windows of Frames, and for the counted windows of
// Allocations.
constexpr int kRuns = 5;
constexpr float kSettleSeconds = 3.0f;   // the drop and the first landing
constexpr float kFormedSeconds = 30.0f;  // a heap this old counts as fully formed
constexpr float kIdleWindowSeconds = 1.0f;

// One MB here is 1024 * 1024 bytes: 157286400 bytes print as 150.0.
std::string Megabytes(uint64_t bytes) { return BenchTable::Number(static_cast<double>(bytes) / (1024.0 * 1024.0), 1); }

// Gives null when the game cannot open. Callers use the text in `error` to tell that case from a
// level select that did not open, for which they have their own message. Without a seed in the
// options the settings keep their default one.
std::unique_ptr<BenchGame> OpenGame(const Options& options, std::string& error) {
    BenchGameSettings settings;
    settings.pictures = options.pictures;
    settings.language = options.language;
    if (options.seed) settings.seed = *options.seed;
    return BenchGame::Open(settings, error);
}

// One timed window of frames, in thread CPU milliseconds: the mean frame, the worst one, the mean
// physics step; and the mean frame in wall-clock time.
struct Window {
    double frameMs = 0, worstFrameMs = 0, stepMs = 0, wallFrameMs = 0;
};

// `frames` must be above zero, as the totals are divided by it. The game moves on by that many
// frames, so calls one after another time successive stretches of the same level.
Window TimeFrames(BenchGame& game, int frames) {
    Window w;
    // Both figures are running totals; the window's share is the difference taken after the loop.
    const double stepSeconds = game.physics().stepCpuSeconds();
    const double fixedTime = game.world().fixedTime();
    double total = 0, wall = 0;
    for (int i = 0; i < frames; ++i) {
        // A new stopwatch for each frame, so the sums leave out this loop's own work and the worst
        // frame can be picked out.
        Stopwatch clock;
        game.Frame();
        const double ms = clock.CpuMilliseconds();
        wall += clock.Milliseconds();
        total += ms;
        w.worstFrameMs = std::max(w.worstFrameMs, ms);
    }
    // The number of steps comes from how far fixed time moved: 60 frames of 1/60 s move it by
    // about 1 s, and 1 / 0.02 gives 50 steps.
    const double steps = (game.world().fixedTime() - fixedTime) / eng::World::kFixedDeltaTime;
    w.frameMs = total / frames;
    w.wallFrameMs = wall / frames;
    // The count is a floating-point quotient, so 0.5 separates no step from at least one despite
    // rounding, and keeps a window without steps from dividing by zero. With 50 steps, 0.05 s of
    // physics makes 1 ms a step.
    w.stepMs = steps > 0.5 ? (game.physics().stepCpuSeconds() - stepSeconds) * 1000.0 / steps : 0.0;
    return w;
}

// Each size gives one row. The settling figures come from kRuns fresh levels, the idle ones from
// successive windows over the last of those levels, so the idle spread shows change over time in
// one heap, not between heaps.
int Frames(const Options& options) {
    std::string error;
    auto game = OpenGame(options, error);
    if (!game || !game->RunToLevelSelect()) {
        std::cerr << "heaptrio --bench frame: " << (error.empty() ? "the level select did not open" : error) << '\n';
        return 1;
    }
    std::cout << "Logic plus physics per 1/60 s frame (" << (options.pictures ? "GL ES offscreen" : "null renderer")
              << "), thread CPU milliseconds, median (min-max) of " << kRuns << " runs;\n"
              << "step: one physics step (0.02 s); wall: the frame in wall-clock time; worst: the slowest frame.\n"
              << "settle: the first " << kSettleSeconds << " s after the build; idle: windows of " << kIdleWindowSeconds
              << " s after " << kFormedSeconds << " s of game time.\n\n";
    BenchTable table({"items", "settle frame", "settle step", "wall", "worst", "idle frame", "idle step", "wall",
                      "worst", "awake", "outside", "unseen", "overlap"});
    for (int items : kSizes) {
        std::vector<double> settleFrame, settleStep, settleWall, idleFrame, idleStep, idleWall;
        // Worst frames are kept as the maximum over all runs, because a median would hide a single
        // spike.
        double settleWorst = 0, idleWorst = 0;
        for (int run = 0; run < kRuns; ++run) {
            // A new level in every run, so each window begins with the drop.
            game->StartLevel(items);
            const Window w = TimeFrames(*game, static_cast<int>(kSettleSeconds / BenchGame::kFrame));
            settleFrame.push_back(w.frameMs);
            settleStep.push_back(w.stepMs);
            settleWall.push_back(w.wallFrameMs);
            settleWorst = std::max(settleWorst, w.worstFrameMs);
        }
        // The last run goes on until the heap is fully formed.
        game->Seconds(kFormedSeconds - kSettleSeconds);
        // The level is not restarted here: the windows follow one another from about 30 s to 35 s
        // of game time.
        for (int run = 0; run < kRuns; ++run) {
            const Window w = TimeFrames(*game, static_cast<int>(kIdleWindowSeconds / BenchGame::kFrame));
            idleFrame.push_back(w.frameMs);
            idleStep.push_back(w.stepMs);
            idleWall.push_back(w.wallFrameMs);
            idleWorst = std::max(idleWorst, w.worstFrameMs);
        }
        // The first cell is the number of items really on the board, not the number asked for. The
        // last five cells are read once, after the final idle window, and describe only that heap.
        table.Row({std::to_string(game->itemsOnBoard()), BenchTable::Cell(SpreadOf(settleFrame)),
                   BenchTable::Cell(SpreadOf(settleStep)), BenchTable::Number(SpreadOf(settleWall).median),
                   BenchTable::Number(settleWorst), BenchTable::Cell(SpreadOf(idleFrame)),
                   BenchTable::Cell(SpreadOf(idleStep)), BenchTable::Number(SpreadOf(idleWall).median),
                   BenchTable::Number(idleWorst), std::to_string(game->awakeBodies()),
                   std::to_string(game->itemsOutsideBox()), std::to_string(game->itemsUnseen()),
                   BenchTable::Number(game->deepestOverlap())});
    }
    table.Print(std::cout);
    std::cout << "\nawake: bodies not asleep at the end; outside: item centres outside the walls or under the floor;\n"
                 "unseen: inside, but drawn by no camera; overlap: the deepest penetration between two items, units\n"
                 "(resting contacts sink by about the margins).\n";
    return 0;
}

// A heap of `items` (600 unless "heap:N") from the build to 40 s, in windows of 5 s: what the
// physics costs as it forms, how much of it sleeps, whether anything got lost or sank into another.
int Heap(const Options& options, int items) {
    std::string error;
    auto game = OpenGame(options, error);
    if (!game || !game->RunToLevelSelect()) {
        std::cerr << "heaptrio --bench heap: " << (error.empty() ? "the level select did not open" : error) << '\n';
        return 1;
    }
    // Only the last frame is drawn: llvmpipe takes far longer to draw a frame than to step it.
    eng::RenderSystem* render = game->world().GetSystem<eng::RenderSystem>();
    // Drawing goes off before the level is built, and only if a picture is wanted. Without one the
    // setting is left alone, so a run with pictures keeps the cost of drawing in its frame times.
    if (!options.screenshot.empty()) render->SetDrawing(false);
    game->StartLevel(items);
    std::cout << "A heap of " << game->itemsOnBoard() << " items as it forms (" << (options.pictures ? "GL ES offscreen" : "null renderer")
              << "), thread CPU milliseconds per physics step and per frame, mean over each window.\n\n";
    BenchTable table({"game time", "step", "frame", "worst frame", "pairs", "contacts", "awake", "moving", "outside", "unseen", "top", "overlap"});
    constexpr float kWindow = 5.0f;
    // Eight windows, from 0-5 s to 35-40 s. The level is never restarted, so each row goes on from
    // the heap the row before left.
    for (float t = 0; t < 40.0f; t += kWindow) {
        const Window w = TimeFrames(*game, static_cast<int>(kWindow / BenchGame::kFrame));
        // The times are means over the window, apart from the worst frame; the pair, contact, body
        // and item figures are read once at the window's end.
        table.Row({BenchTable::Number(t, 0) + "-" + BenchTable::Number(t + kWindow, 0) + " s", BenchTable::Number(w.stepMs),
                   BenchTable::Number(w.frameMs), BenchTable::Number(w.worstFrameMs), std::to_string(game->physics().pairCount()),
                   std::to_string(game->physics().contactCount()), std::to_string(game->awakeBodies()),
                   std::to_string(game->movingItems()), std::to_string(game->itemsOutsideBox()), std::to_string(game->itemsUnseen()),
                   BenchTable::Number(game->heapTop(), 1), BenchTable::Number(game->deepestOverlap())});
    }
    table.Print(std::cout);
    std::cout << "\nmoving: items faster than the settled speeds; outside: item centres outside the walls or under the floor; unseen: inside, but drawn by no\n"
                 "camera; top: the highest item centre; overlap: the deepest penetration between two items.\n";
    if (!options.screenshot.empty()) {
        // Drawing must be on again before this frame, or the screenshot would have no drawn heap
        // to show.
        render->SetDrawing(true);
        game->Frame();
        // The table is already printed at this point, so a failed picture costs the exit code but
        // not the figures.
        if (!game->session().Screenshot(options.screenshot, error)) {
            std::cerr << "heaptrio --bench heap: " << error << '\n';
            return 1;
        }
        std::cout << "\npicture: " << options.screenshot << '\n';
    }
    return 0;
}

int Build(const Options& options) {
    std::string error;
    auto game = OpenGame(options, error);
    if (!game || !game->RunToLevelSelect()) {
        std::cerr << "heaptrio --bench build: " << (error.empty() ? "the level select did not open" : error) << '\n';
        return 1;
    }
    // Timed builds only; the loop below runs once more for the first build, which makes 11 in all.
    constexpr int kBuilds = 10;
    std::cout << "Level build, thread CPU milliseconds, median (min-max) of " << kBuilds
              << " builds after a first one;\n"
                 "board: the old items cleared, templates chosen, items made with their bodies, placed and pushed;\n"
                 "level start: all a retry does (the board, the level screen, the background, the sound);\n"
                 "wall: wall-clock median; first: the first board build of that size in the session.\n\n";
    BenchTable table({"items", "board", "wall", "first", "level start", "wall"});
    // Runs `build` kBuilds + 1 times. The first run's CPU time is returned apart, so that it does
    // not enter the median; the other ten go into `cpu` and `wall`.
    auto measure = [&game](int items, const std::function<void(int)>& build, std::vector<double>& cpu,
                           std::vector<double>& wall) {
        double first = 0;
        for (int run = 0; run <= kBuilds; ++run) {
            Stopwatch clock;
            build(items);
            if (run == 0) {
                first = clock.CpuMilliseconds();
            } else {
                cpu.push_back(clock.CpuMilliseconds());
                wall.push_back(clock.Milliseconds());
            }
            // Outside the stopwatch, so freeing the old items is not charged to the build. Without
            // this frame the items of all the builds would pile up.
            game->Frame();  // the old level's items are freed at the end of a frame
        }
        return first;
    };
    for (int items : kSizes) {
        std::vector<double> board, boardWall, level, levelWall;
        // The board pass must come before the level pass: only here is a size built for the first
        // time in the session.
        const double first = measure(items, [&game](int n) { game->BuildBoard(n); }, board, boardWall);
        // The returned first time is dropped, since this size has been built by the pass above.
        measure(items, [&game](int n) { game->StartLevel(n); }, level, levelWall);
        table.Row({std::to_string(game->itemsOnBoard()), BenchTable::Cell(SpreadOf(board)),
                   BenchTable::Number(SpreadOf(boardWall).median), BenchTable::Number(first),
                   BenchTable::Cell(SpreadOf(level)), BenchTable::Number(SpreadOf(levelWall).median)});
    }
    table.Print(std::cout);
    return 0;
}

// --- start-up, timed from outside: the program starts itself again and again ---

constexpr const char* kStartupChild = "startup-run";

// The child: prints one line of monotonic timestamps.
double ProcessCpuSeconds() {
    // This clock adds up all threads of the process since it began, unlike the thread CPU time
    // used in the in-process tables. A reading of 2 s and 500000000 ns gives 2.5.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int StartupRun(const Options& options) {
    // Read before any other work, so `enter` marks the arrival here and `enterCpu` is what the
    // process had spent by then, loading included.
    const double enter = MonotonicSeconds(), enterCpu = ProcessCpuSeconds();
    BenchGameSettings settings;
    settings.pictures = options.pictures;
    // The parent passes the same folder to every child, so a later start finds the store that the
    // first one made.
    settings.dataDir = options.dataDir;
    settings.tutorialDone = false;
    std::string error;
    auto game = BenchGame::Open(settings, error);
    if (!game) {
        std::cerr << "heaptrio --bench " << kStartupChild << ": " << error << '\n';
        return 1;
    }
    const double opened = MonotonicSeconds();
    game->Frame();
    const double firstFrame = MonotonicSeconds(), firstFrameCpu = ProcessCpuSeconds();
    double barFull = 0, barFullCpu = 0;
    int barFrames = 0;
    // The limit ends the loop if the level select never opens. Each pass takes the time before its
    // frame, so barFull ends up as the moment just before the frame that opened the level select.
    for (; barFrames < 100000 && !game->LevelSelectOpen(); ++barFrames) {
        barFull = MonotonicSeconds();
        barFullCpu = ProcessCpuSeconds();
        game->Frame();
    }
    if (!game->LevelSelectOpen()) {
        std::cerr << "heaptrio --bench " << kStartupChild << ": the level select did not open\n";
        return 1;
    }
    // One more frame after the opening one, so the span from barFull to `select` covers two
    // frames.
    game->Frame();
    // The CPU figure below joins two spans and drops the bar between them: 0.40 s at the first
    // frame, 1.00 s at the full bar and 1.10 s here give 0.50 s, or 500 ms.
    const double select = MonotonicSeconds(), selectCpu = ProcessCpuSeconds();
    // CPU milliseconds of the whole process (every thread), before the bar and after it.
    const double cpuMs = (firstFrameCpu + selectCpu - barFullCpu) * 1000.0;
    // SpawnStartup reads these ten values by position, so the order is a contract. The first five
    // are points on the monotonic clock, not durations; parent and child share that clock, so the
    // parent can subtract its own spawn time.
    std::printf("%.6f %.6f %.6f %.6f %.6f %d %.3f %.3f %.3f %.3f\n", enter, opened, firstFrame, barFull, select, barFrames,
                game->sessionStartMs(), game->sceneLoadMs(), cpuMs, enterCpu * 1000.0);
    // Standard output is fully buffered when it is a pipe; flushing here hands the line over
    // before the game is torn down.
    std::fflush(stdout);
    return 0;
}

// `spawn` is set by the parent and the rest is read from the child. The first six are seconds on
// the monotonic clock, the fields ending in Ms are durations in milliseconds.
struct StartupTimes {
    double spawn = 0, enter = 0, opened = 0, firstFrame = 0, barFull = 0, select = 0;
    int barFrames = 0;
    double sessionMs = 0, sceneMs = 0, cpuMs = 0, enterCpuMs = 0;
};

// Starts this program again with `args` and collects its standard output; false with `error`
// when it cannot start or does not exit cleanly.
bool RunAgain(const std::vector<std::string>& args, std::string& text, std::string& error) {
    // On Linux this link names the running program, so the child is the same binary whatever the
    // working directory or the search path. It also serves as the child's argv[0].
    std::vector<std::string> all = {"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of `all`, so `all` must not change or go away before
    // posix_spawn has returned. The closing null ends the list.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        error = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes into the pipe. Standard error is inherited, so a child's own
    // message still reaches the user.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not report through errno, hence the
    // test against 0.
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must let go of its write end before it reads. While any write end is open the
    // pipe never reports its end, and the loop below would wait forever.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        error = "cannot start the program again";
        return false;
    }
    text.clear();
    char buffer[512];
    // Reads to the end before waiting for the child. The other way round, a child that writes more
    // than the pipe holds would block, never exit, and leave both processes waiting.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code, so WIFEXITED comes first; both that and a
    // nonzero code count as failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the started program failed";
        return false;
    }
    return true;
}

// Starts one child on `dataDir` and fills `t`. It returns false with `error` set when the child
// fails or when any of the ten values is missing.
bool SpawnStartup(const Options& options, const std::string& dataDir, StartupTimes& t, std::string& error) {
    std::vector<std::string> args = {"--bench", kStartupChild, "--data-dir", dataDir};
    if (options.pictures) args.push_back("--pictures");
    // Taken just before the start, so the time to `enter` includes creating the process.
    t.spawn = MonotonicSeconds();
    std::string text;
    if (!RunAgain(args, text, error)) return false;
    std::istringstream in(text);
    if (!(in >> t.enter >> t.opened >> t.firstFrame >> t.barFull >> t.select >> t.barFrames >> t.sessionMs >> t.sceneMs >> t.cpuMs >>
          t.enterCpuMs)) {
        error = "the started program printed no times";
        return false;
    }
    return true;
}

int Startup(const Options& options) {
    std::error_code ec;
    // mkdtemp replaces the six X in place, so afterwards `dir` holds the real folder name.
    std::string dir = (std::filesystem::temp_directory_path(ec) / "heaptrio-startup-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::cerr << "heaptrio --bench startup: cannot make a data folder\n";
        return 1;
    }
    constexpr int kStarts = 7;
    std::vector<double> total, cpu, toEnter, enterCpu, session, scene, firstFrame, toSelect, barFrameMs;
    std::string error;
    // The first start makes the store: a new player. The timed ones are a returning player's.
    StartupTimes warm;
    // The times in `warm` are not used, but the start must succeed: if it fails, the loop below
    // does not run at all.
    bool ok = SpawnStartup(options, dir, warm, error);
    for (int i = 0; ok && i < kStarts; ++i) {
        StartupTimes t;
        ok = SpawnStartup(options, dir, t, error);
        // Leaves the loop instead of returning, so the folder is still removed before the error is
        // reported.
        if (!ok) break;
        // The stretch from the first frame to the full bar is left out. With spawn at 10.0, first
        // frame at 10.4, bar full at 13.4 and select at 13.5, this gives 0.4 + 0.1 s, so 500 ms.
        const double beforeBar = t.firstFrame - t.spawn, afterBar = t.select - t.barFull;
        total.push_back((beforeBar + afterBar) * 1000.0);
        cpu.push_back(t.cpuMs);
        toEnter.push_back((t.enter - t.spawn) * 1000.0);
        enterCpu.push_back(t.enterCpuMs);
        session.push_back(t.sessionMs);
        scene.push_back(t.sceneMs);
        firstFrame.push_back((t.firstFrame - t.opened) * 1000.0);
        toSelect.push_back(afterBar * 1000.0);
        barFrameMs.push_back(t.barFrames > 0 ? (t.barFull - t.firstFrame) * 1000.0 / t.barFrames : 0.0);
    }
    // Runs after success and failure alike. With an error code passed in, a folder that cannot be
    // deleted does not throw and does not spoil the result.
    std::filesystem::remove_all(dir, ec);
    if (!ok) {
        std::cerr << "heaptrio --bench startup: " << error << '\n';
        return 1;
    }
    std::cout << "Start-up to the first frame of the level select (" << (options.pictures ? "GL ES offscreen" : "headless")
              << ", a returning player), without the loading bar's authored time, median (min-max) of " << kStarts
              << " starts, milliseconds.\n\n";
    // Each row takes its own median over the starts, so the indented parts need not add up to the
    // total above them.
    BenchTable table({"part", "ms"});
    table.Row({"start-up, wall clock", BenchTable::Cell(SpreadOf(total), 1)});
    table.Row({"start-up, CPU time of the process", BenchTable::Cell(SpreadOf(cpu), 1)});
    table.Row({"  process start to main", BenchTable::Cell(SpreadOf(toEnter), 1)});
    table.Row({"  process start to main, CPU", BenchTable::Cell(SpreadOf(enterCpu), 1)});
    table.Row({"  session (store, log, ads, window)", BenchTable::Cell(SpreadOf(session), 1)});
    table.Row({"  main scene load", BenchTable::Cell(SpreadOf(scene), 1)});
    table.Row({"  first frame (loading bar)", BenchTable::Cell(SpreadOf(firstFrame), 1)});
    table.Row({"  bar full to level select drawn", BenchTable::Cell(SpreadOf(toSelect), 1)});
    table.Row({"frame while the bar fills", BenchTable::Cell(SpreadOf(barFrameMs), 2)});
    table.Print(std::cout);
    return 0;
}

// --- the first level after start-up, in every language of the table ---

constexpr const char* kFirstLevelChild = "firstlevel-run";
constexpr int kFirstLevelItems = 90;
constexpr float kFirstLevelSeconds = 5.0f;
// A frame of exactly this length still fits; only longer ones are counted as over.
constexpr double kFrameBudgetMs = 8.0;

// The child: a fresh start to the level select, then the first level; prints one line of
// figures and one of the table's languages.
int FirstLevelRun(const Options& options) {
    BenchGameSettings settings;
    settings.pictures = options.pictures;
    settings.language = options.language;
    std::string error;
    auto game = BenchGame::Open(settings, error);
    if (!game || !game->RunToLevelSelect()) {
        std::cerr << "heaptrio --bench " << kFirstLevelChild << ": " << (error.empty() ? "the level select did not open" : error) << '\n';
        return 1;
    }
    // Starts once the level select is open, so opening the game is not part of the level start
    // figure.
    Stopwatch start;
    game->StartLevel(kFirstLevelItems);
    const double startMs = start.CpuMilliseconds();
    const int frames = static_cast<int>(kFirstLevelSeconds / BenchGame::kFrame);
    double firstMs = 0, worstMs = 0;
    int worstFrame = 0, over = 0;
    for (int i = 0; i < frames; ++i) {
        Stopwatch clock;
        game->Frame();
        const double ms = clock.CpuMilliseconds();
        if (i == 0) firstMs = ms;
        // Strictly greater, so of two equally slow frames the earlier one is kept. The stored
        // number counts from 1, so 1 means the level's first frame.
        if (ms > worstMs) {
            worstMs = ms;
            worstFrame = i + 1;
        }
        over += ms > kFrameBudgetMs ? 1 : 0;
    }
    std::printf("%.3f %.3f %.3f %d %d\n", startMs, firstMs, worstMs, worstFrame, over);
    // The parent splits this line at white space, so a column name must not contain any.
    for (const std::string& column : game->LanguageColumns()) std::printf("%s ", column.c_str());
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

// The numbers come from the child's first line and `languages` from its second. A timed start
// receives the list as well, but FirstLevel uses only the one from its probe.
struct FirstLevelTimes {
    double startMs = 0, firstMs = 0, worstMs = 0;
    int worstFrame = 0, over = 0;
    std::vector<std::string> languages;
};

bool SpawnFirstLevel(const Options& options, const std::string& language, FirstLevelTimes& t, std::string& error) {
    std::vector<std::string> args = {"--bench", kFirstLevelChild};
    // An empty language leaves the option out, and the child then runs with the language its own
    // options give it.
    if (!language.empty()) args.insert(args.end(), {"--language", language});
    if (options.pictures) args.push_back("--pictures");
    std::string text;
    if (!RunAgain(args, text, error)) return false;
    std::istringstream in(text);
    if (!(in >> t.startMs >> t.firstMs >> t.worstMs >> t.worstFrame >> t.over)) {
        error = "the started program printed no times";
        return false;
    }
    // Takes every remaining word. Names are appended, so `t` should come in fresh or the list
    // would hold them twice.
    for (std::string column; in >> column;) t.languages.push_back(column);
    return true;
}

int FirstLevel(const Options& options) {
    constexpr int kStarts = 5;
    std::string error;
    // This extra start only supplies the list of languages; its times do not enter the table.
    FirstLevelTimes probe;
    if (!SpawnFirstLevel(options, "", probe, error)) {
        std::cerr << "heaptrio --bench firstlevel: " << error << '\n';
        return 1;
    }
    std::cout << "The first level after start-up (" << kFirstLevelItems << " items, "
              << (options.pictures ? "GL ES offscreen" : "null renderer") << "), a fresh process each time, thread CPU\n"
              << "milliseconds, median (min-max) of " << kStarts << " starts per language.\n"
              << "start: the level start (board, level screen, background); first: its first frame; worst: the\n"
              << "slowest frame of the first " << kFirstLevelSeconds << " s; at: that frame's number; over: frames over "
              << kFrameBudgetMs << " ms, all starts.\n\n";
    BenchTable table({"language", "start", "first frame", "worst frame", "at", "over"});
    std::vector<double> allWorst;
    for (const std::string& language : probe.languages) {
        std::vector<double> start, first, worst, at;
        int over = 0;
        for (int i = 0; i < kStarts; ++i) {
            FirstLevelTimes t;
            // One failed start ends the whole benchmark, and as the table is printed only at the
            // end, the rows gathered so far are not shown.
            if (!SpawnFirstLevel(options, language, t, error)) {
                std::cerr << "heaptrio --bench firstlevel: " << language << ": " << error << '\n';
                return 1;
            }
            start.push_back(t.startMs);
            first.push_back(t.firstMs);
            worst.push_back(t.worstMs);
            at.push_back(t.worstFrame);
            // A sum over all starts of this language, not a mean: 2, 0, 1, 0 and 1 slow frames
            // show as 4.
            over += t.over;
            allWorst.push_back(t.worstMs);
        }
        table.Row({language, BenchTable::Cell(SpreadOf(start), 2), BenchTable::Cell(SpreadOf(first), 2),
                   BenchTable::Cell(SpreadOf(worst), 2), BenchTable::Number(SpreadOf(at).median, 0), std::to_string(over)});
    }
    // Pools the raw worst times of every start in every language; it is not a median of the rows
    // above.
    table.Row({"all", "", "", BenchTable::Cell(SpreadOf(allWorst), 2), "", ""});
    table.Print(std::cout);
    return 0;
}

int Memory(const Options& options) {
    std::string error;
    // Must be read before the game opens, as this is the baseline row. The peak belongs to the
    // whole process, so it can only stay or rise from row to row.
    const uint64_t atStart = ResidentBytes(), peakAtStart = PeakResidentBytes();
    auto game = OpenGame(options, error);
    if (!game || !game->RunToLevelSelect()) {
        std::cerr << "heaptrio --bench memory: " << (error.empty() ? "the level select did not open" : error) << '\n';
        return 1;
    }
    std::cout << "Resident memory (" << (options.pictures ? "GL ES offscreen" : "null renderer")
              << "), MB; in play: after 10 s of a level of that size.\n\n";
    BenchTable table({"state", "resident", "peak so far"});
    table.Row({"process before the game", Megabytes(atStart), Megabytes(peakAtStart)});
    table.Row({"level select", Megabytes(ResidentBytes()), Megabytes(PeakResidentBytes())});
    // Offscreen GL draws far slower than the game steps: the last second of each state is drawn
    // (which uploads everything it shows), the rest only stepped.
    eng::RenderSystem* render = game->world().GetSystem<eng::RenderSystem>();
    // Nine seconds stepped and one drawn make the 10 s that the heading promises. Drawing is on
    // again when this returns, so the next call starts its level in that state.
    auto play = [&](int items) {
        game->StartLevel(items);
        render->SetDrawing(false);
        game->Seconds(9.0f);
        render->SetDrawing(true);
        game->Seconds(1.0f);
    };
    for (int items : kSizes) {
        play(items);
        table.Row({"in play, " + std::to_string(game->itemsOnBoard()) + " items", Megabytes(ResidentBytes()),
                   Megabytes(PeakResidentBytes())});
    }
    // The same size as an earlier row, now after 600 items: the gap in resident memory between the
    // two rows is what the process kept from the larger levels.
    play(90);
    table.Row({"back to 90 items", Megabytes(ResidentBytes()), Megabytes(PeakResidentBytes())});
    table.Print(std::cout);
    return 0;
}

int Allocations(const Options& options) {
    // Without counting, the table would have nothing true to show, so this stops before a game is
    // opened.
    if (!AllocationsCounted()) {
        std::cerr << "heaptrio --bench alloc: allocations are not counted in a sanitizer build\n";
        return 1;
    }
    std::string error;
    auto game = OpenGame(options, error);
    if (!game || !game->RunToLevelSelect()) {
        std::cerr << "heaptrio --bench alloc: " << (error.empty() ? "the level select did not open" : error) << '\n';
        return 1;
    }
    std::cout << "Heap allocations per frame (operator new, Bullet's included), median (min-max) over " << kRuns
              << " windows of 1 s.\nsteady: a level after " << kFormedSeconds << " s, nobody touching it.\n\n";
    BenchTable table({"state", "main thread", "all threads"});
    // `before` runs ahead of each window and outside the count; passing nullptr makes an empty
    // function, which is skipped, and the windows then follow one another in the same state.
    auto measure = [&](const std::string& name, const std::function<void()>& before) {
        std::vector<double> main, all;
        for (int run = 0; run < kRuns; ++run) {
            if (before) before();
            // The counters are running totals, so a window is a difference: 120 allocations over
            // its 60 frames print as 2.00 a frame.
            const uint64_t a0 = ThreadAllocations(), all0 = AllAllocations();
            constexpr int kFrames = 60;
            game->Frames(kFrames);
            main.push_back(static_cast<double>(ThreadAllocations() - a0) / kFrames);
            all.push_back(static_cast<double>(AllAllocations() - all0) / kFrames);
        }
        table.Row({name, BenchTable::Cell(SpreadOf(main), 2), BenchTable::Cell(SpreadOf(all), 2)});
    };
    measure("level select", nullptr);
    for (int items : {90, 600}) {
        game->StartLevel(items);
        // The level starts anew before every window, so each one covers the first second of a
        // fresh heap.
        measure("settling, " + std::to_string(items) + " items", [&] { game->StartLevel(items); });
        // A new level with 30 s of play, none of it counted. The windows that follow share this
        // one heap.
        game->StartLevel(items);
        game->Seconds(kFormedSeconds);
        measure("steady play, " + std::to_string(items) + " items", nullptr);
    }
    table.Print(std::cout);
    return 0;
}

// `name` is compared with the whole --bench value; `about` is the text shown by the list. `run`
// returns the exit code of the program's bench command.
struct Named {
    const char* name;
    const char* about;
    std::function<int(const Options&)> run;
};

// Built once, on the first call, and shared after that. The two child names are left out, so the
// list does not offer them; RunBenchCommand checks for them itself.
const std::vector<Named>& Benchmarks() {
    static const std::vector<Named> all = {
        {"frame", "logic plus physics per frame for 30, 90, 300 and 600 items, settling and idle",
         Frames},
        {"heap", "a heap of 600 items forming, in 5 s windows to 40 s (heap:N for N items; --screenshot)",
         [](const Options& o) { return Heap(o, 600); }},
        {"build", "level build time for 30, 90, 300 and 600 items", Build},
        {"firstlevel", "the first level after start-up at 90 items in every language: level start, worst frame",
         FirstLevel},
        {"startup", "start-up to the first frame of the level select, without the loading bar's time", Startup},
        {"memory", "resident memory at the level select and in play", Memory},
        {"alloc", "heap allocations per frame at the level select and in play", Allocations},
    };
    return all;
}

}  // namespace

int RunBenchCommand(const Options& options) {
    // The child modes print bare numbers for a parent process to read, so nothing else may be
    // written to standard output ahead of them.
    if (options.bench == kStartupChild) return StartupRun(options);
    if (options.bench == kFirstLevelChild) return FirstLevelRun(options);
    if (options.bench == "list") {
        BenchTable table({"name", "measures"});
        for (const Named& b : Benchmarks()) table.Row({b.name, b.about});
        table.Print(std::cout);
        std::cout << "\nAdd --pictures to draw with GL ES offscreen instead of the null renderer; run on one core\n"
                     "with taskset -c 2. Google Benchmark cases of the same workloads: the heap_bench program.\n";
        return 0;
    }
    for (const Named& b : Benchmarks())
        if (options.bench == b.name) return b.run(options);
    // rfind with start 0 can match only at the very beginning, which makes it a prefix test. The
    // plain name "heap" has already been handled by the loop above.
    if (options.bench.rfind("heap:", 0) == 0) {
        // The 5 skips "heap:", so "heap:120" gives 120. atoi gives 0 for text that does not start
        // with a number, so "heap:abc", like any count below 3, falls through to the
        // unknown-benchmark message.
        const int items = std::atoi(options.bench.c_str() + 5);
        if (items >= 3) return Heap(options, items);
    }
    std::cerr << "heaptrio: unknown benchmark: " << options.bench << " (heaptrio --bench list names them)\n";
    return 2;
}

}  // namespace app
