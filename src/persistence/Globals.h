#pragma once

#include "HiveMetadata.h"

#include <optional>

namespace vellumo {

// Application-wide values gathered once at start: the metadata record that the About screen, the
// diagnostics, the unlock screen's version line and the contact e-mail read.
class Globals {
public:
    // Gathers the metadata record (HiveMetadata::get) and keeps it.
    static void init();

    // Empty until init() has run: the version line is then empty.
    static const std::optional<HiveMetadata> &metadata();
    static void setMetadata(std::optional<HiveMetadata> metadata);
};

} // namespace vellumo
