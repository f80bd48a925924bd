/*
 * Fills the ad and attribution settings from a JSON object; each field goes through Field, so the
 * first bad one ends the read with an exception.
 */
#include "services/AdvAndDotScriptable.h"

#include <stdexcept>

namespace GameMain::Runtime {
namespace {

std::string Field(const eng::Json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end()) throw std::runtime_error(std::string("field \"") + name + "\" is missing");
    if (!it->is_string())
        throw std::runtime_error(std::string("field \"") + name + "\": type must be string, but is " +
                                 eng::JsonTypeName(*it));
    return it->get<std::string>();
}

}  // namespace

void from_json(const eng::Json& j, AdvAndDotScriptable& a) {
    if (!j.is_object()) throw std::runtime_error(std::string("must be an object, but is ") + eng::JsonTypeName(j));
    // Assigned one by one: a throw at AdmobAndroidIV leaves the four fields before it already set,
    // so a target that failed is half filled.
    a.AppIdentifier = Field(j, "AppIdentifier");
    a.AppsFlyerDevId = Field(j, "AppsFlyerDevId");
    a.AdmobAndroidRV = Field(j, "AdmobAndroidRV");
    a.AdmobIosRV = Field(j, "AdmobIosRV");
    a.AdmobAndroidIV = Field(j, "AdmobAndroidIV");
    a.AdmobIosIV = Field(j, "AdmobIosIV");
}

}  // namespace GameMain::Runtime
