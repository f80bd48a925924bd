/*
 * Ties the names used in scene and template data to the C++ component types behind them, together
 * with the render types and the mesh loader.
 */
#include "game/board/BoardModule.h"

#include "game/board/CameraManager.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/mesh/MeshResources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderModule.h"

namespace GameMain::Runtime {

void RegisterBoardComponents() {
    eng::RegisterRenderModule();
    eng::RegisterMeshLoader();
    // The string is what data refers to, so it has to stay as it is when the class is renamed.
    eng::ComponentRegistry::Register<eng::BoxCollider>("BoxCollider");
    eng::ComponentRegistry::Register<eng::MeshCollider>("MeshCollider");
    eng::ComponentRegistry::Register<eng::Rigidbody>("Rigidbody");
    eng::ComponentRegistry::Register<InitialObjectItem>("InitialObjectItem");
    eng::ComponentRegistry::Register<InitialObjectManager>("InitialObjectManager");
    eng::ComponentRegistry::Register<CameraManager>("CameraManager");
}

}  // namespace GameMain::Runtime
