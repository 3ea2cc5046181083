// What the fuzz targets share: a broken property stops the run with its name, for the finding's log.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void Check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}
