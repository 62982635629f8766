#pragma once
// The world's clocks. Game time is real time scaled by the time scale; during a
// physics step DeltaTime() reads the physics step length.
#include <chrono>
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr double PHYSICS_STEP = 0.02;
    static constexpr double MAX_FRAME_DT = 0.1;

    double GameTime() const { return m_gameTime; }
    double RealTime() const { return m_realTime; }
    // Game seconds of this frame (or of the physics step while one runs).
    double DeltaTime() const { return m_inPhysicsStep ? PHYSICS_STEP : m_deltaTime; }
    double RealDeltaTime() const { return m_realDeltaTime; }
    double PhysicsStepLength() const { return PHYSICS_STEP; }
    // Game time of the physics step being run (or of the last one).
    double PhysicsTime() const { return m_physicsTime; }
    bool InPhysicsStep() const { return m_inPhysicsStep; }

    double TimeScale() const { return m_timeScale; }
    void SetTimeScale(double scale) { m_timeScale = scale < 0.0 ? 0.0 : scale; }

    // A paused game clock stands still whatever the time scale, which stays as it was:
    // whoever eases the scale meanwhile (a tutorial's ramp) keeps its value for the resume.
    bool IsGamePaused() const { return m_gamePaused; }
    void SetGamePaused(bool paused) { m_gamePaused = paused; }

    int TargetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { m_targetFrameRate = framesPerSecond; }

    uint64_t FrameCount() const { return m_frameCount; }

    static std::chrono::system_clock::time_point UtcNow() { return std::chrono::system_clock::now(); }
    // Local wall-clock time broken down (uses the machine's time zone).
    static std::tm LocalNow();

    // Called by the world at the start of a frame; returns the game seconds to simulate.
    double BeginFrame(double realDeltaTime);
    void BeginPhysicsStep();
    void EndPhysicsStep() { m_inPhysicsStep = false; }

private:
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
    double m_deltaTime = 0.0;
    double m_realDeltaTime = 0.0;
    double m_physicsTime = 0.0;
    double m_timeScale = 1.0;
    int m_targetFrameRate = -1;
    uint64_t m_frameCount = 0;
    bool m_inPhysicsStep = false;
    bool m_gamePaused = false;
};

}  // namespace engine
