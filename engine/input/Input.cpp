/*
 * Turns injected pointer, key and text input into a per-frame snapshot that game code can poll.
 * The Inject calls only append to a queue; BeginFrame, run by a hook in the app's input phase,
 * drains it in arrival order and rebuilds the events, presses and text. Queries read that
 * snapshot, so their input answers stay the same until the next BeginFrame. Text focus is the
 * exception, since it changes at once. All of it shares one static state without locking.
 */
#include "engine/input/Input.h"

#include "engine/core/App.h"

#include <array>
#include <map>

namespace engine {
namespace {

// Relies on Other being the last Key, so that it is also the highest array index.
constexpr size_t kKeyCount = size_t(Key::Other) + 1;

struct Queued {
    enum class Kind { Pointer, Key, Text } kind = Kind::Pointer;
    PointerEvent pointer;
    Key key = Key::Other;
    bool down = false;
    std::string text;
};

struct PointerState {
    bool down = false;
    Vec2 position;
};

struct InputState {
    std::vector<Queued> queue;
    std::vector<PointerEvent> events;
    std::map<int, PointerState> pointers;
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> pressed{};
    bool anyPressed = false;
    std::string text;
    bool textFocus = false;
    // Copy of textFocus taken in BeginFrame, so a field that drops focus while handling Backspace
    // still keeps that press from counting as back.
    bool focusAtFrameStart = false;

    App* hookedApp = nullptr;
    // Goes up on each hook-up and each shutdown, so hooks holding an older number do nothing.
    uint64_t generation = 0;
};

InputState& S() {
    static InputState state;
    return state;
}

// Folds out-of-range key values into Other, which keeps the array accesses in bounds.
size_t Index(Key key) {
    size_t i = size_t(key);
    return i < kKeyCount ? i : size_t(Key::Other);
}

}  // namespace

const std::vector<PointerEvent>& Input::PointerEvents() { return S().events; }

bool Input::IsPointerDown(int id) {
    auto it = S().pointers.find(id);
    return it != S().pointers.end() && it->second.down;
}

Vec2 Input::PointerPosition(int id) {
    auto it = S().pointers.find(id);
    return it != S().pointers.end() ? it->second.position : Vec2{};
}

int Input::PointerDownCount() {
    int n = 0;
    for (auto& [id, p] : S().pointers) n += p.down ? 1 : 0;
    return n;
}

// Fills out in ascending id order, because the map is sorted, and writes at most max entries.
int Input::DownPointerPositions(Vec2* out, int max) {
    int n = 0;
    for (auto& [id, p] : S().pointers) {
        if (n >= max) break;
        if (p.down) out[n++] = p.position;
    }
    return n;
}

bool Input::GetKeyDown(Key key) { return S().pressed[Index(key)]; }
bool Input::GetKey(Key key) { return S().held[Index(key)]; }
bool Input::AnyKeyDown() { return S().anyPressed; }

bool Input::BackPressed() {
    auto& s = S();
    if (s.pressed[Index(Key::Escape)]) return true;
    // Backspace belongs to the text field whenever one had focus during the frame.
    return s.pressed[Index(Key::Backspace)] && !s.textFocus && !s.focusAtFrameStart;
}

const std::string& Input::TextInput() { return S().text; }

void Input::InjectPointer(int id, PointerPhase phase, Vec2 position) {
    // Hooks the current app on first use; with no app yet, the event still waits in the queue.
    Install();
    Queued q;
    q.kind = Queued::Kind::Pointer;
    q.pointer = PointerEvent{id, phase, position};
    S().queue.push_back(std::move(q));
}

void Input::InjectKey(Key key, bool down) {
    Install();
    Queued q;
    q.kind = Queued::Kind::Key;
    q.key = key;
    q.down = down;
    S().queue.push_back(std::move(q));
}

void Input::InjectText(const std::string& utf8) {
    if (utf8.empty()) return;
    Install();
    Queued q;
    q.kind = Queued::Kind::Text;
    q.text = utf8;
    S().queue.push_back(std::move(q));
}

void Input::SetTextFocus(bool focused) { S().textFocus = focused; }
bool Input::HasTextFocus() { return S().textFocus; }

void Input::BeginFrame() {
    auto& s = S();
    s.events.clear();
    s.pressed.fill(false);
    s.anyPressed = false;
    s.text.clear();
    s.focusAtFrameStart = s.textFocus;
    // Lifted fingers are forgotten one frame after they went up; the mouse keeps its place.
    std::erase_if(s.pointers, [](const auto& p) { return p.first != 0 && !p.second.down; });

    std::vector<Queued> queue = std::move(s.queue);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before reuse.
    s.queue.clear();
    for (auto& q : queue) {
        switch (q.kind) {
        case Queued::Kind::Pointer: {
            s.events.push_back(q.pointer);
            auto& p = s.pointers[q.pointer.id];
            p.position = q.pointer.position;
            if (q.pointer.phase == PointerPhase::Down) p.down = true;
            if (q.pointer.phase == PointerPhase::Up || q.pointer.phase == PointerPhase::Cancel) p.down = false;
            break;
        }
        case Queued::Kind::Key: {
            size_t k = Index(q.key);
            s.held[k] = q.down;
            if (q.down) {
                // A release doesn't clear this: down then up within one frame leaves held false
                // but pressed true, so quick taps are still seen.
                s.pressed[k] = true;
                s.anyPressed = true;
            }
            break;
        }
        case Queued::Kind::Text: s.text += q.text; break;
        }
    }
}

// Leaves hookedApp and generation alone, so an installed frame hook keeps working afterwards.
void Input::Reset() {
    auto& s = S();
    s.queue.clear();
    s.events.clear();
    s.pointers.clear();
    s.held.fill(false);
    s.pressed.fill(false);
    s.anyPressed = false;
    s.text.clear();
    s.textFocus = false;
    s.focusAtFrameStart = false;
}

void Input::Install() {
    auto& s = S();
    App* app = App::Current();
    if (!app || app == s.hookedApp) return;
    s.hookedApp = app;
    // For example, the first app gets 1, its shutdown moves the count to 2, and the next app gets
    // 3.
    uint64_t generation = ++s.generation;
    app->AddFrameHook(FramePhase::Input, [generation] {
        if (S().generation == generation) Input::BeginFrame();
    });
    app->AddShutdownHook([generation] {
        auto& st = S();
        if (st.generation != generation) return;
        Input::Reset();
        // Lets a later app be hooked even if it is created at the same address.
        st.hookedApp = nullptr;
        ++st.generation;
    });
}

}  // namespace engine
