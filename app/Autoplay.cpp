#include "app/Autoplay.h"

#include "platform/log/Log.h"

namespace app {

int RunAutoplay(Session&) {
    eng::Log::Error("autoplay is not built yet");
    return 1;
}

}  // namespace app
