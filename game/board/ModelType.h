#pragma once
// The kinds of board items. A kind's name starts every item's kind name ("animal" + "bear"),
// so the names are written exactly as the game has always spelt them. Values 0 to 4 are unnamed.
#include <optional>
#include <string_view>

namespace GameMain::Runtime {

enum class ModelType {
    animal = 5,
    car = 6,
    aricraft = 7,
    fruits = 8,
    ball = 9,
    square = 10,
    cylindrictity = 11,
    cap = 12,
    furniture = 13,
    food = 14,
    egg = 15,
    childrenToy1 = 16,
    childrenToy2 = 17,
    sundries1 = 18,
    sundries2 = 19,
    musical = 20,
    home = 21,
    fish = 22,
    slice = 23,
    badPoint = 24,
};

// --- names ---
// The kind's name; "" for a value without one.
std::string_view ModelTypeName(ModelType type);
// The kind with this exact name, or nullopt.
std::optional<ModelType> ParseModelType(std::string_view name);

}  // namespace GameMain::Runtime
