// Sprite side files (rectangle, pivot, nine-slice border beside a picture): an accepted file
// leaves a rectangle inside the picture and a border that fits it, so the sliced image mesh
// never reaches outside the texture.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/render/Sprite.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<eng::Sprite> sprite = eng::Sprite::Create(eng::Texture::Create(400, 190));
    std::string error;
    if (!sprite->ReadSideFile(fuzz::Text(data, size), "Fuzz/Side.json", error)) {
        FUZZ_CHECK(error.rfind("Fuzz/Side.json", 0) == 0, "the error does not name the file: " + error);
        FUZZ_CHECK(sprite->rect.width == 400 && sprite->border == eng::Vec4(0), "a refused file changed the sprite");
        return 0;
    }
    const eng::Rect r = sprite->rect;
    const eng::Vec4 b = sprite->border;
    FUZZ_CHECK(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= 400 && r.y + r.height <= 190,
               "the rectangle leaves the picture");
    FUZZ_CHECK(b.x >= 0 && b.y >= 0 && b.z >= 0 && b.w >= 0 && b.x + b.z <= r.width && b.y + b.w <= r.height,
               "the border does not fit the rectangle");
    FUZZ_CHECK(std::isfinite(sprite->pivot.x) && std::isfinite(sprite->pivot.y), "the pivot is not finite");
    const eng::Rect uv = sprite->uvRect();
    FUZZ_CHECK(uv.x >= 0 && uv.y >= 0 && uv.x + uv.width <= 1.0001f && uv.y + uv.height <= 1.0001f, "uv outside 0..1");
    return 0;
}
