#pragma once
// Who runs the app's frames and answers its controller's lines. On the desktop a plain loop paces
// frames to the target frame rate and reads lines from standard input. In the browser the page's
// animation frames run the loop and the page calls in with lines (window.heaptrio.drive); both
// calls then return at once, and what they were given lives on for the rest of the page.
#include <functional>
#include <string>

namespace eng {

class MainLoop {
public:
    // One frame of the app; false ends the loop.
    using Frame = std::function<bool()>;
    // Runs after the last frame; its result is the app's exit code.
    using Finish = std::function<int()>;
    // Answers one line of the controller.
    using Answer = std::function<std::string(const std::string& line)>;

    // Runs `frame` once per display frame until it returns false or AppServices::Quit is asked,
    // then `finish`. Paced, frames keep Time::targetFrameRate (the desktop sleeps between them);
    // unpaced, they follow each other as fast as they run. Desktop: returns the finish's code.
    // Browser: returns 0 at once; frames stop while the page is hidden.
    static int Run(Frame frame, Finish finish, bool paced = true);

    // Serves a line protocol: each non-blank line goes to `answer` and its answer line goes back.
    // Desktop: lines of standard input until it ends or Quit is asked; returns 0. Browser: lines
    // from the page; returns 0 at once and nothing runs frames but the lines.
    static int ServeLines(Answer answer);
};

}  // namespace eng
