// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts each first-frame program RUNS times, taking turns, and prints one line for each:
//   NAME median-ms min-ms max-ms median-maxrss-kib max-maxrss-kib
// The time runs from just before fork() to the frame (the program's own "first-frame-ns" line),
// so it holds the whole process start; the peak memory is the process's max RSS from wait4().
// One unmeasured run of each comes first, so that every measured one starts from a warm cache.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Run
{
    double ms = -1;
    long maxrssKib = 0;
};

Run runOnce(const char *program)
{
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const std::string startNs = std::to_string(start.tv_sec * 1000000000LL + start.tv_nsec);
    const pid_t child = fork();
    if (child == 0) {
        setenv("DROBI_BENCH_START_NS", startNs.c_str(), 1);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(program, program, static_cast<char *>(nullptr));
        std::perror(program);
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);

    Run run;
    const std::string key = "first-frame-ns ";
    const size_t at = text.find(key);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && at != std::string::npos)
        run.ms = std::atoll(text.c_str() + at + key.size()) / 1e6;
    run.maxrssKib = usage.ru_maxrss;
    return run;
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int programs = argc - 2;
    std::vector<std::vector<double>> times{size_t(programs)};
    std::vector<std::vector<long>> memory{size_t(programs)};
    for (int round = -1; round < runs; ++round) {
        for (int p = 0; p < programs; ++p) {
            const Run run = runOnce(argv[2 + p]);
            if (run.ms < 0) {
                std::fprintf(stderr, "%s did not report its first frame\n", argv[2 + p]);
                return 1;
            }
            if (round >= 0) {
                times[size_t(p)].push_back(run.ms);
                memory[size_t(p)].push_back(run.maxrssKib);
            }
        }
    }
    for (int p = 0; p < programs; ++p) {
        const auto &t = times[size_t(p)];
        const auto &m = memory[size_t(p)];
        const char *slash = std::strrchr(argv[2 + p], '/');
        std::printf("%s %.2f %.2f %.2f %ld %ld\n", slash ? slash + 1 : argv[2 + p], median(t),
                    *std::min_element(t.begin(), t.end()), *std::max_element(t.begin(), t.end()),
                    median(m), *std::max_element(m.begin(), m.end()));
    }
    return 0;
}
