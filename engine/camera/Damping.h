#pragma once
// Frame-rate independent damping: the share of the remaining distance to cover in
// `deltaSeconds` so that 99% of a step change is covered after `dampingSeconds`.
// A damping of zero (or less) covers everything at once.
namespace engine {

float DampingFraction(float dampingSeconds, double deltaSeconds);

}  // namespace engine
