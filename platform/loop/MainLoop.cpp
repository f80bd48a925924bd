/*
 * Runs the desktop loops on the calling thread: Run paces and calls the frame callback, ServeLines
 * answers standard input, and both check for a quit request before each round.
 */
#include "platform/loop/MainLoop.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/app/AppServices.h"
#include "platform/core/Time.h"

namespace eng {

int MainLoop::Run(Frame frame, Finish finish, bool paced) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (!AppServices::QuitRequested()) {
        // Pace by the target frame rate; the window's vsync may already have waited.
        if (const int fps = Time::targetFrameRate(); paced && fps > 0) {
            // Counted from the last frame's start: at 50 fps a 5 ms frame sleeps about 15 ms, a 30
            // ms one not at all, and lost time is not made up.
            const auto due = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
        last = Clock::now();
        if (!frame()) break;
    }
    return finish ? finish() : 0;
}

int MainLoop::ServeLines(Answer answer) {
    std::string line;
    while (!AppServices::QuitRequested() && std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << answer(line) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace eng
