#pragma once
// Loading meshes by resource path: after RegisterMeshLoader(), Resources::Load<Mesh>(
// "Models/fruits/apple") builds resources/Models/fruits/apple.json once and caches it. The
// cached mesh is shared by every user: treat it as read-only (copy it to change it).
namespace eng {

// Registers the loader for Mesh (.json model files) with Resources; calling it again is harmless.
// A bad model file fails the load with one logged error naming the file, part and problem.
void RegisterMeshLoader();

}  // namespace eng
