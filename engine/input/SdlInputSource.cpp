/*
 * Drains the SDL event queue at each poll and translates it into input events, with positions in
 * pixels from the bottom left. The left mouse button doubles as finger 0, so touch code also works
 * with a mouse. The maps and sets of what is down serve two ends: they filter out events that do
 * not fit, and they let ReleaseEverything make up the releases when focus is lost. Quit, pause and
 * focus changes go to Application straight away, during the poll, while input waits in m_pending
 * until the queue is drained.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include "engine/Application.h"

namespace engine {

using Kind = InputEvent::Kind;

namespace {
constexpr int MOUSE_FINGER_ID = 0;

// The three ranges are mapped by offset: SDLK_c lies 2 after SDLK_a and becomes KeyCode::A + 2.
// This needs the letters, digits and function keys of KeyCode to be in unbroken runs in the same
// order as SDL's. A key without a mapping gives None, which HandleEvent drops.
KeyCode ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back button
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// SDL counts left, middle, right, whereas the engine counts left, right, middle, so the number
// cannot just be shifted. Other buttons give -1 and are skipped.
int ToMouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Observers see each event before it is handled, including those that HandleEvent ignores.
        for (const Observer& observer : m_observers) observer(event);
        HandleEvent(event);
    }
    out.insert(out.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

// A window set on this source wins over the event's own; the window under the mouse is the last
// resort, and the result can still be null.
SDL_Window* SdlInputSource::WindowFor(uint32_t windowId) const {
    if (m_window != nullptr) return m_window;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) return window;
    return SDL_GetMouseFocus();
}

// On false the outputs are left untouched. The scale is the number of pixels per window unit,
// which is above 1 on high-density displays.
bool SdlInputSource::PixelSize(SDL_Window* window, float& width, float& height, float& scale) const {
    if (window == nullptr) return false;
    int points = 0, pointsHigh = 0, pixels = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window, &points, &pointsHigh);
    SDL_GetWindowSizeInPixels(window, &pixels, &pixelsHigh);
    if (pixels <= 0 || pixelsHigh <= 0) return false;
    width = static_cast<float>(pixels);
    height = static_cast<float>(pixelsHigh);
    // Taken from the width and used for both axes: 1600 pixels across 800 units give 2.
    scale = points > 0 ? width / static_cast<float>(points) : 1.0f;
    return true;
}

Vector2 SdlInputSource::MouseToPixels(uint32_t windowId, int x, int y) const {
    float width = 0.0f, height = 0.0f, scale = 1.0f;
    if (!PixelSize(WindowFor(windowId), width, height, scale)) {
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    // SDL measures y from the top, so it is flipped. In a window of 800 x 600 units and 1600 x
    // 1200 pixels, the point (100, 50) becomes (200, 1100).
    return {static_cast<float>(x) * scale, height - static_cast<float>(y) * scale};
}

int SdlInputSource::AcquireFingerId(int64_t sdlFingerId) {
    auto known = m_fingerIds.find(sdlFingerId);
    if (known != m_fingerIds.end()) return known->second;
    // The lowest id not in use, so the first finger is 0 like the mouse.
    int id = 0;
    for (bool used = true; used;) {
        // Id 0 counts as taken while the mouse plays finger 0, so a real finger arriving then gets
        // 1. With ids 0 and 2 in use the loop stops at 1.
        used = m_mouseFingerDown && id == MOUSE_FINGER_ID;
        for (const auto& entry : m_fingerIds) used = used || entry.second == id;
        if (used) ++id;
    }
    m_fingerIds[sdlFingerId] = id;
    return id;
}

void SdlInputSource::ReleaseEverything() {
    // Focus loss swallows the matching releases: cancel what is down so nothing sticks.
    for (const auto& [id, position] : m_fingerPositions) {
        m_pending.push_back(InputEvent::Touch(Kind::TouchCancel, id, position));
    }
    if (m_mouseFingerDown) m_pending.push_back(InputEvent::Mouse(Kind::MouseButtonUp, 0, Vector2(0.0f)));
    for (KeyCode key : m_keysHeld) m_pending.push_back(InputEvent::Key(Kind::KeyUp, key));
    // Forgetting everything makes late releases harmless: a finger that is no longer known is
    // ignored, a mouse release ends no touch, and Input ignores the release of a key it does not
    // hold. The mouse finger has an entry in m_fingerPositions too, so the loop above has canceled
    // it as well.
    m_fingerPositions.clear();
    m_fingerIds.clear();
    m_keysHeld.clear();
    m_mouseFingerDown = false;
}

void SdlInputSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Application::RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Application::NotifyPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::NotifyPause(false);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::NotifyFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The releases are queued in m_pending and go out with the same poll.
                    ReleaseEverything();
                    Application::NotifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::NotifyPause(true);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    Application::NotifyPause(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is not a new press. A key still held when focus returns therefore does
            // not go down again through its repeats.
            if (event.key.repeat != 0) break;
            const KeyCode key = ToKeyCode(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            const bool down = event.type == SDL_KEYDOWN;
            if (down)
                m_keysHeld.insert(key);
            else
                m_keysHeld.erase(key);
            m_pending.push_back(InputEvent::Key(down ? Kind::KeyDown : Kind::KeyUp, key));
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // echo of a finger
            const Vector2 position = MouseToPixels(event.motion.windowID, event.motion.x, event.motion.y);
            m_pending.push_back(InputEvent::Mouse(Kind::MouseMove, 0, position));
            // With the left button held, a mouse drag is also a finger drag; without it the mouse
            // just moves.
            if (m_mouseFingerDown) {
                m_fingerPositions[MOUSE_FINGER_ID] = position;
                m_pending.push_back(InputEvent::Touch(Kind::TouchMove, MOUSE_FINGER_ID, position));
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events. Letting them through would make one tap
            // arrive twice, as the real finger and as the mouse finger.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = ToMouseButton(event.button.button);
            if (button < 0) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 position = MouseToPixels(event.button.windowID, event.button.x, event.button.y);
            m_pending.push_back(
                InputEvent::Mouse(down ? Kind::MouseButtonDown : Kind::MouseButtonUp, button, position));
            if (button != 0) break;
            // If a real finger already has id 0, the mouse does not become a finger; the button
            // event alone goes out, and two touches never share the id.
            if (down && !m_mouseFingerDown && m_fingerPositions.count(MOUSE_FINGER_ID) == 0) {
                m_mouseFingerDown = true;
                m_fingerPositions[MOUSE_FINGER_ID] = position;
                m_pending.push_back(InputEvent::Touch(Kind::TouchBegin, MOUSE_FINGER_ID, position));
            } else if (!down && m_mouseFingerDown) {
                m_mouseFingerDown = false;
                m_fingerPositions.erase(MOUSE_FINGER_ID);
                m_pending.push_back(InputEvent::Touch(Kind::TouchEnd, MOUSE_FINGER_ID, position));
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // echo of the mouse
            float width = 0.0f, height = 0.0f, scale = 1.0f;
            if (!PixelSize(WindowFor(event.tfinger.windowID), width, height, scale)) break;
            // SDL gives finger positions as fractions of the window with y from the top: (0.25,
            // 0.25) in 1000 x 2000 pixels becomes (250, 1500).
            const Vector2 position{event.tfinger.x * width, (1.0f - event.tfinger.y) * height};
            if (event.type == SDL_FINGERDOWN) {
                // A second down for a finger that is already known would begin its touch twice.
                if (m_fingerIds.count(event.tfinger.fingerId) != 0) break;
                const int id = AcquireFingerId(event.tfinger.fingerId);
                m_fingerPositions[id] = position;
                m_pending.push_back(InputEvent::Touch(Kind::TouchBegin, id, position));
                break;
            }
            auto known = m_fingerIds.find(event.tfinger.fingerId);
            // Happens for a finger that stayed on the screen through a focus loss: it was canceled
            // then and stays silent until it is lifted and put down again.
            if (known == m_fingerIds.end()) break;
            // Copied out because erasing the entry below invalidates the iterator. The erase also
            // frees the id for the next finger.
            const int id = known->second;
            if (event.type == SDL_FINGERMOTION) {
                m_fingerPositions[id] = position;
                m_pending.push_back(InputEvent::Touch(Kind::TouchMove, id, position));
            } else {
                m_fingerIds.erase(known);
                m_fingerPositions.erase(id);
                m_pending.push_back(InputEvent::Touch(Kind::TouchEnd, id, position));
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
