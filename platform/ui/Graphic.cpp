/*
 * Common behaviour of drawable elements: it marks the canvases' draw lists stale when a graphic is
 * enabled, disabled or destroyed, and builds the mesh in a fixed order of clear, populate, modify.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree_internal.h"

namespace eng {

void Graphic::Reflect(Reflector& r) {
    r.Field("color", &Graphic::color);
    r.Field("raycastTarget", &Graphic::raycastTarget);
}

Graphic::~Graphic() { ui_internal::MarkGraphicsChanged(); }
void Graphic::OnEnable() { ui_internal::MarkGraphicsChanged(); }
void Graphic::OnDisable() { ui_internal::MarkGraphicsChanged(); }

void Graphic::Awake() {
    // Makes sure that there is a rectangle to draw in, without replacing an existing one.
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::BuildMesh(UiMesh& mesh) {
    mesh.Clear();
    PopulateMesh(mesh);
    if (meshModifier) meshModifier(mesh);
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

}  // namespace eng
