#pragma once
// What the attribution SDK tells its receiver: the install's conversion data once it has
// started. Every method has an empty default, so a receiver overrides only what it handles.
#include <map>
#include <string>

namespace eng {

class AttributionListener {
public:
    virtual ~AttributionListener() = default;
    // After Start: how the install came about ("af_status" is "Organic" for the stand-in).
    virtual void OnConversionDataSuccess(const std::map<std::string, std::string>& data) { (void)data; }
    virtual void OnConversionDataFail(const std::string& error) { (void)error; }
};

}  // namespace eng
