#pragma once
// Immediate layout: sizes fitted elements and re-applies anchored positions in a subtree now,
// instead of at the next frame's layout pass (so a text's height can be read right after the
// text is set).
namespace eng {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace eng
