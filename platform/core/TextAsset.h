#pragma once
// A text file loaded by resource path (Resources::Load<TextAsset>("Language")).
#include <string>

namespace eng {

struct TextAsset {
    std::string name;  // the resource path it was loaded from
    std::string file;  // the file behind it, for messages about its contents
    std::string text;  // the file's bytes, UTF-8 expected
};

}  // namespace eng
