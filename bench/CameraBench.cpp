// Virtual cameras and the blender, stepped headless at 1/60 s: `state.range(0)` virtual
// cameras each follow and look at their own moving target with damping and shake, and
// the real camera's blender is handed to another of them every half second, so it is
// blending most of the time. The goal is no heap allocation per frame once running.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "engine/World.h"
#include "engine/camera/CameraBlender.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class Orbit : public Component {
public:
    float phase = 0.0f;

protected:
    void OnUpdate() override {
        phase += 0.02f;
        GetTransform().SetPosition({10.0f * std::cos(phase), 2.0f, 10.0f * std::sin(phase)});
    }
};

void CamerasBlending(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world(WorldOptions{.seed = 1});
    SceneObject& real = world.CreateObject("Main Camera");
    real.AddComponent<Camera>();
    CameraBlender& blender = real.AddComponent<CameraBlender>();
    blender.defaultBlend = CameraBlendDefinition::Make(CameraBlendStyle::EaseInOut, 1.0f);
    int finished = 0;
    blender.BlendFinished.Add([&finished](VirtualCamera*, VirtualCamera*) { ++finished; });
    std::vector<VirtualCamera*> cameras;
    for (int i = 0; i < count; ++i) {
        SceneObject& target = world.CreateObject("Target");
        target.AddComponent<Orbit>().phase = static_cast<float>(i);
        VirtualCamera& camera = world.CreateObject("Cam").AddComponent<VirtualCamera>();
        camera.follow = &target;
        camera.followOffset = {0.0f, 3.0f, -6.0f};
        camera.SetFollowDamping(0.4f);
        camera.lookAt = &target;
        camera.lookAtDamping = 0.2f;
        camera.noise.positionAmplitude = {0.1f, 0.1f, 0.0f};
        camera.noise.rotationAmplitude = {1.0f, 1.0f, 0.5f};
        camera.noise.positionFrequency = Vector3{2.0f};
        camera.noise.rotationFrequency = Vector3{3.0f};
        camera.noiseSeed = static_cast<uint32_t>(i);
        cameras.push_back(&camera);
    }
    int frame = 0;
    int next = 0;
    const auto step = [&] {
        if (++frame % 30 == 0) {
            next = (next + 1) % count;
            cameras[static_cast<size_t>(next)]->SetPriority(frame);
        }
        world.StepFixed(1);
    };
    for (int i = 0; i < 120; ++i) step();

    const uint64_t before = bench::AllocationCounter::Count();
    for (auto _ : state) step();
    const uint64_t allocations = bench::AllocationCounter::Count() - before;
    benchmark::DoNotOptimize(finished);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(CamerasBlending)->Name("Cameras/FollowShakeBlend")->Arg(4)->Arg(64)->Unit(benchmark::kMicrosecond);
