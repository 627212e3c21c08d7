/*
 * Turns script text into a list of commands and plays that list into Input, frame by frame. Parse
 * checks the whole text and returns either the complete list or nothing; LoadText and LoadFile
 * store the outcome in a shared State. Start needs a current App and a good load, and hooks
 * TickState to the after-frame phase. Each tick serves a pending release or a running drag before
 * it takes new commands. StopState unhooks playback at the end of the list, on quit or on Stop.
 */
#include "engine/input/ScriptRunner.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

// Shared by the runner and the hook lambda, so playback goes on after the runner is destroyed.
// dragging and releasePending are never both set: a drag clears the first when it sets the second.
struct ScriptRunner::State {
    std::string source = "script";
    std::vector<ScriptCommand> commands;
    bool loaded = false;
    bool failed = false;
    bool running = false;
    bool finished = false;
    ScreenshotHandler screenshot;

    size_t next = 0;
    // Seconds summed from the frame deltas since Start; waitUntil is a point on this same clock.
    double now = 0;
    double waitUntil = 0;
    // The gesture in progress.
    bool releasePending = false;  // pointer up or key up due this frame
    bool releaseIsKey = false;
    engine::Key releaseKey = engine::Key::Other;
    Vec2 releaseAt;
    bool dragging = false;
    Vec2 dragFrom, dragTo;
    double dragSeconds = 0;
    double dragElapsed = 0;

    App* app = nullptr;
    App::HookId hook = 0;
};

namespace {

constexpr size_t kMaxScriptBytes = 4u << 20;

// The casts matter because std::isspace is undefined for negative values, which a plain char can
// hold for UTF-8 bytes. A carriage return counts as space, so CR LF line ends are trimmed too.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        size_t start = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The whole token must be a finite number. from_chars takes no leading plus, hence the skip; it
// stops quietly at the first bad character, so p == last is what rejects "12px", and isfinite
// rejects "inf" and "nan".
bool Number(std::string_view token, double& out) {
    const char* first = token.data();
    const char* last = first + token.size();
    if (first != last && *first == '+') ++first;
    auto [p, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && p == last && std::isfinite(out);
}

// Scales at the moment of sending, so a drag follows a render target that changes size halfway.
void Inject(PointerPhase phase, Vec2 reference) { Input::InjectPointer(0, phase, ScriptRunner::ToScreen(reference)); }

}  // namespace

static void TickState(ScriptRunner::State& s, double unscaledDelta);
static void StopState(ScriptRunner::State& s);

std::optional<engine::Key> ScriptRunner::KeyFromName(std::string_view name) {
    std::string n = Lower(name);
    if (n == "escape" || n == "esc") return Key::Escape;
    if (n == "backspace") return Key::Backspace;
    if (n == "return" || n == "enter") return Key::Return;
    if (n == "space") return Key::Space;
    if (n == "tab") return Key::Tab;
    if (n == "w") return Key::W;
    if (n == "left") return Key::Left;
    if (n == "right") return Key::Right;
    if (n == "up") return Key::Up;
    if (n == "down") return Key::Down;
    if (n == "f1") return Key::F1;
    return std::nullopt;
}

// On a 720 x 1280 target the reference point (540, 960) becomes (540 * 720 / 1080, 960 * 1280 /
// 1920) = (360, 640). Each axis has its own factor, so another aspect ratio stretches the layout.
Vec2 ScriptRunner::ToScreen(Vec2 reference) {
    return {reference.x * float(Screen::Width()) / kReferenceWidth,
            reference.y * float(Screen::Height()) / kReferenceHeight};
}

std::optional<std::vector<ScriptCommand>> ScriptRunner::Parse(std::string_view text, std::string_view sourceName) {
    std::vector<ScriptCommand> out;
    int errors = 0;
    int lineNo = 0;
    // Counts the error and lets parsing go on, so one load reports every malformed line.
    auto fail = [&](std::string_view message) {
        ++errors;
        Log::Error("{}:{}: {}", sourceName, lineNo, message);
    };
    size_t pos = 0;
    // With <=, empty text and the empty rest after a final newline pass through once as a blank
    // line; the breaks at end == text.size() leave the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        auto tokens = Split(line);
        std::string name = Lower(tokens[0]);
        ScriptCommand cmd;
        cmd.line = lineNo;
        auto numbers = [&](size_t count, double* values) {
            if (tokens.size() != count + 1) return false;
            for (size_t i = 0; i < count; ++i)
                if (!Number(tokens[i + 1], values[i])) return false;
            return true;
        };
        if (name == "wait") {
            double v[1];
            if (!numbers(1, v) || v[0] < 0) {
                fail("wait needs one number of seconds, zero or more");
            } else {
                cmd.kind = ScriptCommand::Kind::Wait;
                cmd.seconds = v[0];
                out.push_back(cmd);
            }
        } else if (name == "tap") {
            double v[2];
            if (!numbers(2, v)) {
                fail("tap needs X and Y");
            } else {
                cmd.kind = ScriptCommand::Kind::Tap;
                cmd.from = {float(v[0]), float(v[1])};
                out.push_back(cmd);
            }
        } else if (name == "drag") {
            double v[5];
            if (!numbers(5, v) || v[4] < 0) {
                fail("drag needs X1 Y1 X2 Y2 and a number of seconds, zero or more");
            } else {
                cmd.kind = ScriptCommand::Kind::Drag;
                cmd.from = {float(v[0]), float(v[1])};
                cmd.to = {float(v[2]), float(v[3])};
                cmd.seconds = v[4];
                out.push_back(cmd);
            }
        } else if (name == "key") {
            std::optional<Key> key = tokens.size() == 2 ? KeyFromName(tokens[1]) : std::nullopt;
            if (!key) {
                fail("key needs one key name: escape, backspace, return, space, tab, left, right, up, down or f1");
            } else {
                cmd.kind = ScriptCommand::Kind::Key;
                cmd.key = *key;
                out.push_back(cmd);
            }
        } else if (name == "screenshot") {
            // Takes the rest of the line instead of tokens[1], so a name may contain spaces:
            // "screenshot my shot.png" gives "my shot.png". The offset fits because the trimmed
            // line starts with tokens[0].
            std::string_view file = Trim(line.substr(tokens[0].size()));
            if (file.empty()) {
                fail("screenshot needs a file name");
            } else {
                cmd.kind = ScriptCommand::Kind::Screenshot;
                cmd.path = std::string(file);
                out.push_back(cmd);
            }
        } else if (name == "quit") {
            if (tokens.size() != 1) {
                fail("quit takes nothing after it");
            } else {
                cmd.kind = ScriptCommand::Kind::Quit;
                out.push_back(cmd);
            }
        } else {
            // Cuts the echoed word to 40 bytes and replaces control characters, so a binary file
            // loaded as a script cannot garble the log with it.
            std::string shown(tokens[0].substr(0, 40));
            for (char& c : shown)
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7f) c = '_';
            fail(fmt::format("unknown command '{}'", shown));
        }
        if (end == text.size()) break;
    }
    if (errors > 0) return std::nullopt;
    return out;
}

