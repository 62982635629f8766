/*
 * Runs a phase as one coroutine, Spawning, which Play starts and which clears _isPlaying itself
 * once the elements run out. _currentPlanes is the state the rest shares: Spawning appends to it,
 * RemovePlane takes out a plane that reports its own return, and TakeBackPlanes empties it on a
 * new Play and on disable. Stopping comes in two forms, which differ in what becomes of the planes
 * already out.
 */
#include "world/ObstacleSpawner.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "foundation/Pool.h"
#include "world/ObstaclePlane.h"

namespace freefall {

namespace {

// A plane keeps only the x and z of its spot and rises to it from below; dropped right
// at the spot it would stand at the diver's height, hit box on, until its flight starts.
engine::Vector3 SpawnPoint(const engine::SceneObject& planeTemplate, engine::Vector3 spot) {
    // A template without an ObstaclePlane keeps the element's own height. With the default
    // _startAltitude of -5, a spot of (3, 40, 7) becomes (3, -5, 7).
    if (const ObstaclePlane* plane = planeTemplate.GetComponent<ObstaclePlane>())
        spot.y = plane->_startAltitude;
    return spot;
}

}  // namespace

ObstacleSpawner::ObstacleSpawner(const ObstacleSpawner& other)
    : engine::Component(other),
      _planeTemplates(other._planeTemplates),
      _freeFallingPhase(other._freeFallingPhase) {}

Pool* ObstacleSpawner::GetPool() {
    if (!m_pool) m_pool = Pool::Instance();
    return m_pool.Get();
}

engine::SceneObject* ObstacleSpawner::TemplateFor(EObstacleType type) const {
    const auto index = static_cast<size_t>(type);
    // Covers a type outside the authored list; a slot that exists but is empty gives null as well,
    // and Spawning handles both alike.
    if (static_cast<int32_t>(type) < 0 || index >= _planeTemplates.size()) return nullptr;
    return _planeTemplates[index].Get();
}

void ObstacleSpawner::TakeBackPlanes() {
    Pool* pool = GetPool();
    // Taken out of the member first: handing a plane back may reach RemovePlane.
    std::vector<engine::Ref<ObstaclePlane>> planes;
    planes.swap(_currentPlanes);
    for (const engine::Ref<ObstaclePlane>& ref : planes) {
        ObstaclePlane* plane = ref.Get();
        if (plane == nullptr) continue;
        plane->OnRemoved.Remove(this, &ObstacleSpawner::RemovePlane);
        if (pool != nullptr) pool->Remove(plane->Owner());
    }
    // Reuse the old list's storage for the next run.
    planes.clear();
    _currentPlanes.swap(planes);
}

void ObstacleSpawner::Play(float delay) {
    TakeBackPlanes();
    // Play may be called while a run is going on; ending the old task keeps two runs from filling
    // the same list.
    StopTask(_spawner);
    _isPlaying = true;
    _spawner = StartTask(Spawning(delay));
}

void ObstacleSpawner::Stop() {
    if (!_isPlaying) return;
    _isPlaying = false;
    StopTask(_spawner);
}

void ObstacleSpawner::StopWithoutPausing() {
    _isPlaying = false;
    StopTask(_spawner);
    for (const engine::Ref<ObstaclePlane>& ref : _currentPlanes) {
        // The marked planes stay in _currentPlanes, which is how the next Play or OnDisable still
        // finds them to take back.
        if (ObstaclePlane* plane = ref.Get()) plane->NoDestruction = true;
    }
}

void ObstacleSpawner::RemovePlane(ObstaclePlane& plane) {
    const auto found =
        std::find_if(_currentPlanes.begin(), _currentPlanes.end(),
                     [&plane](const engine::Ref<ObstaclePlane>& ref) { return ref.Get() == &plane; });
    // A plane that is not listed is ignored, as happens when TakeBackPlanes has already emptied
    // the list.
    if (found != _currentPlanes.end()) _currentPlanes.erase(found);
}

void ObstacleSpawner::OnDisable() {
    _isPlaying = false;
    StopTask(_spawner);
    TakeBackPlanes();
}

// The wait follows the plane it belongs to. With `delay` 2 and two elements whose Delay is 1 and
// 3, planes appear at 2 s and 3 s, and _isPlaying stays true until 6 s.
engine::Task ObstacleSpawner::Spawning(float delay) {
    int index = 0;
    _isPlaying = true;
    co_await engine::Wait(delay);
    // The phase is read anew on each turn, so one set in mid-run takes over at the current index,
    // not at element 0.
    while (_isPlaying) {
        // Held across the wait below, so a phase swapped meanwhile stays readable.
        const std::shared_ptr<FreeFallingPhase> phase = _freeFallingPhase;
        const FreeFallingPhase::FreeFallingPhaseElement* element =
            phase != nullptr ? phase->GetElement(index) : nullptr;
        // Ends the run for a null phase too; the nbrElements call further down relies on that.
        if (element == nullptr) {
            _isPlaying = false;
            break;
        }
        engine::SceneObject* planeTemplate = TemplateFor(element->ObstacleType());
        Pool* pool = GetPool();
        // A skipped element still waits out its Delay below, so the later planes keep their
        // timing.
        if (planeTemplate == nullptr) {
            engine::Log::Error(
                "ObstacleSpawner '{0}': no plane template for obstacle type {1}; element {2} skipped",
                Owner().Name(), static_cast<int32_t>(element->ObstacleType()), index);
        } else if (pool == nullptr) {
            engine::Log::Error("ObstacleSpawner '{0}': no pool in the scene; element {1} skipped",
                               Owner().Name(), index);
        } else if (engine::SceneObject* copy =
                       pool->Create(*planeTemplate, SpawnPoint(*planeTemplate, element->Position()),
                                    engine::Euler(element->Euler()))) {
            if (ObstaclePlane* plane = copy->GetComponent<ObstaclePlane>()) {
                // Subscribed and listed before OnPlaneSpawned goes out, so a listener already
                // finds the plane in CurrentPlanes.
                plane->OnRemoved.Add(this, &ObstacleSpawner::RemovePlane);
                _currentPlanes.emplace_back(plane);
                OnPlaneSpawned.Invoke(*plane);
            } else {
                engine::Log::Error("ObstacleSpawner '{0}': plane template '{1}' has no ObstaclePlane",
                                   Owner().Name(), planeTemplate->Name());
            }
        }
        co_await engine::Wait(element->Delay);
        ++index;
        if (index >= phase->nbrElements()) _isPlaying = false;
    }
}

}  // namespace freefall
