#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>

namespace eng {
namespace {

enum class EventKind { Down, Up, Move, Text, KeyPress };

struct Event {
    EventKind kind;
    Vec2 pos{0.0f};
    Key key = Key::Backspace;
    std::string text;
};

// Which source owns the primary pointer while it is held.
constexpr long long kNoSource = -2;
// Shares one number range with finger ids, so a finger must not use this value or kNoSource.
constexpr long long kMouseSource = -1;

struct State {
    std::deque<Event> queue;
    long long source = kNoSource;  // owner of the queued pointer stream's last down
    bool held = false;
    bool pressed = false;
    bool released = false;
    Vec2 position{0.0f};
    std::string typed;
    std::array<bool, 6> keys{};
    bool textInput = false;
    bool textSecret = false;
};

State& S() {
    static State state;
    return state;
}

void Push(EventKind kind, Vec2 pos) { S().queue.push_back(Event{kind, pos, Key::Backspace, {}}); }

void PointerFrom(long long source, Vec2 pos, bool down) {
    State& s = S();
    if (down) {
        if (s.source == kNoSource) {
            s.source = source;
            Push(EventKind::Down, pos);
        } else if (s.source == source) {
            // A repeated down from the owner becomes a move, so it does not count as a second
            // press.
            Push(EventKind::Move, pos);
        }
    } else if (s.source == source) {
        s.source = kNoSource;
        Push(EventKind::Up, pos);
    }
}

}  // namespace

bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pressed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().released; }
Vec2 Input::mousePosition() { return S().position; }

const std::string& Input::inputString() { return S().typed; }
bool Input::GetKeyDown(Key key) { return S().keys[static_cast<size_t>(key)]; }
void Input::StartTextInput(bool secret) {
    S().textInput = true;
    S().textSecret = secret;
}
void Input::StopTextInput() { S().textInput = false; }
bool Input::textInputActive() { return S().textInput; }
bool Input::textInputSecret() { return S().textInput && S().textSecret; }

void Input::InjectPointer(Vec2 pos, bool down) { PointerFrom(kMouseSource, pos, down); }

void Input::InjectText(std::string_view utf8) {
    if (!utf8.empty()) S().queue.push_back(Event{EventKind::Text, {}, Key::Backspace, std::string(utf8)});
}

void Input::InjectKey(Key key) { S().queue.push_back(Event{EventKind::KeyPress, {}, key, {}}); }

void Input::OnTouch(long long fingerId, Vec2 pos, bool down) { PointerFrom(fingerId, pos, down); }

void Input::OnTouchMove(long long fingerId, Vec2 pos) {
    if (S().source == fingerId) Push(EventKind::Move, pos);
}

void Input::OnMouseMove(Vec2 pos) {
    State& s = S();
    // A hovering mouse still moves the pointer; a finger that owns it is not disturbed.
    if (s.source == kNoSource || s.source == kMouseSource) Push(EventKind::Move, pos);
}

void Input::BeginFrame() {
    State& s = S();
    s.pressed = false;
    s.released = false;
    s.typed.clear();
    s.keys.fill(false);
    while (!s.queue.empty()) {
        Event& e = s.queue.front();
        if (e.kind == EventKind::Down) {
            if (s.released) break;  // the next frame sees this press
            s.held = true;
            s.pressed = true;
            s.position = e.pos;
        } else if (e.kind == EventKind::Up) {
            if (s.pressed) break;  // the press keeps its frame; the release comes next
            s.held = false;
            s.released = true;
            s.position = e.pos;
        } else if (e.kind == EventKind::Move) {
            s.position = e.pos;
        } else if (e.kind == EventKind::Text) {
            // A frame reads its text before its keys: text typed after a key waits for the next.
            if (std::find(s.keys.begin(), s.keys.end(), true) != s.keys.end()) break;
            s.typed += e.text;
        } else {
            bool& down = s.keys[static_cast<size_t>(e.key)];
            if (down) break;  // a key pressed twice counts twice, one frame each
            down = true;
        }
        s.queue.pop_front();
    }
}

void Input::Reset() {
    const bool textInput = S().textInput, secret = S().textSecret;
    S() = State{};
    S().textInput = textInput;
    S().textSecret = secret;
}

}  // namespace eng