ScriptRunner::ScriptRunner() : state_(std::make_shared<State>()) {}
ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::LoadText(std::string_view text, std::string sourceName) {
    auto& s = *state_;
    s.source = std::move(sourceName);
    auto parsed = Parse(text, s.source);
    s.loaded = true;
    s.failed = !parsed;
    s.commands = parsed ? std::move(*parsed) : std::vector<ScriptCommand>{};
    s.next = 0;
    s.finished = false;
    return parsed.has_value();
}

bool ScriptRunner::LoadFile(const std::string& path) {
    // Only a regular file, read no further than the limit: a folder is no script, and a device
    // such as /dev/zero would never end.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    std::string text;
    bool tooLarge = false;
    bool readable = !ec && std::filesystem::is_regular_file(status);
    if (readable) {
        std::ifstream in(path, std::ios::binary);
        readable = static_cast<bool>(in);
        // A piece at a time up to one byte past the limit, so a short script costs little.
        char piece[64 * 1024];
        // Text that reaches 4,194,305 bytes ends the loop and is too large. At exactly 4,194,304
        // the last read asks for one byte, finds the end, and the file passes.
        while (in && text.size() <= kMaxScriptBytes) {
            const std::size_t want = std::min(sizeof piece, kMaxScriptBytes + 1 - text.size());
            in.read(piece, static_cast<std::streamsize>(want));
            text.append(piece, static_cast<std::size_t>(in.gcount()));
        }
        tooLarge = text.size() > kMaxScriptBytes;
        if (in.bad()) readable = false;
    }
    if (!readable) {
        Log::Error("script {} cannot be read: {}", path,
                   ec ? ec.message() : std::filesystem::is_directory(status) ? "it is a folder" : "not a regular file");
    } else if (tooLarge) {
        Log::Error("script {} is too large (over {} bytes)", path, kMaxScriptBytes);
    } else {
        // An editor's byte-order mark is not part of the first line.
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        return LoadText(text, path);
    }
    // Marks the failure and drops the commands of an earlier load, so Start quits the App instead
    // of playing an old script.
    state_->source = path;
    state_->loaded = true;
    state_->failed = true;
    state_->commands.clear();
    return false;
}

void ScriptRunner::SetScreenshotHandler(ScreenshotHandler handler) { state_->screenshot = std::move(handler); }

void ScriptRunner::Start() {
    auto& s = *state_;
    App* app = App::Current();
    if (!app) {
        Log::Error("script {} not started: no app", s.source);
        return;
    }
    if (!s.loaded || s.failed) {
        Log::Error("script {} did not load; quitting", s.source);
        s.finished = true;
        app->Quit(kErrorExitCode);
        return;
    }
    // A second Start would add a second hook and advance the script twice a frame.
    if (s.running) return;
    s.running = true;
    s.finished = false;
    s.next = 0;
    s.now = 0;
    s.waitUntil = 0;
    s.app = app;
    // The lambda copies the shared pointer, not this, which keeps the State alive as long as the
    // App holds the hook.
    std::shared_ptr<State> keep = state_;
    s.hook = app->AddFrameHook(FramePhase::AfterFrame, [keep] { TickState(*keep, Time::UnscaledDeltaTime()); });
}

