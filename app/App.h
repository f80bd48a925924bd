#pragma once
// Parses the command line and runs the chosen mode (window, headless, drive, autoplay, bench).
namespace app {
int Run(int argc, char** argv);
}
