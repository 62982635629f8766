#include "devtools/bot/BotEyes.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/LevelInfo.h"
#include "game/WarningCanvas.h"
#include "menus/Menu.h"
#include "menus/MenuList.h"
#include "menus/MenuManager.h"
#include "menus/States.h"
#include "player/Aim.h"
#include "player/Player.h"
#include "world/EnemiesJettison.h"
#include "world/Enemy.h"
#include "world/ObstaclePlane.h"
#include "world/ObstacleSpawner.h"

namespace freefall {

using engine::Vector2;
using engine::Vector3;

namespace {

bool IsUp(const VelmoraTools::Menus::Menu* menu) {
    return menu != nullptr && menu->State() == VelmoraTools::Menus::States::Shown;
}

// Coming or going: still on the glass and taking touches, but not yet one to answer.
bool IsMoving(const VelmoraTools::Menus::Menu* menu) {
    using VelmoraTools::Menus::States;
    return menu != nullptr && (menu->State() == States::Show || menu->State() == States::Hide);
}

// A plane that has climbed this far above the diver has gone by.
constexpr float GONE_ABOVE = 2.0f;
// Slower climbs than this give no useful guess of where the plane is heading.
constexpr float LEAST_CLIMB = 0.5f;

}  // namespace

void BotEyes::Forget() {
    m_tracks.clear();
    m_planes.clear();
    m_foes.clear();
}

BotEyes::Screen BotEyes::LookAtScreens() const {
    const VelmoraTools::Menus::MenuManager* menus = VelmoraTools::Menus::MenuManager::Instance();
    if (menus == nullptr) return Screen::Nothing;
    const VelmoraTools::Menus::MenuList& list = menus->MenuList();
    // Tutorials sit over the level; the outcome screens come after it.
    if (IsUp(list.MoveTutorial())) return Screen::MoveTutorial;
    if (IsUp(list.AimTutorial())) return Screen::AimTutorial;
    if (IsUp(list.DefeatScreen())) return Screen::Defeat;
    if (IsUp(list.VictoryScreen())) return Screen::Victory;
    if (IsUp(list.StartScreen())) return Screen::Start;
    for (const VelmoraTools::Menus::Menu* menu :
         {list.MoveTutorial(), list.AimTutorial(), list.DefeatScreen(), list.VictoryScreen(),
          list.StartScreen(), list.BlackScreen()})
        if (IsMoving(menu)) return Screen::Nothing;
    return m_run ? Screen::Playing : Screen::Nothing;
}

bool BotEyes::OnScreen(const Vector3& world, Vector2& pixel) const {
    const Vector3 seen = m_camera->WorldToScreenPoint(world);
    pixel = Vector2{seen.x, seen.y};
    return seen.z > 0.0f && seen.x >= 0.0f && seen.y >= 0.0f &&
           seen.x <= static_cast<float>(engine::Screen::Width()) &&
           seen.y <= static_cast<float>(engine::Screen::Height());
}

void BotEyes::Look(engine::World& world, double delta) {
    (void)world;
    if (LevelInfo::Exists()) {
        LevelInfo* run = LevelInfo::Instance();
        if (run != m_run.Get()) {
            Forget();
            m_run = run;
        }
    } else if (m_run) {
        Forget();
        m_run = nullptr;
    }
    m_screen = LookAtScreens();
    // The camera the level is seen through (asking the game's pointer for it would pick
    // its camera for it).
    m_camera = m_run ? engine::Camera::Main() : nullptr;
    m_diverShown = false;
    m_reticleShown = false;
    m_planes.clear();
    m_foes.clear();
    LevelInfo* run = m_run.Get();
    Player* player = run != nullptr ? run->Player() : nullptr;
    if (m_camera == nullptr || player == nullptr) return;

    const Vector3 diver = player->GetTransform().Position();
    m_diverShown = !player->IsDead() && OnScreen(diver, m_diver);
    Vector2 aside{0.0f};
    OnScreen(diver + m_camera->GetTransform().Right(), aside);
    m_pixelsPerUnit = glm::length(aside - m_diver);
    if (const Aim* aim = player->Aim(); aim != nullptr && aim->IsEnabled() && aim->Owner().IsRunning())
        m_reticleShown = OnScreen(aim->GetTransform().Position(), m_reticle);
    LookAtPlanes(delta, diver);
    LookAtFoes(player->MidPosition());
}

void BotEyes::LookAtPlanes(double delta, const Vector3& diver) {
    for (Track& track : m_tracks) track.fresh = false;
    ObstacleSpawner* spawner = m_run->Obstacles();
    if (spawner == nullptr) return;
    for (const engine::Ref<ObstaclePlane>& ref : spawner->CurrentPlanes()) {
        const ObstaclePlane* plane = ref.Get();
        if (plane == nullptr || !plane->Owner().IsRunning() || !plane->IsFlying()) continue;
        const engine::Transform& transform = plane->GetTransform();
        const Vector3 at = transform.Position();
        const int64_t id = static_cast<int64_t>(plane->Owner().InstanceId());
        auto track =
            std::find_if(m_tracks.begin(), m_tracks.end(), [id](const Track& t) { return t.id == id; });
        if (track == m_tracks.end()) {
            m_tracks.push_back(Track{.id = id, .last = at});
            track = m_tracks.end() - 1;
        } else {
            track->seenFor += delta;
            track->unmovedFor += delta;
            // A frame without a physics step leaves it where it was: measure over real moves.
            if (at != track->last && track->unmovedFor > 0.0) {
                track->velocity = (at - track->last) / static_cast<float>(track->unmovedFor);
                track->last = at;
                track->unmovedFor = 0.0;
            }
        }
        track->fresh = true;
        if (at.y > diver.y + GONE_ABOVE) continue;

        // Where its climb will take it at the diver's height; a plane already there stays put.
        Vector3 crossing = at;
        if (track->velocity.y > LEAST_CLIMB && at.y < diver.y)
            crossing = at + track->velocity * ((diver.y - at.y) / track->velocity.y);
        crossing.y = diver.y;

        Plane seen;
        seen.id = id;
        seen.seenFor = track->seenFor;
        // Planes off the edge still count: the diver may be heading there.
        OnScreen(crossing, seen.crossing);
        Vector3 half{1.0f};
        if (const auto* box = plane->GetComponent<engine::BoxCollider>()) half = box->Size() * 0.5f;
        Vector3 right = transform.Right();
        Vector3 forward = transform.Forward();
        right.y = 0.0f;
        forward.y = 0.0f;
        Vector2 wing{0.0f};
        Vector2 nose{0.0f};
        OnScreen(crossing + engine::Normalized(right) * half.x, wing);
        OnScreen(crossing + engine::Normalized(forward) * half.z, nose);
        seen.halfSpan = wing - seen.crossing;
        seen.halfLength = nose - seen.crossing;
        m_planes.push_back(seen);
    }
    std::erase_if(m_tracks, [](const Track& t) { return !t.fresh; });
}

void BotEyes::LookAtFoes(const Vector3& diver) {
    EnemiesJettison* jettison = m_run->Jettison();
    if (jettison == nullptr) return;
    for (const engine::Ref<Enemy>& ref : jettison->CurrentEnemies()) {
        Enemy* enemy = ref.Get();
        if (enemy == nullptr || enemy->IsDead() || !enemy->Owner().IsRunning()) continue;
        Foe foe;
        foe.id = static_cast<int64_t>(enemy->Owner().InstanceId());
        const Vector3 at = enemy->MidPosition();
        if (!OnScreen(at, foe.at)) continue;
        foe.distance = engine::Distance(at, diver);
        m_foes.push_back(foe);
    }
}

}  // namespace freefall
