#pragma once
// The primary pointer (the first finger, or the left mouse button) and typed text, as game and UI
// code read them. Platform sources and tests feed events in; `BeginFrame` (run by `InputSystem`
// at the start of every World frame) turns them into this frame's state, so a frame sees one state.
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace eng {

// Keys an input field cares about.
enum class Key { Backspace, Return, Escape, Left, Right, Delete };

class Input {
public:
    // --- the primary pointer (button 0; other buttons are never held) ---
    // Held down this frame.
    static bool GetMouseButton(int button);
    // Went down in this frame.
    static bool GetMouseButtonDown(int button);
    // Came up in this frame.
    static bool GetMouseButtonUp(int button);
    // Pixels, origin at the bottom left of the window's drawable area.
    static Vec2 mousePosition();

    // --- text, for input fields ---
    // UTF-8 text typed in this frame (empty when none).
    static const std::string& inputString();
    // The key was pressed in this frame (key repeat counts as presses).
    static bool GetKeyDown(Key key);
    // Asks for text entry (the on-screen keyboard on phones); the window reads the request. A
    // secret entry (a password) gets a keyboard that neither shows nor learns what is typed.
    static void StartTextInput(bool secret = false);
    static void StopTextInput();
    static bool textInputActive();
    static bool textInputSecret();

    // --- feeding events in (the window, drive mode, tests) ---
    // The primary pointer at `pos` (pixels, bottom-left origin), down or up. Moves while held
    // are injections with down = true.
    static void InjectPointer(Vec2 pos, bool down);
    static void InjectText(std::string_view utf8);
    static void InjectKey(Key key);
    // A finger touched, moved or lifted. The first finger down becomes the primary pointer
    // until it lifts; others are ignored.
    static void OnTouch(long long fingerId, Vec2 pos, bool down);
    static void OnTouchMove(long long fingerId, Vec2 pos);
    // The mouse: position always follows; the left button drives the pointer.
    static void OnMouseMove(Vec2 pos);

    // --- the frame ---
    // Applies queued events to this frame's state. A press and a release queued in one frame are
    // split over two frames, so a quick tap is seen as down in one frame and up in the next.
    static void BeginFrame();
    // Forgets all state and queued events (tests, and a lost focus).
    static void Reset();
};

}  // namespace eng
