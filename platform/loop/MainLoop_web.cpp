#include "platform/loop/MainLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "platform/app/AppServices.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace eng {
namespace {

// What Run and ServeLines were given: the page calls back into them for the rest of its life.
struct Loop {
    MainLoop::Frame frame;
    MainLoop::Finish finish;
    MainLoop::Answer answer;
    std::string lastAnswer;   // handed to the page; valid until the next line
    uint64_t savedRevision = 0;  // the store's revision the last copy to IndexedDB holds
    double frames = 0;           // frames the loop has run
};

Loop& State() {
    static Loop* loop = new Loop();  // never destroyed: the page outlives main
    return *loop;
}

// The page's store copy (platform/web/shell.js) goes to IndexedDB; calls made while one is on its
// way are gathered into the next.
EM_JS(void, heap_save_store, (), {
    if (Module.heaptrioSaveStore) Module.heaptrioSaveStore();
});

// After every batch of writes (a frame, a line) the store's files go to IndexedDB, so a closed
// tab loses at most the batch in flight, never a finished level.
void SaveStoreIfWritten() {
    Loop& loop = State();
    const uint64_t revision = Prefs::Revision();
    if (revision == loop.savedRevision) return;
    loop.savedRevision = revision;
    heap_save_store();
}

bool PageHidden() {
    EmscriptenVisibilityChangeEvent visibility{};
    return emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden;
}

void Tick() {
    Loop& loop = State();
    // A hidden page holds the game as a phone holds an app in the background.
    if (PageHidden()) return;
    const bool more = !AppServices::QuitRequested() && loop.frame && loop.frame();
    ++loop.frames;
    SaveStoreIfWritten();
    if (more) return;
    emscripten_cancel_main_loop();
    const int code = loop.finish ? loop.finish() : 0;
    Log::Info("the game has ended (exit code " + std::to_string(code) + ")");
    loop.frame = nullptr;
    loop.finish = nullptr;
}

}  // namespace

int MainLoop::Run(Frame frame, Finish finish, bool paced) {
    Loop& loop = State();
    loop.frame = std::move(frame);
    loop.finish = std::move(finish);
    SaveStoreIfWritten();
    // The display's animation frames pace it; unpaced, the loop runs again as soon as it can.
    emscripten_set_main_loop(Tick, 0, false);
    if (!paced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}

int MainLoop::ServeLines(Answer answer) {
    State().answer = std::move(answer);
    return 0;
}

}  // namespace eng

// The page's way in: window.heaptrio.drive(line) calls this and gets the answer line back.
extern "C" EMSCRIPTEN_KEEPALIVE const char* heaptrio_drive(const char* line) {
    eng::Loop& loop = eng::State();
    if (!loop.answer) {
        loop.lastAnswer = R"json({"ok":false,"error":"the page was not started in drive mode (add ?drive to its address)"})json";
        return loop.lastAnswer.c_str();
    }
    loop.lastAnswer = loop.answer(line ? line : "");
    eng::SaveStoreIfWritten();
    return loop.lastAnswer.c_str();
}

// Frames the page's loop has run (window.heaptrio.frames()): a hidden page runs none.
extern "C" EMSCRIPTEN_KEEPALIVE double heaptrio_frames() { return eng::State().frames; }
