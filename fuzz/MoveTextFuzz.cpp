// Fuzz target: the move-text forms, with their round trips as properties.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "records/MoveText.h"

namespace {

std::string MoveLetters(const std::string& text) {
    std::string letters;
    for (char c : text)
        if (IsPlainLetter(c) || IsGroupLetter(c)) letters += GroupToPlain(c);
    return letters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the symmetry: a turn 0..5, mirrored or not.
    const int transform = (data[0] % 6) + (data[0] & 0x80 ? 8 : 0);
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

    // Counts make a few bytes into millions of letters; reading those only slows the search down, and the
    // limit's own check is reached as well with a small one.
    constexpr std::int64_t ReadLetters = 1 << 16;
    std::string text;
    if (ReadExchange(input, text, ReadLetters)) {
        std::string again;
        Check(ReadExchange(WriteExchange(text), again) && again == text, "exchange form reads back");
    } else {
        Check(text.empty(), "rejected exchange text leaves nothing");
    }

    // Packing in the key's orientation and unpacking with the same transform gives the letters back.
    const std::string letters = MoveLetters(input);
    const std::vector<std::uint8_t> packed = PackMoves(input, transform);
    std::string unpacked;
    UnpackMoves(packed.data(), static_cast<std::int32_t>(packed.size()), transform, unpacked);
    Check(unpacked == letters, "pack then unpack");
    for (char c : letters) Check(TransformLetter(TransformLetter(c, 0), 0) == c, "identity transform");

    // Any bytes unpack to some moves, which pack and unpack to themselves.
    UnpackMoves(data + 1, static_cast<std::int32_t>(size - 1), transform, unpacked);
    const std::vector<std::uint8_t> repacked = PackMoves(unpacked, transform);
    std::string again;
    UnpackMoves(repacked.data(), static_cast<std::int32_t>(repacked.size()), transform, again);
    Check(again == unpacked, "unpacked bytes repack");
    return 0;
}
