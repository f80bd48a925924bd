#pragma once
// The base of everything a canvas draws (Image, Text): a colour, the raycast-target flag and
// the mesh the element produces in its local rectangle. Subclasses fill PopulateMesh; a custom
// mesh hook may rewrite the result (the game's strip and shapes use it).
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/ui/UiMesh.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    static void Reflect(Reflector& r);
    ~Graphic() override;
    void Awake() override;
    // Canvases keep their draw lists until graphics come or go.
    void OnEnable() override;
    void OnDisable() override;

    // --- appearance ---
    Color color = Color::White();
    // Whether the element catches the pointer (hit tests skip it when false).
    bool raycastTarget = true;
    // Runs after PopulateMesh each time the mesh is built; may add, move or drop vertices.
    std::function<void(UiMesh&)> meshModifier;

    // --- mesh ---
    // Fills `mesh` (cleared first) in local rectangle space with vertex colours including `color`.
    void BuildMesh(UiMesh& mesh);

    // --- place ---
    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) the element.
    Canvas* canvas() const;

protected:
    virtual void PopulateMesh(UiMesh& mesh) = 0;
};

}  // namespace eng
