// A sound call with sounds forced on: the call hands the sound to the sound
// thread and returns, whatever the audio system does meanwhile.

#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "Sound.h"

namespace {

void BM_SoundBeepCall(benchmark::State& state)
{
    ensureApplication();
    qx::Sound::setSilentForTesting(false);
    for (auto _ : state) {
        qx::Sound::beep();
    }
    qx::Sound::setSilentForTesting(true);
    state.counters["beeps"] = double(qx::Sound::beepCount());
}
BENCHMARK(BM_SoundBeepCall)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
