#pragma once
// The element cursors of the phase records. A cursor is the index of the element last
// handed out, -1 before the first.

namespace freefall::PhaseCursor {

// Moves to the next element, back to the first after the last. Returns the new index,
// or -1 (cursor untouched) when there are no elements.
inline int Cycle(int& index, int count) {
    if (count <= 0) return -1;
    index = (index + 1) % count;
    return index;
}

// Moves to the next element; past the last, back to the first when looping, else -1
// with the cursor left past the end. -1 when there are no elements.
inline int Advance(int& index, int count, bool loop) {
    if (count <= 0) return -1;
    if (index >= count && !loop) return -1;
    index += 1;
    if (index < count) return index;
    if (!loop) return -1;
    index = 0;
    return index;
}

}  // namespace freefall::PhaseCursor
