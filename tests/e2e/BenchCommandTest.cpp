// `heaptrio --bench`: the list names every benchmark, an unknown name fails naming the list.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    // Stays -1 when the pipe cannot be opened, and a run that did not exit normally gives -1 too,
    // so neither can match the 0 or 2 the test expects.
    int exitCode = -1;
    std::string out;
};

Outcome Heaptrio(const std::string& arguments) {
    Outcome run;
    // The string goes through a shell, which splits the arguments at spaces; stderr is folded into
    // the same pipe so messages on either stream can be searched.
    FILE* pipe = popen((std::string(HEAPTRIO_EXE) + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(BenchCommand, TheListNamesEveryBenchmarkAndAnUnknownNameFailsPointingToIt) {
    const Outcome list = Heaptrio("--bench list");
    EXPECT_EQ(list.exitCode, 0) << list.out;
    // The newline before and the space after tie each name to the start of a line.
    for (const char* name : {"frame", "firstlevel", "build", "startup", "memory", "alloc", "heap"})
        EXPECT_NE(list.out.find(std::string("\n") + name + " "), std::string::npos) << name << " missing from:\n" << list.out;
    for (const char* wrong : {"--bench nonsense", "--bench heap:0"}) {
        const Outcome unknown = Heaptrio(wrong);
        EXPECT_EQ(unknown.exitCode, 2) << wrong;
        EXPECT_NE(unknown.out.find("--bench list"), std::string::npos) << unknown.out;
    }
}

}  // namespace
