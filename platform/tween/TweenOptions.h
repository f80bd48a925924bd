#pragma once
// Small option types shared by tweens and sequences.

namespace eng {

// How a tween with several loops starts each loop after the first.
enum class LoopType {
    Restart,  // jump back to the start value and play forward again
    Yoyo,     // play backward to the start, then forward, alternately
};

// How a rotation tween reaches its end angles.
enum class RotateMode {
    Fast,           // the shortest way to the end orientation (never more than half a turn)
    FastBeyond360,  // the plain difference of the Euler angles, whole turns included (-1080: three turns)
};

}  // namespace eng
