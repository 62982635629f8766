#pragma once
// The transitions that animate the body over a fixed time on real time (fade, move,
// scale and their two-track forms). Each variant only describes its tracks; playing,
// and the starting and ending poses, are the same for all.
#include "menus/BodyTracks.h"
#include "menus/Transition.h"

namespace VelmoraTools::Menus {

class TimedTransition : public Transition {
public:
    void Play(Menu& menu, Callback callback = {}) const final;
    void SetToFrom(Menu& menu) const final;
    void SetToTo(Menu& menu) const final;

    // The authored tracks (positions in units of the body's width and height).
    virtual BodyTracks Tracks() const = 0;
};

}  // namespace VelmoraTools::Menus
