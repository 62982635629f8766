/*
 * Turns the command line into an AppOptions the program can run with, or into an exit code and the
 * text to print. CLI11 splits the arguments and answers help and version; most numbers are first
 * taken as strings, and a second stage converts and checks them so that each mistake gets a
 * message worded here. The helpers throw UsageError, which ParseAppOptions catches and turns into
 * exit code 2. The Check functions run in a fixed order, because later ones read fields that
 * earlier ones have set or vetted.
 */
#include "app/AppOptions.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>

#include "content/scenes/GameScenes.h"
#include "content/scenes/LevelLibrary.h"
#include "engine/Application.h"
#include "game/LD.h"
#include "game/LevelDesignLoader.h"

namespace freefall {
namespace {

// The same code covers the mistakes CLI11 finds and the ones found here, so a script sees one
// number for any usage error.
constexpr int USAGE_ERROR = 2;
// The list behind the --demo check, the help text and DemoNames(); a new demo has to be added here
// to be accepted on the command line.
constexpr std::string_view DEMO_NAMES[] = {DEMO_ENGINE, DEMO_CHARACTERS};
// Largest window side in pixels. The bound also keeps the narrowing to int in ParseSide lossless.
constexpr int MAX_SIDE = 16384;

// A usage error: the message names the flag and what it expects.
struct UsageError {
    // Carries neither the "freefall: " prefix nor a line end; the catch in ParseAppOptions adds
    // both.
    std::string message;
};

// Reads the whole text as a decimal number and requires low <= value <= high. Text that is no
// number and a number out of range get different messages: "12x" is not a number, while 20000 for
// a side gets the expectation. A leading minus is read, but from_chars takes no plus sign and no
// leading space.
long long ParseWhole(const std::string& flag, const std::string& text, long long low, long long high,
                     const std::string& expectation) {
    // Stays 0 when from_chars reports an overflow, which is why the range message below prints the
    // text and not this value.
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A good parse that stops early, as at the x of "12x", leaves trailing characters and is
    // refused. An overflow is let through here because its text did begin with digits; the next
    // check reports it as out of range.
    if (text.empty() || (error == std::errc() && stop != end) ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        throw UsageError{fmt::format("{}: '{}' is not a number", flag, text)};
    }
    // The overflow has to be tested beside the bounds: value is then still 0, which would pass for
    // a flag whose range includes 0.
    if (error == std::errc::result_out_of_range || value < low || value > high)
        throw UsageError{fmt::format("{}: {} (got {})", flag, expectation, text)};
    return value;
}

// The flag is passed in because --width, --height and --resolution share this check, and the
// message must name the one the user typed.
int ParseSide(const std::string& flag, const std::string& text) {
    return static_cast<int>(ParseWhole(
        flag, text, 1, MAX_SIDE, fmt::format("a side is a whole number of pixels from 1 to {}", MAX_SIDE)));
}

// Splits at the first x or X and gives both halves to ParseSide. For "540x960" the cross is at
// index 3, so the width is "540" and the height "960". A second cross stays in the height: "5x6x7"
// leaves "6x7", which ParseSide refuses as not a number.
void ParseResolution(const std::string& text, AppOptions& options) {
    const size_t cross = text.find_first_of("xX");
    // Refuses text without a cross and text with an empty side: "x960" has its cross at 0, and
    // "540x" has cross + 1 equal to its size of 4.
    if (cross == std::string::npos || cross == 0 || cross + 1 == text.size())
        throw UsageError{fmt::format("--resolution: expected WIDTHxHEIGHT such as 540x960 (got '{}')", text)};
    options.width = ParseSide("--resolution", text.substr(0, cross));
    options.height = ParseSide("--resolution", text.substr(cross + 1));
}

// Built on each start, not only for --help, since CLI11 wants the footer before it parses. The
// data folder is therefore resolved before --data-dir has been read, and the path shown does not
// reflect that flag.
std::string Footer() {
    return fmt::format(
        "\nIn the window the left mouse button is a finger: click to tap, drag to steer and aim.\n"
        "Keys:\n"
        "  Escape  closes an ad that is showing; otherwise pauses the game (quits a demo)\n"
        "  M       mutes and unmutes the game\n"
        "  F1      developer overlay\n"
        "  F2      inspector of marked fields and methods (developer builds)\n"
        "  I, R, B try an interstitial ad, a rewarded ad, the banner\n"
        "The game pauses when its window loses focus.\n"
        "\nEnvironment:\n"
        "  FREEFALL_DATA_DIR      folder for saves, settings and the log (--data-dir wins)\n"
        "  FREEFALL_CONTENT_DIR   folder of the game's content (--content-dir wins)\n"
        "  FREEFALL_SETTINGS_KEY  key of the encrypted settings store (64 hex digits), instead of\n"
        "                         the key file in the data folder\n"
        "\nData folder: {}\n"
        "  (saves, settings and freefall.log). Without DISPLAY or WAYLAND_DISPLAY a windowed start\n"
        "  saves freefall.png (a demo freefall-demo.png) instead; a display that cannot be reached\n"
        "  ends it with 1.\n"
        "Exit codes: 0 done, 1 the run failed, 2 usage error; a --levels run also ends with 2 when\n"
        "  an error line was logged, an attempt never ended, or a replay could not be read or ended\n"
        "  otherwise than its recording.\n",
        engine::Application::ResolveDataPath());
}

// Gives "engine, characters", for the help text and for the message about an unknown demo.
std::string DemoList() {
    return fmt::format("{}", fmt::join(DEMO_NAMES, ", "));
}

// --level and --phase against the levels the game ships: a level the game does not
// have, or a phase its design does not have, is refused before anything starts.
void CheckStartPoint(const std::string& level, const std::string& phase, AppOptions& options) {
    // Tested before the early return below, or a lone --phase would be dropped without a word.
    if (!phase.empty() && level.empty())
        throw UsageError{"--phase needs --level: a phase is counted within one level's design"};
    // Leaves options.level at 0 and options.phase at -1, which mean the saved progress and the
    // start screen.
    if (level.empty()) return;
    if (options.IsDemo())
        throw UsageError{fmt::format("--level: the '{}' demo has no levels; leave out --demo", options.demo)};
    constexpr int count = GameScenes::LEVEL_COUNT;
    // The accepted range follows LEVEL_COUNT, so a game with more levels needs no change here.
    options.level = static_cast<int>(
        ParseWhole("--level", level, 1, count, fmt::format("the game has levels 1 to {}", count)));
    if (phase.empty()) return;
    // No upper bound is known until the design has been read, so the limit here is only what fits
    // an int; the real one is tested below.
    options.phase = static_cast<int>(ParseWhole("--phase", phase, 0, std::numeric_limits<int>::max(),
                                                "a phase is a 0-based index, so 0 or more"));
    // A design that does not load is reported by the run that loads it; only a readable
    // one can say how many phases it has.
    const std::string content =
        options.contentDir.empty() ? engine::Application::ContentRoot() : options.contentDir;
    // Looks in the folder the run will use. A given --content-dir has already passed
    // IsContentRoot, because ParseAppOptions tests it before calling this function.
    const std::filesystem::path file =
        std::filesystem::path(content) / "levels" / LevelLibrary::DesignFileName(options.level);
    const std::shared_ptr<LD> design = LevelDesignLoader::LoadFile(file.string());
    // Phases count from 0, so a design with 4 of them accepts 0 to 3 and refuses 4. A null design
    // skips the test and the phase stays as given.
    if (design != nullptr && options.phase >= design->nbrPhases()) {
        throw UsageError{fmt::format("--phase: level {} has phases 0 to {} (got {})", options.level,
                                     design->nbrPhases() - 1, options.phase)};
    }
}

// The bot plays the game only, at a skill between 0 and 1.
void CheckBot(const std::string& skill, AppOptions& options) {
    // A skill without the bot would have no effect, so it is refused instead of being ignored.
    if (!skill.empty() && !options.bot) throw UsageError{"--bot-skill needs --bot"};
    if (!options.bot) return;
    if (options.IsDemo())
        throw UsageError{
            fmt::format("--bot: the '{}' demo is not a game to play; leave out --demo", options.demo)};
    // Without --bot-skill the default of 1 from AppOptions stays.
    if (skill.empty()) return;
    float value = 0.0f;
    const char* end = skill.data() + skill.size();
    const auto [stop, error] = std::from_chars(skill.data(), end, value);
    // Unlike ParseWhole, this reports a number too large for a float as "not a number" too.
    if (error != std::errc() || stop != end)
        throw UsageError{fmt::format("--bot-skill: '{}' is not a number", skill)};
    // Written as a negated "inside the range" on purpose: from_chars accepts "nan", and every
    // comparison with NaN is false, so the negation refuses it. Testing value < 0 || value > 1
    // would let NaN through.
    if (!(value >= 0.0f && value <= 1.0f))
        throw UsageError{fmt::format("--bot-skill: the skill is from 0 to 1 (got {})", skill)};
    options.botSkill = value;
}

// A replay starts the run the recording describes, headless. The flags of a levels run may
// stay on its command line; the recording must then have been made with the same values.
void CheckReplay(const CLI::App& cli, AppOptions& options) {
    // Counts the flag instead of testing the string alone, because an empty name given by the user
    // must be told apart from a flag left out.
    if (cli.count("--record-input") > 0 && options.recordInput.empty())
        throw UsageError{"--record-input: the file name is empty"};
    if (cli.count("--replay-input") == 0) return;
    // An empty name would make IsReplay() false, and the program would start an ordinary run
    // instead of the replay.
    if (options.replayInput.empty()) throw UsageError{"--replay-input: the file name is empty"};
    // These flags either choose another kind of run or change where and how long it plays, which
    // the recording itself decides.
    for (const char* flag : {"--phase", "--frames", "--screenshot", "--demo", "--record-input"}) {
        if (cli.count(flag) > 0)
            throw UsageError{
                fmt::format("--replay-input plays a recorded levels run back; leave out {}", flag)};
    }
    // Set here so the user need not type --headless beside --replay-input.
    options.headless = true;
    // Filled by position, so the order must match the members of ReplayChecks. Only flags actually
    // typed are marked; a default such as 3 attempts is not compared with the recording.
    options.replayChecks = {cli.count("--seed") > 0, cli.count("--level") > 0, cli.count("--levels") > 0,
                            cli.count("--attempts") > 0, cli.count("--bot-skill") > 0};
}

// A headless bot run over several levels, each tried up to `attempts` times.
void CheckLevelsRun(const std::string& levels, const std::string& attempts, bool framesGiven,
                    AppOptions& options) {
    // Both tests come before the early return, since they are about flags that make sense only
    // when --levels is there.
    if (!attempts.empty() && levels.empty()) throw UsageError{"--attempts needs --levels"};
    if (!options.recordInput.empty() && levels.empty())
        throw UsageError{"--record-input needs --levels: it records a headless levels run"};
    if (levels.empty()) return;
    // A replay is exempt from needing --bot, because its input comes from the recording.
    if (!options.IsReplay() && (!options.headless || !options.bot))
        throw UsageError{"--levels needs --headless and --bot: the bot plays the levels without a window"};
    // Any --frames is refused, even 0, as the caller passes whether the flag held text and not its
    // value.
    if (framesGiven) throw UsageError{"--levels runs until its levels are played; leave out --frames"};
    // Relies on CheckStartPoint having run: phase is -1 until that function stores a value from
    // --phase.
    if (options.phase >= 0)
        throw UsageError{"--levels plays whole levels from their start screens; leave out --phase"};
    options.levels = static_cast<int>(ParseWhole("--levels", levels, 1, std::numeric_limits<int>::max(),
                                                 "the number of levels is 1 or more"));
    if (!attempts.empty()) {
        options.attempts =
            static_cast<int>(ParseWhole("--attempts", attempts, 1, std::numeric_limits<int>::max(),
                                        "each level gets 1 or more attempts"));
    }
}

}  // namespace

// The span points at a constant with static storage, so callers may keep it for the life of the
// program.
std::span<const std::string_view> DemoNames() {
    return DEMO_NAMES;
}

// Works in two stages. CLI11 fills strings, flags and paths; then the strings are converted and
// the combinations checked. Either stage can return early with exitCode set, and options may then
// be half filled, so callers must look at ShouldRun() before using them.
ParsedCommandLine ParseAppOptions(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    AppOptions& options = parsed.options;
    // Strings rather than ints, so that an empty one means "keep the default" and ParseWhole words
    // the errors.
    std::string width, height, resolution, frames, seed, targetFps, level, phase, botSkill, levels, attempts;
    bool noVsync = false, quiet = false;

    CLI::App cli{"Freefall: a skydiving shooter", "freefall"};
    cli.set_version_flag("--version", FREEFALL_VERSION);
    cli.footer(Footer());
    // default_str only changes what the help shows; width stays empty when the flag is absent, and
    // the real default remains the one in AppOptions.
    auto* widthOption = cli.add_option("--width", width, "Window width in pixels")
                            ->type_name("PIXELS")
                            ->default_str(std::to_string(options.width));
    auto* heightOption = cli.add_option("--height", height, "Window height in pixels")
                             ->type_name("PIXELS")
                             ->default_str(std::to_string(options.height));
    cli.add_option("--resolution", resolution, "Window size as WIDTHxHEIGHT (instead of --width/--height)")
        ->type_name("WxH")
        ->excludes(widthOption)
        ->excludes(heightOption);
    cli.add_option("--demo", options.demo,
                   fmt::format("Show an engine demo scene instead of the game: {}", DemoList()))
        ->type_name("NAME");
    cli.add_option("--level", level, "Start the game at this level (1 is the first); saved as progress")
        ->type_name("L");
    cli.add_option("--phase", phase,
                   "Start the level at once at this phase of its design (0 is the first); needs --level")
        ->type_name("K");
    cli.add_flag("--fullscreen", options.fullscreen, "Fill the desktop");
    cli.add_flag("--headless", options.headless, "No window and no GPU: step the world with a fixed dt");
    cli.add_option("--frames", frames, "Frames to run; 0 runs until quit (screenshots take 60)")
        ->type_name("N")
        ->default_str("0");
    cli.add_option("--seed", seed, "Seed of the shared random generator")->type_name("N")->default_str("0");
    cli.add_option("--data-dir", options.dataDir, "Folder for saves, settings and the log")->type_name("DIR");
    cli.add_option("--content-dir", options.contentDir, "Folder of the game's content (holds data/)")
        ->type_name("DIR");
    cli.add_option("--screenshot", options.screenshot,
                   "Render off-screen and save the last frame as this PNG")
        ->type_name("FILE");
    cli.add_option("--target-fps", targetFps, "Frame rate cap of the window; -1 leaves it to vsync")
        ->type_name("FPS")
        ->default_str("-1");
    cli.add_flag("--bot", options.bot, "The autoplay bot plays the game, with touches as a player's");
    cli.add_option("--bot-skill", botSkill, "The bot's skill, from 0 (late and inaccurate) to 1; needs --bot")
        ->type_name("X")
        ->default_str("1");
    cli.add_option("--levels", levels,
                   "Headless with --bot: play this many levels from --level (or 1) in a fresh data folder "
                   "(unless --data-dir), print a line per attempt, a summary and the fingerprint")
        ->type_name("N");
    cli.add_option("--attempts", attempts, "With --levels: tries per level before the run moves on")
        ->type_name("K")
        ->default_str("3");
    cli.add_option("--record-input", options.recordInput,
                   "With --levels: write every input event, the run's level jumps and its end to this file")
        ->type_name("FILE");
    cli.add_option("--replay-input", options.replayInput,
                   "Play a recording made with --record-input back, headless, and check it ends the same")
        ->type_name("FILE");
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    cli.add_flag("--overlay", options.overlay, "Start with the developer overlay (F1) shown");
    cli.add_flag("--inspector", options.inspector,
                 "Start with the inspector (F2) shown, in developer builds");
    auto* verboseOption =
        cli.add_flag("--verbose", options.verbose, "Every log line on the console, library messages too");
    cli.add_flag("--quiet", quiet, "Only errors on the console (the log file keeps everything)")
        ->excludes(verboseOption);
    cli.get_formatter()->column_width(30);

    std::ostringstream out, err;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version arrive as exceptions too, and for them exit() returns 0. It writes to
        // the two string streams, so nothing is printed here and the caller decides when to print.
        const int code = cli.exit(error, out, err);
        parsed.output = out.str();
        parsed.error = err.str();
        // CLI11 has its own non-zero code per kind of error; they are all folded into 2, the code
        // the help promises.
        parsed.exitCode = code == 0 ? 0 : USAGE_ERROR;
        return parsed;
    }

