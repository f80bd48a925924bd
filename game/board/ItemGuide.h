#pragma once
// What the first-level tutorial panel offers the board: it is handed the board when the board
// opens it, and from then on offers items to the tray through the board's ClickModelUp.
namespace GameMain::Runtime {

class InitialObjectManager;

class ItemGuide {
public:
    virtual ~ItemGuide() = default;
    // Called right after the panel opened for the tutorial level.
    virtual void SetAllItesm(InitialObjectManager* manager) = 0;
};

}  // namespace GameMain::Runtime
