#pragma once
// How Rigidbody::AddForce interprets its vector.
namespace engine {

enum class ForceMode {
    Force,           // newtons, spread over the next physics step (uses mass)
    Acceleration,    // metres per second squared over the next step (ignores mass)
    Impulse,         // newton-seconds, applied at once (uses mass)
    VelocityChange,  // metres per second, applied at once (ignores mass)
};

}  // namespace engine
