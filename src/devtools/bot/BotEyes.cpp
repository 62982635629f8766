#include "devtools/bot/BotEyes.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Ray.h"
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

// The diver's body as it lies face-down, world units from its middle: half its width
// (arms out), half its length (head to feet), and how far it reaches below and above.
constexpr float DIVER_HALF_WIDTH = 0.55f;
constexpr float DIVER_HALF_LENGTH = 0.85f;
constexpr float DIVER_BELOW = 0.15f;
constexpr float DIVER_ABOVE = 0.55f;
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

Vector3 BotEyes::Project(const Vector3& world) const {
    const engine::Vector4 clip = m_viewProjection * engine::Vector4(world, 1.0f);
    const float depth = (m_view * engine::Vector4(world, 1.0f)).z;
    Vector2 viewport{0.5f};
    if (std::abs(clip.w) >= engine::EPSILON)
        viewport = Vector2{clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f};
    return Vector3{m_pixelRect.x + viewport.x * m_pixelRect.z, m_pixelRect.y + viewport.y * m_pixelRect.w,
                   depth};
}

bool BotEyes::OnScreen(const Vector3& world, Vector2& pixel) const {
    const Vector3 seen = Project(world);
    pixel = Vector2{seen.x, seen.y};
    return seen.z > 0.0f && seen.x >= 0.0f && seen.y >= 0.0f &&
           seen.x <= static_cast<float>(engine::Screen::Width()) &&
           seen.y <= static_cast<float>(engine::Screen::Height());
}

Vector2 BotEyes::DiverHalfSize() {
    return {DIVER_HALF_WIDTH, DIVER_HALF_LENGTH};
}

Vector2 BotEyes::OnLevel(const Vector2& pixel) const {
    if (m_camera == nullptr) return pixel;
    const engine::Ray ray = m_camera->ScreenPointToRay(Vector3{pixel.x, pixel.y, 0.0f});
    // A ray that never comes down to the level (the camera looks along it) stays where it is.
    const float drop = ray.direction.y;
    if (std::abs(drop) < 1e-4f) return Vector2{ray.origin.x, ray.origin.z};
    const Vector3 hit = ray.GetPoint((m_diverHeight - ray.origin.y) / drop);
    return Vector2{hit.x, hit.z};
}

Vector2 BotEyes::ToScreen(const Vector2& onLevel) const {
    if (m_camera == nullptr) return onLevel;
    const Vector3 seen = Project(Vector3{onLevel.x, m_diverHeight, onLevel.y});
    return Vector2{seen.x, seen.y};
}

Vector2 BotEyes::SeenOnLevel(const Vector3& world) const {
    Vector2 pixel{0.0f};
    OnScreen(world, pixel);
    return OnLevel(pixel);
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
    if (m_camera != nullptr) {
        m_view = m_camera->WorldToCameraMatrix();
        m_viewProjection = m_camera->ProjectionMatrix() * m_view;
        m_pixelRect = m_camera->PixelRect();
    }
    if (m_camera == nullptr || player == nullptr) return;

    const Vector3 diver = player->GetTransform().Position();
    m_diverShown = !player->IsDead() && OnScreen(diver, m_diver);
    Vector2 aside{0.0f};
    OnScreen(diver + m_camera->GetTransform().Right(), aside);
    m_pixelsPerUnit = glm::length(aside - m_diver);
    m_diverHeight = diver.y;
    m_diverOnLevel = OnLevel(m_diver);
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

        // The plane as it looks: its wings and nose laid level, and how tall it stands
        // (a banked plane reaches higher and lower with its wing tips).
        Vector3 half{1.0f};
        if (const auto* box = plane->GetComponent<engine::BoxCollider>()) half = box->Size() * 0.5f;
        const Vector3 axes[3] = {transform.Right(), transform.Up(), transform.Forward()};
        Vector3 across = axes[0];
        Vector3 nose = axes[2];
        across.y = 0.0f;
        nose.y = 0.0f;
        across = engine::Normalized(across);
        nose = engine::Normalized(nose);
        float reachAcross = 0.0f;
        float reachAlong = 0.0f;
        float reachUp = 0.0f;
        for (int i = 0; i < 3; ++i) {
            reachAcross += std::abs(glm::dot(axes[i], across)) * half[i];
            reachAlong += std::abs(glm::dot(axes[i], nose)) * half[i];
            reachUp += std::abs(axes[i].y) * half[i];
        }
        // Heights of the plane's middle between which it can touch the diver.
        const float below = reachUp + DIVER_BELOW;
        const float above = reachUp + DIVER_ABOVE;
        const float height = at.y - diver.y;
        if (height >= 0.0f && track->unmovedFor == 0.0) LearnCrossing(*track, nose);
        if (height > above) continue;  // gone by

        const bool climbing = track->velocity.y > LEAST_CLIMB;
        // Far below and not yet on its way: nothing tells where it will come up.
        if (height < -below && !climbing) continue;
        Vector3 crossing = at;
        Vector3 enters = at;
        double crossingIn = 0.0;
        if (height < 0.0f && climbing) {
            // Its climb is a straight slant: where it will be at the diver's height, and at
            // the bottom of the touching band.
            const Vector3 perHeight = track->velocity / track->velocity.y;
            crossing = at + perHeight * -height;
            enters = height < -below ? crossing - perHeight * below : at;
            crossingIn = -height / track->velocity.y;
            // Planes slow down as they arrive: the rhythm of the ones before is the better guess.
            if (m_riseTime > 0.0)
                crossingIn = std::min(crossingIn, std::max(0.0, m_riseTime - track->seenFor));
        }
        crossing.y = diver.y;
        enters.y = diver.y;
        // Past the crossing it shoots away upward and along its nose.
        const float climbLeft = std::clamp(above - std::max(height, 0.0f), 0.0f, above);
        Vector3 leaves =
            (height > 0.0f ? Vector3{at.x, diver.y, at.z} : crossing) + nose * (m_exitLean * climbLeft);

        Plane seen;
        seen.id = id;
        seen.seenFor = track->seenFor;
        seen.crossingIn = crossingIn;
        // Planes off the edge still count: the diver may be heading there.
        seen.crossing = SeenOnLevel(crossing);
        seen.halfSpan = SeenOnLevel(crossing + across * reachAcross) - seen.crossing;
        seen.halfLength = SeenOnLevel(crossing + nose * reachAlong) - seen.crossing;
        seen.sweepIn = SeenOnLevel(enters) - seen.crossing;
        seen.sweepOut = SeenOnLevel(leaves) - seen.crossing;
        m_planes.push_back(seen);
    }
    std::erase_if(m_tracks, [](const Track& t) { return !t.fresh; });
}

void BotEyes::LearnCrossing(Track& track, const Vector3& nose) {
    // Called at each move from the diver's height up. The first tells how long the rise
    // took (only for a plane seen from its start); the second move is wholly the exit's.
    ++track.movesAbove;
    if (track.movesAbove == 1 && track.seenFor > 0.5)
        m_riseTime = m_riseTime > 0.0 ? (m_riseTime + track.seenFor) * 0.5 : track.seenFor;
    if (track.movesAbove == 2 && track.velocity.y > LEAST_CLIMB) {
        Vector3 level = track.velocity;
        level.y = 0.0f;
        const float lean = glm::dot(level, nose) / track.velocity.y;
        if (lean >= 0.0f && lean < 4.0f) m_exitLean = (m_exitLean + lean) * 0.5f;
    }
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
