#pragma once
// Object templates: JSON trees of objects and components, loaded into inactive prototypes that
// Instantiate copies into the scene. The format:
//   {"name": "Item", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "MeshRenderer", "enabled": true, "<field>": <value>, ...}],
//    "children": [ ...objects... ]}
// Every key but "name" is optional. A Ref field holds the path of its target inside the template,
// relative to the root ("" or "." is the root, "Body/Outline" a descendant); the field's type says
// which component of that object it takes. Unknown keys, unknown component types, unknown fields,
// values of the wrong type, paths that lead nowhere and objects nested deeper than 64 levels are
// refused with a message naming the origin (file) and the object, component and field.
#include "platform/core/Json.h"

#include <memory>
#include <string>
#include <string_view>

namespace eng {

class SceneObject;

namespace Template {

// Builds a prototype (outside every scene, no hook run) from a parsed tree; nullptr with `error`
// set on the first fault. `origin` names the source in messages.
std::unique_ptr<SceneObject> FromJson(const Json& tree, std::string_view origin, std::string& error);
// Parses and builds; JSON syntax faults name the line and column.
std::unique_ptr<SceneObject> FromText(std::string_view text, std::string_view origin, std::string& error);
// Writes an object tree (prototype or live) in the same format; Ref fields as paths inside it,
// or null when they point outside.
Json ToJson(const SceneObject& root);

}  // namespace Template
}  // namespace eng
