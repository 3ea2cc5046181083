// Fuzz target: the collection loader alone, fast enough for millions of inputs.
#include <cstdint>

#include "FuzzInput.h"
#include "records/Collection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("collection");
    if (!file.Set(data, size)) return 0;
    Collection collection;
    collection.Load(file.Path());
    return 0;
}
