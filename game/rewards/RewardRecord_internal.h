#pragma once
// Reading helpers shared by the reward configuration records: a field that is missing, of the
// wrong kind or out of range throws with the field's name, which the resource loader reports
// together with the file.
#include <stdexcept>
#include <string>

#include "game/board/RewardType.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include <vector>

namespace GameMain::Runtime::RewardRecord {

inline const eng::Json& Field(const eng::Json& j, const char* name) {
    if (!j.is_object()) throw std::runtime_error(std::string("expected an object holding \"") + name + "\"");
    auto it = j.find(name);
    if (it == j.end()) throw std::runtime_error(std::string("field \"") + name + "\": missing");
    return *it;
}

// A finite number, at least 0.
inline float Amount(const eng::Json& j, const char* name) {
    const eng::Json& v = Field(j, name);
    if (!v.is_number()) throw std::runtime_error(std::string("field \"") + name + "\": must be a number");
    const float f = v.get<float>();
    if (!(f >= 0.0f) || f > 1e9f) throw std::runtime_error(std::string("field \"") + name + "\": must be 0 or more");
    return f;
}

// A whole number that fits an int (nlohmann would cut a fraction and leave a float out of range
// undefined).
inline int Whole(const eng::Json& j, const char* name) {
    const eng::Json& v = Field(j, name);
    if (!v.is_number() || !eng::FitsWhole<int>(v))
        throw std::runtime_error(std::string("field \"") + name + "\": " + eng::WholeNumberText<int>());
    return v.get<int>();
}

// A reward kind by name ("gold") or by number (1).
inline RewardType Kind(const eng::Json& j, const char* name) {
    const eng::Json& v = Field(j, name);
    if (v.is_string()) {
        if (auto kind = ParseRewardType(v.get<std::string>())) return *kind;
    } else if (v.is_number_integer() && eng::FitsWhole<int>(v)) {
        const int n = v.get<int>();
        if (n >= 0 && n <= static_cast<int>(RewardType::propExplode)) return static_cast<RewardType>(n);
    }
    throw std::runtime_error(std::string("field \"") + name + "\": must be one of empty, gold, propTime, propRepeal, propExplode");
}

// The weighted draw of the wheel and the balloon: r uniform in [0, total] (both ends), the first
// row whose weight covers what is left of r; -1 when no row does (an empty list). `total`
// receives the sum of the weights.
template <class Row>
int DrawIndexByWeight(const std::vector<Row>& rows, float& total) {
    total = 0;
    for (const Row& row : rows) total += row.weight;
    float r = eng::Random::Range(0.0f, total);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (r - rows[i].weight <= 0) return static_cast<int>(i);
        r -= rows[i].weight;
    }
    return -1;
}

}  // namespace GameMain::Runtime::RewardRecord
