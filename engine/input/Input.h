#pragma once
// Pointer and key input for one frame. The window backend and the script runner feed it through
// the Inject calls; the canvas and the board read it. Positions are render-target pixels
// (origin top-left, y down); the mouse is pointer 0, touches use their finger ids from 1.

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
};

enum class Key { Escape, Backspace, Return, Space, Left, Right, Up, Down, Tab, F1, Other };

class Input {
public:
    // This frame's pointer events, in arrival order.
    static const std::vector<PointerEvent>& PointerEvents();
    static bool IsPointerDown(int id = 0);
    static Vec2 PointerPosition(int id = 0);
    static int PointerDownCount();
    // The positions of the first `max` pointers held down, in pointer-id order, written to out;
    // returns how many were written.
    static int DownPointerPositions(Vec2* out, int max);

    static bool GetKeyDown(Key key);  // pressed this frame
    static bool GetKey(Key key);      // held
    static bool AnyKeyDown();
    // The back action: Escape, or Backspace when no text field has focus.
    static bool BackPressed();
    // Text typed this frame (UTF-8), for the focused text field.
    static const std::string& TextInput();

    // Feeding input: queued events become this frame's input at the next BeginFrame.
    static void InjectPointer(int id, PointerPhase phase, Vec2 position);
    static void InjectKey(Key key, bool down);
    static void InjectText(const std::string& utf8);

    // Set while a text field has keyboard focus.
    static void SetTextFocus(bool focused);
    static bool HasTextFocus();

    // Engine side: makes the queued events current, once per frame before anything reads input.
    static void BeginFrame();
    static void Reset();

    // Runs BeginFrame as a hook of the current App's input phase (once per App; the first
    // Inject does it too). Call it before anything else adds an input-phase hook — the window's
    // event pump in particular — so BeginFrame is the first thing of every frame: events the pump
    // injects during frame N then become current in frame N+1 (one frame of latency), and
    // events injected anywhere else during a frame likewise show in the next one. Each event is
    // current for exactly one frame. When the App shuts down the input state is reset.
    static void Install();
};

}  // namespace engine
