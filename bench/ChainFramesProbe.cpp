// chain-frames WIDTH HEIGHT FRAMES: plays the chain-frame run for FRAMES frames, each one update and
// one software render inside MeasuredFrame, so an instruction counter can take each frame alone
// (scripts/instructions.sh runs it under callgrind, which zeroes its counts as a frame starts and
// writes them out as it ends). Frames start at the level's first idle board, the first effects' frames included.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "ChainRun.h"

namespace {

using namespace Match3::Bench;

// Not inlined: the counter finds the frame's start and end by these names (it zeroes its counts on
// entering the first and writes them out on entering the second).
[[gnu::noinline]] void MeasuredFrame(LevelRun& run) {
    run.engine->Step(FixedStep);
    run.engine->RenderNow();
    SDL_RenderFlush(run.engine->GetGraphics().Renderer());
}

[[gnu::noinline]] void FrameDone() { asm volatile("" ::: "memory"); }

int Number(const char* text) {
    const int value = std::stoi(text);
    if (value < 1) throw std::invalid_argument(std::string("not a positive number: ") + text);
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: chain-frames WIDTH HEIGHT FRAMES\n");
        return 2;
    }
    try {
        LevelRun run(Number(argv[1]), Number(argv[2]), true);
        if (!run.Idle()) throw std::runtime_error("the level did not come up");
        run.engine->RenderNow();
        const int frames = Number(argv[3]);
        for (int i = 0; i < frames; ++i) {
            run.RestartIfOver();
            run.StartChain();
            MeasuredFrame(run);
            FrameDone();
        }
        std::printf("%d frames, %lld chains, %lld activations\n", frames, static_cast<long long>(run.activity.chains),
                    static_cast<long long>(run.activity.activations));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "chain-frames: %s\n", e.what());
        return 1;
    }
    return 0;
}
