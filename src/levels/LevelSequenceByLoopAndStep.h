#pragma once
// Loops that start at given level indices; each loop walks its steps in order and each
// step hands out its levels in a seeded order that changes from one block to the next.
// Answers are cached for the life of the sequence so that a level index keeps its record.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "levels/LevelSequence.h"

namespace VelmoraTools {

class LevelSequenceByLoopAndStep : public LevelSequence {
public:
    using Records = std::vector<std::shared_ptr<LevelData>>;

    class Step {
    public:
        Step() = default;
        explicit Step(Records levels) : m_levels(std::move(levels)) {}
        const Records& Levels() const { return m_levels; }
        // Element `index mod N` of the levels shuffled with `seed + index / N`.
        std::shared_ptr<LevelData> GetLevel(int32_t index, int32_t seed) const;

    private:
        Records m_levels;
    };

    class Loop {
    public:
        Loop() = default;
        Loop(int32_t levelMin, std::vector<Step> steps) : m_levelMin(levelMin), m_steps(std::move(steps)) {}
        int32_t LevelMin() const { return m_levelMin; }
        int32_t NumberOfStep() const { return static_cast<int32_t>(m_steps.size()); }
        const std::vector<Step>& Steps() const { return m_steps; }
        std::shared_ptr<LevelData> GetLevel(int32_t index, int32_t seed) const;

    private:
        int32_t m_levelMin = 0;
        std::vector<Step> m_steps;
    };

    const std::shared_ptr<LevelData>& DefaultLevel() const { return m_defaultlevel; }
    void SetDefaultLevel(std::shared_ptr<LevelData> level) { m_defaultlevel = std::move(level); }
    int32_t Seed() const { return m_seed; }
    void SetSeed(int32_t seed) { m_seed = seed; }
    const std::vector<Loop>& Loops() const { return m_loops; }
    void SetLoops(std::vector<Loop> loops) { m_loops = std::move(loops); }

    const std::map<int32_t, std::shared_ptr<LevelData>>& CachedLevels() const { return m_cachedLevels; }
    const std::shared_ptr<LevelData>& CachedLevel() const { return m_cachedLevel; }

    std::shared_ptr<LevelData> GetLevel(int32_t index) override;

protected:
    std::shared_ptr<LevelData> m_defaultlevel;
    int32_t m_seed = 0;
    std::vector<Loop> m_loops;

private:
    std::map<int32_t, std::shared_ptr<LevelData>> m_cachedLevels;
    std::shared_ptr<LevelData> m_cachedLevel;
};

}  // namespace VelmoraTools