void ScriptRunner::Stop() { StopState(*state_); }

bool ScriptRunner::IsRunning() const { return state_->running; }
bool ScriptRunner::IsFinished() const { return state_->finished; }
bool ScriptRunner::Failed() const { return state_->failed; }
const std::vector<ScriptCommand>& ScriptRunner::Commands() const { return state_->commands; }

void ScriptRunner::Tick(double unscaledDelta) { TickState(*state_, unscaledDelta); }

// Harmless when nothing is hooked. The hook is removed only if the App that holds it is still
// current; otherwise s.app may point to a destroyed App and is just forgotten.
static void StopState(ScriptRunner::State& s) {
    s.running = false;
    if (s.app && s.hook && App::Current() == s.app) s.app->RemoveFrameHook(s.hook);
    s.hook = 0;
    s.app = nullptr;
}

// One step of playback in a fixed order: pending release, running drag, wait, new commands. The
// first two return, so a new command starts no earlier than the tick after a release.
static void TickState(ScriptRunner::State& s, double unscaledDelta) {
    if (!s.running) return;
    s.now += std::max(0.0, unscaledDelta);

    // Press and release go out in separate ticks so that the game sees a frame with the pointer or
    // key held; sent in one tick, both would become current together.
    if (s.releasePending) {
        s.releasePending = false;
        if (s.releaseIsKey)
            Input::InjectKey(s.releaseKey, false);
        else
            Inject(PointerPhase::Up, s.releaseAt);
        return;
    }
    if (s.dragging) {
        s.dragElapsed += std::max(0.0, unscaledDelta);
        // With 0.5 seconds and ticks of 0.125, f is 0.25, 0.5, 0.75 and 1: four moves, then the
        // release in the next tick. Zero seconds gives f = 1 at once, which avoids a division by
        // zero and still sends one move.
        double f = s.dragSeconds > 0 ? std::min(1.0, s.dragElapsed / s.dragSeconds) : 1.0;
        Vec2 at = f >= 1.0 ? s.dragTo : Vec2::Lerp(s.dragFrom, s.dragTo, float(f));
        Inject(PointerPhase::Move, at);
        if (f >= 1.0) {
            s.dragging = false;
            s.releasePending = true;
            s.releaseIsKey = false;
            s.releaseAt = s.dragTo;
        }
        return;
    }
    // The small margin absorbs rounding in the summed deltas: three ticks of 1/60 satisfy a wait
    // of 0.05 even when the sum falls a hair short.
    if (s.now + 1e-9 < s.waitUntil) return;

    while (s.next < s.commands.size()) {
        // next moves on before the command runs, so a return below never repeats it.
        const ScriptCommand& cmd = s.commands[s.next++];
        switch (cmd.kind) {
        case ScriptCommand::Kind::Wait:
            // Counted from this tick, so the overshoot of an earlier wait is not made up. Zero
            // seconds goes on to the next command in the same frame.
            s.waitUntil = s.now + cmd.seconds;
            if (cmd.seconds > 0) return;
            break;
        case ScriptCommand::Kind::Tap:
            Inject(PointerPhase::Down, cmd.from);
            s.releasePending = true;
            s.releaseIsKey = false;
            s.releaseAt = cmd.from;
            return;
        case ScriptCommand::Kind::Drag:
            Inject(PointerPhase::Down, cmd.from);
            s.dragging = true;
            s.dragFrom = cmd.from;
            s.dragTo = cmd.to;
            s.dragSeconds = cmd.seconds;
            s.dragElapsed = 0;
            return;
        case ScriptCommand::Kind::Key:
            Input::InjectKey(cmd.key, true);
            s.releasePending = true;
            s.releaseIsKey = true;
            s.releaseKey = cmd.key;
            return;
        case ScriptCommand::Kind::Screenshot: {
            std::error_code ec;
            std::filesystem::path file = std::filesystem::absolute(cmd.path, ec);
            std::string target = ec ? cmd.path : file.string();
            if (!s.screenshot)
                Log::Warning("{}:{}: no screenshot handler; {} not saved", s.source, cmd.line, target);
            else if (!s.screenshot(target))
                Log::Warning("{}:{}: screenshot {} failed", s.source, cmd.line, target);
            break;
        }
        case ScriptCommand::Kind::Quit:
            s.finished = true;
            if (App* app = App::Current()) app->Quit(0);
            StopState(s);
            return;
        }
    }
    // Reached when the list has run out. A final tap, key or drag returns above and gets here in
    // the tick after its release; a final wait is sat out first.
    if (!s.releasePending && !s.dragging) {
        s.finished = true;
        StopState(s);
    }
}

}  // namespace engine
