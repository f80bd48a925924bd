#pragma once
// A small time service: a speed factor over the frame time, and conversions between Unix time
// stamps and local date-times. The epoch is 1970-01-01 00:00:00 local, using the zone's base
// offset (no daylight saving), read from AppServices at every call.
#include "hub/MonoSingleton.h"
#include "game/data/DateTime.h"

namespace Qel {

class TimeManager : public GameMain::Runtime::MonoSingleton<TimeManager> {
public:
    // Out of line, so that using the service links in its type registration.
    ~TimeManager() override;

    // --- frame time ---
    // This frame's scaled delta times the speed factor, in seconds.
    float mTimeInterval() const;
    float MTimeSpeed() const { return mTimeSpeed; }
    void SetTimeSpeed(float speed) { mTimeSpeed = speed; }

    // --- conversions ---
    // Unix seconds to a local date-time.
    static DateTime ConvertLongToTime(long long timeStamp);
    // A local date-time to Unix seconds, truncated towards zero.
    static long long ConvertDateTimeToLong(DateTime time);

private:
    float mTimeSpeed = 1.0f;
};

}  // namespace Qel
