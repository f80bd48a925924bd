#include "game/data/TimeManager.h"

#include "platform/app/AppServices.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"

namespace Qel {

HEAP_COMPONENT(TimeManager);

TimeManager::~TimeManager() = default;

namespace {
// Local midnight of 1970-01-01 on the DateTime scale.
DateTime LocalEpoch() { return DateTime{} + std::chrono::seconds{eng::AppServices::ZoneOffsetSeconds()}; }
}  // namespace

float TimeManager::mTimeInterval() const { return eng::Time::deltaTime() * mTimeSpeed; }

DateTime TimeManager::ConvertLongToTime(long long timeStamp) { return LocalEpoch() + std::chrono::seconds{timeStamp}; }

long long TimeManager::ConvertDateTimeToLong(DateTime time) {
    // duration_cast truncates towards zero, also before the epoch.
    return std::chrono::duration_cast<std::chrono::seconds>(time - LocalEpoch()).count();
}

}  // namespace Qel
