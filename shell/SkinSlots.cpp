// Choosing, loading and measuring the current skin.
#include "shell/SkinSlots.h"

#include "shell/BuiltinSkin.h"

// A positive n whose slot already holds a bitmap just becomes current; an empty slot is turned
// into a reload, so n = 2 with slot 2 empty becomes -2 and reads skinFname[1].
bool SkinSlots::Select(std::int32_t n, const std::array<QString, UserSlots>& skinFname, BoardGeometry& geometry) {
    refusal.clear();
    if (n >= 1 && n <= UserSlots) {
        if (userSkin[n - 1].Loaded()) {
            current = n;
        } else {
            n = -n;
        }
    }
    if (n >= -UserSlots && n <= -1) {
        const std::int32_t k = -n;
        Skin loaded;
        if (LoadSkinFile(skinFname[k - 1], loaded, &refusal)) {
            userSkin[k - 1] = std::move(loaded);
            current = k;
        } else if (current >= 0) {
            return false;  // a broken file never replaces a working skin
        } else {
            n = 0;
        }
    }
    if (n < -UserSlots || n > UserSlots || n == 0) {
        // The built-in bitmap is made only once and kept in Format_RGB32, like every other skin
        // picture.
        if (!builtinSkin.Loaded()) builtinSkin.picture = MakeBuiltinSkin().convertToFormat(QImage::Format_RGB32);
        current = 0;
    }

    // Every path that reaches here has set current to 0..4, so Current() is not null.
    const Skin* skin = Current();
    const TileSize size = MeasureSkin(skin->picture.width(), skin->picture.height());
    geometry.tileWidth = size.width;
    geometry.tileHeight = size.height;
    return true;
}

void SkinSlots::Forget(std::int32_t k) {
    // Only the picture is cleared, which is enough to make Loaded() false.
    if (k < 1 || k > UserSlots || k == current) return;
    userSkin[k - 1].picture = QImage();
}

const Skin* SkinSlots::Current() const {
    if (current == 0) return &builtinSkin;
    if (current >= 1 && current <= UserSlots) return &userSkin[current - 1];
    return nullptr;
}

bool SkinSlots::IsLoaded(std::int32_t k) const { return k >= 1 && k <= UserSlots && userSkin[k - 1].Loaded(); }
