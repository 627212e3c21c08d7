#pragma once
// Plays a plain-text script of timed input and commands, so a whole session can be driven and
// photographed without a person (the --script option). One command a line:
//
//   wait SECONDS                   pause the script (unscaled seconds)
//   tap X Y                        pointer 0 down, and up one frame later
//   drag X1 Y1 X2 Y2 SECONDS       down at the start, a move every frame for SECONDS, the last one
//                                  at the end point, then up one frame later
//   key NAME                       press and, one frame later, release: escape, backspace,
//                                  return (or enter), space, tab, left, right, up, down, f1
//   screenshot FILE.png            hands the file to the screenshot handler (a relative path is
//                                  made absolute against the current folder when it runs)
//   quit                           App::Current()->Quit(0)
//   # comment                      whole-line comments; blank lines are skipped
//
// Coordinates are pixels of the 1080 x 1920 portrait reference canvas, scaled to the render
// target with engine::Screen (x * Width/1080, y * Height/1920) when the event is sent.
//
// Timing: the runner advances in the App's after-frame phase by the frame's unscaled delta, so
// what it injects at the end of frame N is input of frame N+1 and a screenshot shows the frame
// just drawn. Commands run back to back in one frame until a wait or a gesture: a tap or key
// takes two frames (press, release) and a drag its seconds plus one frame; the next command
// runs in the frame after the release.
//
// Errors: the whole script is checked when it is loaded. Every malformed line is reported as
// "FILE:LINE: problem" through Log::Error and nothing runs; Start() on a script that failed to
// load (or could not be read) quits the App with kErrorExitCode. A script that ends without
// `quit` simply stops driving; the game goes on.

#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, Key, Screenshot, Quit };
    Kind kind = Kind::Wait;
    double seconds = 0;  // wait, drag
    Vec2 from;           // tap, drag (reference-canvas pixels)
    Vec2 to;             // drag
    engine::Key key = engine::Key::Other;
    std::string path;  // screenshot
    int line = 0;
};

class ScriptRunner {
public:
    static constexpr int kErrorExitCode = 2;
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    // Saves a picture of the last drawn frame; returns false when it could not.
    using ScreenshotHandler = std::function<bool(const std::string& path)>;

    // Every line checked; each malformed one logged as "sourceName:line: problem". nullopt when
    // any line is malformed. Never throws.
    static std::optional<std::vector<ScriptCommand>> Parse(std::string_view text, std::string_view sourceName);
    // "escape", "backspace", "return"/"enter", "space", "tab", "left", "right", "up", "down", "f1".
    static std::optional<engine::Key> KeyFromName(std::string_view name);
    // Reference-canvas pixels to render-target pixels, by the current engine::Screen size.
    static Vec2 ToScreen(Vec2 reference);

    ScriptRunner();
    ~ScriptRunner();

    // False, logged, when the file cannot be read or has a malformed line.
    bool LoadFile(const std::string& path);
    bool LoadText(std::string_view text, std::string sourceName = "script");
    void SetScreenshotHandler(ScreenshotHandler handler);

    // Plays on the current App from its next after-frame phase. The runner's state lives on
    // with the App's hook, so this object may be dropped once started.
    void Start();
    void Stop();

    bool IsRunning() const;
    // Every command has run (or quit ran).
    bool IsFinished() const;
    // Loading failed.
    bool Failed() const;
    const std::vector<ScriptCommand>& Commands() const;

    // One frame of the script, by the frame's unscaled delta; the after-frame hook calls it.
    void Tick(double unscaledDelta);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
