// The built-in skin and the four user skin slots, and which of them is current.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

#include "shell/BoardGeometry.h"
#include "shell/Skin.h"

class SkinSlots {
public:
    static constexpr std::int32_t UserSlots = 4;

    // Makes a skin current. n = 1..4: user slot n, read from skinFname[n - 1] the first time;
    // n = -1..-4: slot -n read again from its file; anything else: the built-in skin. A file that cannot
    // be read falls back to the built-in skin only when no skin is current yet; Refusal() then says why,
    // unless the file does not exist.
    // True when a skin was made current; geometry then holds its tile size, and the caller fits the window
    // (FitMode::Force) and repaints the whole client area. False when nothing changed.
    bool Select(std::int32_t n, const std::array<QString, UserSlots>& skinFname, BoardGeometry& geometry);

    // Slot k's file name changed while another slot is current: drop its bitmap so that the next
    // selection reads the new file. The palette stays until the slot is loaded again. The current slot is
    // never dropped; reselect it with -k instead.
    void Forget(std::int32_t k);

    // Null before the first Select, never afterwards.
    const Skin* Current() const;
    // 0 for the built-in skin, 1..4 for a user slot, -1 before the first Select.
    std::int32_t CurrentSlot() const { return current; }
    bool IsLoaded(std::int32_t k) const;
    // Why the last Select could not use its file, naming it; empty when it could, or when the file is missing.
    const QString& Refusal() const { return refusal; }

private:
    Skin builtinSkin;
    std::array<Skin, UserSlots> userSkin;
    std::int32_t current = -1;
    QString refusal;
};
