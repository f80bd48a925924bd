#pragma once
// The event hub: the named notifications through which the data store, the board, the tray and
// the panels talk without holding each other. Subscribe with your own method and unsubscribe
// with the same pair; raisers test Empty() first, except the board's offer to the tray.
#include "hub/MonoSingleton.h"
#include "hub/MulticastEvent.h"

namespace GameMain::Runtime {

class InitialObjectItem;

class EventManager : public MonoSingleton<EventManager> {
public:
    using Notification = MulticastEvent<void()>;
    // Out of line, so that using the hub links in its type registration.
    ~EventManager() override;

    Notification UpdateCashEvent;          // raised by nothing
    Notification UpdateGoldEvent;          // every assignment of ValueData::gold
    Notification UpdateAmznEvent;          // raised by nothing
    Notification UpdateKeyEvent;           // raised by nothing
    Notification UpdatePropRepeal;         // every assignment of the shuffle stock propRefreshPos
    Notification UpdatePropExplode;        // every assignment of propExplode
    Notification UpdatePropTime;           // every assignment of propTime
    Notification UpdatePropUndo;           // every assignment of propUndo
    Notification ModelMergo;               // the tray merged three items
    Notification UpDateCurrentLevelScore;  // every assignment of CurrentLevelScore
    Notification UpdateCurTheme;           // every assignment of CurrentTheme
    Notification ExitGame;                 // back to the level select
    Notification StartGame;                // first step of every board build
    Notification ResetLevelData;           // a retry or the next level
    Notification ChangeCurLanguage;        // the language changed
    // The board offers an item to the tray and learns whether it was taken; the last
    // subscriber's answer counts, false with none.
    MulticastEvent<bool(InitialObjectItem*)> ClickModelUp;
};

}  // namespace GameMain::Runtime