    try {
        if (!width.empty()) options.width = ParseSide("--width", width);
        if (!height.empty()) options.height = ParseSide("--height", height);
        if (!resolution.empty()) ParseResolution(resolution, options);
        if (!frames.empty()) {
            options.frames =
                static_cast<int>(ParseWhole("--frames", frames, 0, std::numeric_limits<int>::max(),
                                            "the number of frames is a non-negative integer"));
        }
        // The upper limit is 4294967295, which fits the long long of ParseWhole, so the cast to
        // uint32_t loses nothing.
        if (!seed.empty()) {
            options.seed =
                static_cast<uint32_t>(ParseWhole("--seed", seed, 0, std::numeric_limits<uint32_t>::max(),
                                                 "the seed is a non-negative integer"));
        }
        if (!targetFps.empty()) {
            // Marked even for -1: asking for vsync is also a choice, and it then wins over the
            // rate the game asks for.
            options.targetFrameRateChosen = true;
            options.targetFrameRate =
                static_cast<int>(ParseWhole("--target-fps", targetFps, -1, 1000,
                                            "the frame rate cap is -1 (vsync) or a whole number up to 1000"));
        }
        // Tests the count because an empty demo means the game; without it, an empty name after
        // --demo would quietly start the game.
        if (cli.count("--demo") > 0 &&
            std::find(std::begin(DEMO_NAMES), std::end(DEMO_NAMES), options.demo) == std::end(DEMO_NAMES)) {
            throw UsageError{fmt::format("--demo: there is no demo called '{}' (the demos are {})",
                                         options.demo, DemoList())};
        }
        if (cli.count("--screenshot") > 0 && options.screenshot.empty())
            throw UsageError{"--screenshot: the file name is empty"};
        if (cli.count("--data-dir") > 0 && options.dataDir.empty())
            throw UsageError{"--data-dir: the folder name is empty"};
        if (cli.count("--content-dir") > 0 && !engine::Application::IsContentRoot(options.contentDir)) {
            throw UsageError{
                fmt::format("--content-dir: '{}' has no data/ folder, so it is not the game's content",
                            options.contentDir)};
        }
        // This order is needed: CheckStartPoint stores the phase that CheckLevelsRun tests, and
        // CheckReplay refuses an empty recording name before CheckLevelsRun relies on IsReplay().
        CheckStartPoint(level, phase, options);
        CheckBot(botSkill, options);
        CheckReplay(cli, options);
        CheckLevelsRun(levels, attempts, !frames.empty(), options);
        // Comes last, after CheckReplay may have switched headless on.
        if (options.headless && !options.screenshot.empty())
            throw UsageError{"--headless has no GPU, so it cannot take a --screenshot"};
    } catch (const UsageError& error) {
        parsed.error = fmt::format("freefall: {}\nRun with --help for more information.\n", error.message);
        parsed.exitCode = USAGE_ERROR;
        return parsed;
    }
    options.vsync = !noVsync;
    if (quiet) options.consoleLevel = engine::LogLevel::Error;
    return parsed;
}

}  // namespace freefall
